#pragma once

#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// A player's steps on the main menu: a new player's name typed into the box the menu asks with, the player's story
// (a dialog, the letter, the movie) clicked or watched by until the menu shows again, and the quit button with the
// question box.
namespace MainMenuSteps {

// Each wait is bounded; a sanitizer build on a loaded machine takes its time for every one of them.
constexpr double kNameSeconds = 90.0;
// Four dialog lines and the letter take a click each, the movie (four seconds) plays out on its own, and the menu's
// buttons stay kSettleFrames: minutes where a loaded machine draws a frame a second.
constexpr double kStorySeconds = 300.0;
// The frames a box takes to start moving after a key, and then to come to rest.
constexpr int kSettleLooks = 20;
constexpr double kQuitSeconds = 60.0;
// Once the player has ended the game, it saves, stops its threads and (a sanitizer build) looks for leaks: minutes on
// a loaded machine.
constexpr double kEndSeconds = 240.0;
// The game's log line once the player has ended it.
const char* const kPlayerEndsLine = "The player ends the game";
// How long the menu's buttons must stay before the story counts as gone: longer than the story takes between two of
// its steps, both on the clock (a step's pictures load) and in the game's frames (a step comes after a few seconds
// of the game's time, at most a tenth of a second a frame, and a loaded machine draws a frame every few seconds).
constexpr auto kSettleTime = std::chrono::seconds(4);
constexpr unsigned long kSettleFrames = 40;
// The window's top-left corner: beside the letter's page (a click there closes it) and on no button of the menu.
constexpr double kCornerX = 5.0 / 1024.0, kCornerY = 5.0 / 768.0;
// The screens the main menu's steps click, and their buttons' paths, as the game's log names them.
const char* const kMainMenu = "Main Menu";
const char* const kQuitButton = "buttons/quit";
const char* const kQuestionBox = "Message Box (Yes/No )";
const char* const kYesButton = "window_profile_small/yes";
// The box that asks a new player's name, and its OK.
const char* const kNameBox = "Edit Box";
const char* const kNameBoxOk = "window_profile_small_q/ok";

// Whether a frame begun after the call shows all of the menu's buttons.
inline bool MenuShowsAllButtons(TitledWindow& window)
{
    cWindowImage image;
    return window.CaptureNewFrame(image) && MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kAllButtonRows;
}

// Waits until a frame drawn after the call differs from `before`, then until it stays the same over two looks half a
// second apart, each at a frame drawn after the one before (a loaded machine can hold one frame for longer than a
// look while a box still moves). Each wait gives up after kSettleLooks frames: a key may change nothing.
inline void WaitForTheWindowToSettle(TitledWindow& window, cWindowImage before)
{
    cWindowImage after;
    int looks = 0;
    window.WaitForFrame(after, TitledWindow::kNewFrameSeconds, [&] {
        return after.pixels != before.pixels || ++looks >= kSettleLooks;
    });
    int unchanged = 0;
    looks = 0;
    before = after;
    window.WaitForFrame(after, TitledWindow::kNewFrameSeconds, [&] {
        unchanged = after.pixels == before.pixels ? unchanged + 1 : 0;
        before = after;
        return unchanged >= 2 || ++looks >= kSettleLooks;
    }, std::chrono::milliseconds(500));
}

// Answers the boxes until `created` holds. Enter closes a message box over the menu (the missing sound device) and
// does nothing to an empty name's box; the name is typed once a name's box works (its log line), since keys typed
// while a box still comes in or goes are lost. The game reads the keys held in each frame, so Enter pressed in the
// frame of the name's last letter would accept the name without it: Enter waits until frames drawn after the
// letters show them and the window has settled.
inline bool EnterName(TitledWindow& window, const std::string& log, const std::string& name,
                      const std::function<bool()>& created)
{
    const auto boxes = [&] { return ButtonClicks::ButtonShown(log, kNameBox, kNameBoxOk); };
    size_t typedInto = 0;
    return WaitUntil(kNameSeconds, [&] {
        if (created())
            return true;
        if (boxes() <= typedInto)
        {
            window.Key("Return");
            window.WaitForAnswer([&] { return boxes() > typedInto; }, ButtonClicks::kClickAnswerFrames);
            return false;
        }
        typedInto = boxes();
        cWindowImage before;
        window.CaptureNewFrame(before);
        window.Type(name);
        WaitForTheWindowToSettle(window, before);
        window.Key("Return");
        return window.WaitForAnswer(created, ButtonClicks::kClickAnswerFrames);
    });
}

// The story starts a moment after the name is accepted and covers the menu until it has gone by: a click in the
// corner at a time (on the bare menu it lands on no button) until all of the menu's buttons show and stay for
// kSettleTime and kSettleFrames.
inline bool LetTheStoryGoBy(TitledWindow& window)
{
    // The latest time point stands for "not showing"; the first frame that shows them all brings it down (an
    // optional here trips GCC's -Wmaybe-uninitialized at -O3).
    constexpr auto kNotShown = std::chrono::steady_clock::time_point::max();
    auto shownSince = kNotShown;
    unsigned long framesSince = 0;
    return WaitUntil(kStorySeconds, [&] {
        window.ClickAt(kCornerX, kCornerY);
        const auto now = std::chrono::steady_clock::now();
        const unsigned long frames = window.PresentedFrames().value_or(0);
        if (!MenuShowsAllButtons(window))
        {
            shownSince = kNotShown;
            return false;
        }
        if (shownSince == kNotShown)
            framesSince = frames;
        shownSince = std::min(shownSince, now);
        return now - shownSince >= kSettleTime && frames >= framesSince + kSettleFrames;
    }, std::chrono::milliseconds(500));
}

// The names of the files in a folder, one per line: what a failed check of a saved file found instead.
inline std::string FolderListing(const std::filesystem::path& folder)
{
    std::string listing = "files in " + folder.string() + ":\n";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        listing += "  " + entry.path().filename().string() + "\n";
    return listing;
}

// Answers the exit question with `answer` (a click or a key), again after each few frames until the game logs (in the
// file `log`) that the player ends it, then waits for the game to end. Empty once it has ended, with its exit code in
// `exitCode`; else what was waited for in vain.
inline std::string EndThroughTheQuestion(TitledWindow& window, ChildProcess& game, const std::string& log,
                                         const std::function<void()>& answer, int& exitCode)
{
    const bool answered = WaitUntil(kQuitSeconds, [&] {
        answer();
        return window.WaitForAnswer([&] {
            return ReadWholeFile(log).find(kPlayerEndsLine) != std::string::npos || game.HasEnded();
        }, ButtonClicks::kClickAnswerFrames);
    });
    if (!answered)
        return std::string("waited for the log line \"")
            .append(kPlayerEndsLine)
            .append("\" after answering the exit question");
    if (!game.Wait(kEndSeconds, exitCode))
        return "the player ended the game; waited for its process to end";
    return "";
}

// Clicks the quit button until the question box works, then says yes with Enter until the game ends; what was
// waited for in vain, or empty.
inline std::string QuitThroughTheQuestion(TitledWindow& window, ChildProcess& game, const std::string& log,
                                          int& exitCode)
{
    const size_t asked = ButtonClicks::ButtonShown(log, kQuestionBox, kYesButton);
    const std::string opened = ButtonClicks::ClickButton(window, log, kMainMenu, kQuitButton, [&] {
        return ButtonClicks::ButtonShown(log, kQuestionBox, kYesButton) > asked;
    }, kQuitSeconds);
    if (!opened.empty())
        return opened;
    return EndThroughTheQuestion(window, game, log, [&] { window.Key("Return"); }, exitCode);
}

} // namespace MainMenuSteps
