#pragma once

#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A player's steps in a level that the game's log guides.
namespace LevelSteps {

// The game panel, its "start" sign and its menu button, as the panel's log lines name them.
const char* const kGamePanel = "game_panel";
const char* const kStartSign = "start";
const char* const kMenuButton = "menu";
// The goals window a level opens with and its button, as its log lines name them.
const char* const kGoalsWindow = "goals";
const char* const kGoalsButton = "window_goal/ok";

// The "start" sign's colour (its scene's 1 0.84 0.3), which nothing else of the level's screen has, and the half
// height of the band through the sign where it shows (a 64-unit glow, a twentieth of the screen).
constexpr ScreenPixels::sRgb kStartSignColour = {255, 214, 77};
constexpr double kStartSignHalfBand = 0.02;

// The share of the band across the window through the sign's point that has the sign's colour.
inline double StartSignShare(const cWindowImage& image, const PlayerEyes::sPoint& sign)
{
    return ScreenPixels::Share(image, sign.y - kStartSignHalfBand, sign.y + kStartSignHalfBand, kStartSignColour);
}

// The panel's "start" sign holds the level until it is clicked: once the window shows it, it is clicked where the
// panel says it stands until its colour has gone from the window. Empty once it has; else what was waited for in
// vain.
inline std::string ReleaseTheLevel(TitledWindow& window, const std::string& logPath, double seconds)
{
    const std::optional<PlayerEyes::sPoint> sign = ButtonClicks::WaitForButton(logPath, kGamePanel, kStartSign, seconds);
    if (!sign)
        return "waited for the panel to show its start sign";
    cWindowImage image;
    if (!window.WaitForFrame(image, seconds, [&] { return StartSignShare(image, *sign) > 0.05; }))
        return "waited for the start sign in the window's pixels";
    const bool released = ButtonClicks::ClickUntil(window, *sign, [&] {
        return window.CaptureNewFrame(image) && StartSignShare(image, *sign) < 0.01;
    }, seconds);
    return released ? std::string() : "clicked the start sign; waited for it to go";
}

// Whether the level's last word on its time is that it runs (not held by the panel or a script's dialog).
inline bool LevelRuns(const std::string& log, const std::string& location)
{
    const size_t runs = log.rfind("The level \"" + location + "\" runs");
    const size_t held = log.rfind("The level \"" + location + "\" is held");
    return runs != std::string::npos && (held == std::string::npos || runs > held);
}

// Whether the panel's last word on its start sign is that it shows.
inline bool StartSignShows(const std::string& log)
{
    const size_t shows = log.rfind("The game panel's start sign shows");
    const size_t goes = log.rfind("The game panel's start sign goes");
    return shows != std::string::npos && (goes == std::string::npos || shows > goes);
}

// The level's lines when it pauses for a script's note and when the note closes, and the note's button.
const char* const kNotePauses = "pauses for the dialog";
const char* const kNoteCloses = "\": the dialog \"";
const char* const kNoteButton = "offers \"back/close\" at ";

// Whether the level has paused for a script's note that has not closed yet (its button may not work yet).
inline bool NoteOpen(const std::string& log)
{
    return PlayerEyes::Count(log, kNotePauses) > PlayerEyes::Count(log, kNoteCloses);
}

// A script's note the level paused for and that has not closed yet is closed where its line says its button is,
// until the level says it closed. False while no note is open (or its button's line has not come yet).
inline bool CloseOpenNote(TitledWindow& window, const std::string& logPath, const std::string& log)
{
    const std::string closes = kNoteCloses, offer = kNoteButton;
    const size_t closed = PlayerEyes::Count(log, closes);
    if (!NoteOpen(log) || PlayerEyes::Count(log, offer) <= closed)
        return false;
    const std::optional<PlayerEyes::sPoint> close = PlayerEyes::PointAfter(PlayerEyes::LastLine(log, offer), offer);
    if (close)
        ButtonClicks::ClickAndWait(window, *close, [&] { return ButtonClicks::HasMore(logPath, closes, closed); });
    return true;
}

// Once the goals window has closed, two things may hold the level, shown in whichever order the game's frames
// fall: the panel's start sign until it is clicked, and the note an island's first location opens once its
// buildings have landed (which can cover the sign before it was clicked). Each is answered when the log says it
// shows: an open note first (it takes the clicks while it shows), then the sign, clicked where the panel says it
// stands until the panel says it went. Empty once play has begun and the level runs with no note open and no
// sign showing; else what was waited for in vain.
inline std::string BeginPlay(TitledWindow& window, const std::string& logPath, const std::string& location,
                             double seconds)
{
    const std::optional<PlayerEyes::sPoint> sign =
        ButtonClicks::WaitForButton(logPath, kGamePanel, kStartSign, seconds);
    if (!sign)
        return "waited for the panel to say where its start sign is";
    const std::string begins = "The level \"" + location + "\": play begins";
    const std::string goes = "The game panel's start sign goes";
    const bool playing = WaitUntil(seconds, [&] {
        const std::string log = ReadWholeFile(logPath);
        if (CloseOpenNote(window, logPath, log))
            return false;
        if (StartSignShows(log))
        {
            const size_t gone = PlayerEyes::Count(log, goes);
            ButtonClicks::ClickAndWait(window, *sign, [&] { return ButtonClicks::HasMore(logPath, goes, gone); });
            return false;
        }
        // A note the level paused for holds it even before the level has said so ("is held" comes a frame later).
        return log.find(begins) != std::string::npos && LevelRuns(log, location) && !NoteOpen(log);
    }, std::chrono::milliseconds(250));
    return playing ? std::string()
                   : "waited for play to begin with the level running, its notes closed and its sign gone";
}

// The level opens with its goals window; the log states where its button is, when the window works (its button's
// line: a click before that is lost while the window still comes in) and when it closes. Empty once it has closed;
// else what was waited for in vain.
inline std::string CloseGoalsWindow(TitledWindow& window, const std::string& logPath, double seconds)
{
    if (!WaitForFileText(logPath, "The goals window shows", seconds))
        return "waited for the goals window";
    const std::optional<PlayerEyes::sPoint> ok = PlayerEyes::PointAfter(
        PlayerEyes::LastLine(ReadWholeFile(logPath), "The goals window shows"), "its button at ");
    if (!ok)
        return "the goals window's line names no button";
    const size_t shown = PlayerEyes::Count(ReadWholeFile(logPath), "The goals window shows");
    if (!ButtonClicks::WaitForButton(logPath, kGoalsWindow, kGoalsButton, seconds, shown - 1))
        return "waited for the goals window to work";
    const size_t closes = PlayerEyes::Count(ReadWholeFile(logPath), "The goals window closes");
    const bool closed = ButtonClicks::ClickUntil(window, *ok, [&] {
        return ButtonClicks::HasMore(logPath, "The goals window closes", closes);
    }, seconds);
    return closed ? std::string() : "waited for the goals window to close";
}

// A game started on a location (cContentGame::OptionsOpening) brought to the field: its window found, the location
// shown and its goals window closed. Empty when all went, else what did not.
inline std::string ComeToTheField(TitledWindow& window, const std::string& logPath, const std::string& location,
                                  double seconds)
{
    if (!window.Find(kGameStartSeconds))
        return "waited for the game's window";
    if (!WaitForFileText(logPath, "The level \"" + location + "\" shows", kGameStartSeconds))
        return "waited for the level to show";
    return CloseGoalsWindow(window, logPath, seconds);
}

// Chooses the type on its construction page (the page's button, then the type's, where the page's last line about
// it says they are; the page's button each time, since a click on the type's place while another page shows would
// choose that page's type), then clicks the cells in turn until the level says the building was placed. Empty once
// it was; else what was waited for in vain.
inline std::string PlaceBuilding(TitledWindow& window, const std::string& logPath, const std::string& type,
                                 const std::vector<PlayerEyes::sPoint>& cells, double seconds)
{
    const std::string offer = PlayerEyes::LastLine(ReadWholeFile(logPath), "offers \"" + type + "\"");
    const std::optional<PlayerEyes::sPoint> page = PlayerEyes::PointAfter(offer, "its button at ");
    const std::optional<PlayerEyes::sPoint> button = PlayerEyes::PointAfter(offer, "\" at ");
    const std::optional<std::string> pageNumber = PlayerEyes::WordAfter(offer, "The construction page \"page_");
    if (!page || !button || !pageNumber)
        return "the panel never offered \"" + type + "\"";
    const std::string shown = "The game panel shows its page " + *pageNumber;
    const std::string chose = "The player chose \"" + type + "\" to place";
    const size_t chosen = PlayerEyes::Count(ReadWholeFile(logPath), chose);
    // A choice that comes in after its wait is not clicked over: the page's button would end it.
    const bool choosing = WaitUntil(seconds, [&] {
        if (ButtonClicks::HasMore(logPath, chose, chosen))
            return true;
        const size_t shows = PlayerEyes::Count(ReadWholeFile(logPath), shown);
        return ButtonClicks::ClickUntil(window, *page, [&] {
                   return ButtonClicks::HasMore(logPath, shown, shows);
               }, seconds) &&
               ButtonClicks::ClickAndWait(window, *button, [&] { return ButtonClicks::HasMore(logPath, chose, chosen); });
    });
    if (!choosing)
        return "waited for \"" + type + "\" to be chosen";
    const std::string placed = "the player placed \"" + type + "\" at cell ";
    const size_t before = PlayerEyes::Count(ReadWholeFile(logPath), placed);
    // The cells in turn, again from the first while time is left: a click in a slow frame may go unseen.
    const bool placing = WaitUntil(seconds, [&] {
        for (const PlayerEyes::sPoint& cell : cells)
            if (ButtonClicks::ClickAndWait(window, cell, [&] { return ButtonClicks::HasMore(logPath, placed, before); }))
                return true;
        return false;
    });
    return placing ? std::string() : "no cell took \"" + type + "\"";
}

} // namespace LevelSteps
