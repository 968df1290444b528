#pragma once

#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/MainMenuSteps.h"
#include "tests/e2e/SavedGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The way from a started game to its level map, as a player goes: the window, the main menu's buttons (Enter
// answers the box about the missing sound device), then Play where the menu says it is until the map shows. Each
// click is repeated until the log line of the state it leads to appears.
namespace MapOpening {

constexpr double kStepSeconds = 60.0;
// The main menu's play button, as the menu's log lines name it.
const char* const kPlayButton = "buttons/start";
// The panel over the map, as its log lines name it.
const char* const kGlobalPanel = "global_panel";

// Empty once the map shows; else what was waited for in vain.
inline std::string OpenMap(TitledWindow& window, const std::string& logPath)
{
    if (!window.Find(kGameStartSeconds))
        return "waited for the game's window";
    if (!WaitForFileText(logPath, "The main menu shows", kGameStartSeconds))
        return "waited for the main menu";
    const bool buttons = WaitUntil(kStepSeconds, [&] {
        window.Key("Return");
        return MainMenuSteps::MenuShowsAllButtons(window);
    }, std::chrono::milliseconds(500));
    if (!buttons)
        return "waited for the menu's buttons";
    const size_t maps = PlayerEyes::Count(ReadWholeFile(logPath), "The level map shows");
    return ButtonClicks::ClickButton(window, logPath, MainMenuSteps::kMainMenu, kPlayButton, [&] {
        return ButtonClicks::HasMore(logPath, "The level map shows", maps);
    }, kStepSeconds);
}

} // namespace MapOpening

// A whole-program test that begins on the level map: the game over the whole content with a player of its own (the
// test hook), its window, and the way to the map. The process and the window stay until the test ends.
class MapGameTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
    // Call with ASSERT_NO_FATAL_FAILURE: it fails the test when the map never shows.
    void OpenMap()
    {
        ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
        options.environment.emplace_back("FROSTMARROWBAY_PLAYER=1");
        game.emplace(options);
        ASSERT_TRUE(game->Started());
        window.emplace(display.Display(), kGameTitle, &*game);
        const std::string opened = MapOpening::OpenMap(*window, LogPath());
        ASSERT_TRUE(opened.empty()) << opened << "\n" << Log();
    }

    // Call with ASSERT_NO_FATAL_FAILURE: ends the game (which saves its player), lets `edit` change the player's
    // file, keeps the first run's log as "first_run.txt" and opens the map again.
    void RestartWith(const std::function<void(const std::filesystem::path&)>& edit)
    {
        game->Terminate(MapOpening::kStepSeconds);
        const std::filesystem::path file = root.Path() / SavedGame::kPlayerFile;
        ASSERT_TRUE(std::filesystem::exists(file)) << Log();
        ASSERT_NO_FATAL_FAILURE(edit(file));
        std::filesystem::rename(LogPath(), root.Path() / "first_run.txt");
        window.reset();
        game.reset();
        ASSERT_NO_FATAL_FAILURE(OpenMap());
    }

    // Call with ASSERT_NO_FATAL_FAILURE: the map once, then a restart with the player's file changed by `edit`
    // (RestartWith) and the map again, ready for the player.
    void RestartOnTheMapWith(const std::function<void(const std::filesystem::path&)>& edit)
    {
        ASSERT_NO_FATAL_FAILURE(OpenMap());
        ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", MapOpening::kStepSeconds)) << Log();
        ASSERT_NO_FATAL_FAILURE(RestartWith(edit));
        ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", MapOpening::kStepSeconds)) << Log();
    }

    // Clicks the map's location until it starts, and waits for its level to show (once more than before: the
    // location may have opened before in this game).
    void OpenLocation(const std::string& location)
    {
        const std::string starts = "The location \"" + location + "\" starts";
        const std::string shows = "The level \"" + location + "\" shows";
        const size_t started = PlayerEyes::Count(Log(), starts), shown = PlayerEyes::Count(Log(), shows);
        std::optional<PlayerEyes::sPoint> at;
        ASSERT_TRUE(WaitUntil(MapOpening::kStepSeconds, [&] {
            at = PlayerEyes::LocationOf(Log(), location);
            return at.has_value();
        }))
            << "the map never said where \"" << location << "\" is\n" << Log();
        ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *at, [&] {
            return ButtonClicks::HasMore(LogPath(), starts, started);
        }, MapOpening::kStepSeconds)) << "waited for \"" << location << "\" to start\n" << Log();
        EXPECT_TRUE(WaitUntil(MapOpening::kStepSeconds, [&] { return ButtonClicks::HasMore(LogPath(), shows, shown); }))
            << "waited for the level to show\n" << Log();
    }

    std::optional<ChildProcess> game;
    std::optional<TitledWindow> window;
};
