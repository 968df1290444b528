#pragma once

#include "tests/e2e/PlayerEyes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <optional>
#include <string>

// A player's steps in a level that the game's log guides.
namespace LevelSteps {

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
    const bool closed = WaitUntil(seconds, [&] {
        return window.ClickAt(ok->x, ok->y) && WaitForFileText(logPath, "The goals window closes", 3.0);
    });
    return closed ? std::string() : "waited for the goals window to close";
}

} // namespace LevelSteps
