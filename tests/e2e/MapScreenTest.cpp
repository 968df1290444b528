#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/support/TestText.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr double kStartSeconds = 90.0; // a sanitizer build on a loaded machine starts slowly
constexpr double kStepSeconds = 60.0;
constexpr const char* kTitle = "Frostmarrowbay";
// Points of the logical screen (1024 by 768, y down), as fractions of the window: the main menu's play button and
// the first location's button on the map.
constexpr double kPlayX = 512.0 / 1024.0, kPlayY = 348.0 / 768.0;
constexpr double kLocation1X = 180.0 / 1024.0, kLocation1Y = (768.0 - 230.0) / 768.0;

// A player's way from the main menu to the first location: the play button opens the map, and a click on the
// first location zooms in and hands it to the game once the map has gone, which opens it as a level. The game starts with a player
// of its own (the test hook), answers the box about the missing sound device with Enter, and each click is
// repeated until the log line of the state it leads to appears.
class MapScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        std::filesystem::create_directory_symlink(FM_SOURCE_DIR "/content", root.Path() / "game");
        std::filesystem::create_directories(root.Path() / "appdata");
    }
    std::string LogPath() const { return (root.Path() / "stderr.txt").string(); }
    std::string Log() const { return ReadWholeFile(LogPath()); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

    XvfbServer display;
    TempDir root;
};

TEST_F(MapScreenTest, PlayOpensTheMapAndTheFirstLocationOpensAsALevel)
{
    ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
    options.environment.push_back("FROSTMARROWBAY_PLAYER=1");
    ChildProcess game(options);
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kTitle, &game);
    ASSERT_TRUE(window.Find(kStartSeconds)) << "waited for the game's window\n" << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kStartSeconds)) << Log();
    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] {
        cWindowImage image;
        window.Key("Return");
        return window.Capture(image) && MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kAllButtonRows;
    }, std::chrono::milliseconds(500))) << "waited for the menu's buttons\n" << Log();

    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] {
        window.ClickAt(kPlayX, kPlayY);
        return WaitForFileText(LogPath(), "The level map shows", 3.0);
    })) << "waited for the map\n" << Log();

    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] {
        window.ClickAt(kLocation1X, kLocation1Y);
        return WaitForFileText(LogPath(), "The location \"location1\" starts", 3.0);
    })) << "waited for the first location to start\n" << Log();
    EXPECT_TRUE(LogHas("The location \"location1\" is chosen on the map"));
    EXPECT_TRUE(WaitForFileText(LogPath(), "The level \"location1\" shows", kStepSeconds))
        << "waited for the level to show\n" << Log();
    EXPECT_FALSE(LogHas("runtime error")) << Log();
}

} // namespace
