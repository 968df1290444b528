#pragma once

#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <functional>
#include <optional>
#include <string>

// A player's steps in a level that the game's log guides.
namespace LevelSteps {

// The game panel, its "start" sign and its menu button, as the panel's log lines name them.
const char* const kGamePanel = "game_panel";
const char* const kStartSign = "start";
const char* const kMenuButton = "menu";

// The panel's "start" sign holds the level until it is clicked: clicked where the panel says it stands until
// `released` holds. Empty once it does; else what was waited for in vain.
inline std::string ReleaseTheLevel(TitledWindow& window, const std::string& logPath,
                                   const std::function<bool()>& released, double seconds)
{
    return ButtonClicks::ClickButton(window, logPath, kGamePanel, kStartSign, released, seconds);
}

// The level opens with its goals window; the log states where its button is and when it closes. Empty once it has
// closed; else what was waited for in vain.
inline std::string CloseGoalsWindow(TitledWindow& window, const std::string& logPath, double seconds)
{
    if (!WaitForFileText(logPath, "The goals window shows", seconds))
        return "waited for the goals window";
    const std::optional<PlayerEyes::sPoint> ok = PlayerEyes::PointAfter(
        PlayerEyes::LastLine(ReadWholeFile(logPath), "The goals window shows"), "its button at ");
    if (!ok)
        return "the goals window's line names no button";
    const bool closed = ButtonClicks::ClickUntil(window, *ok, [&] {
        return ReadWholeFile(logPath).find("The goals window closes") != std::string::npos;
    }, seconds);
    return closed ? std::string() : "waited for the goals window to close";
}

} // namespace LevelSteps
