#include "tests/e2e/GameProcess.h"
#include "tests/support/XWindowCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// One game process in a private display, with its own data and working folders.
class GameWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        CopyGameConfig(root);
        std::filesystem::create_directories(root.Path() / "appdata");
    }

    ChildProcess::Options GameOptions(const std::string& logName) const
    {
        return GameProcessOptions(display, root, logName);
    }
    std::string LogPath(const std::string& logName) const { return (root.Path() / logName).string(); }

    XvfbServer display;
    TempDir root;
};

// A first start (nothing saved) opens in the mode a new player's profile asks for, a window of three quarters of
// the 1024 x 768 screen, from its first frame: the game's only mode line says so and the window has that size; never
// full screen with the logical screen stretched over it.
TEST_F(GameWindowTest, WindowOpensWithTitleInTheNewPlayersModeAndItsCloseCommandEndsTheGame)
{
    ChildProcess game(GameOptions("first.log"));
    ASSERT_TRUE(game.Started());
    const unsigned long window = FindWindowByTitle(display.Display(), kFirstTitle, kGameStartSeconds, &game);
    ASSERT_NE(window, 0u) << ReadWholeFile(LogPath("first.log"));
    ASSERT_TRUE(WaitForFileText(LogPath("first.log"), "The screen mode is", kGameStartSeconds))
        << ReadWholeFile(LogPath("first.log"));
    const std::string log = ReadWholeFile(LogPath("first.log"));
    EXPECT_NE(log.find("The screen mode is a window of 768 x 576"), std::string::npos) << log;
    EXPECT_EQ(log.find("The screen mode is full screen"), std::string::npos) << log;
    int width = 0, height = 0;
    EXPECT_TRUE(WindowSize(display.Display(), window, width, height));
    EXPECT_EQ(width, 768);
    EXPECT_EQ(height, 576);

    ASSERT_TRUE(SendCloseRequest(display.Display(), window));
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(kGameStartSeconds, exitCode)) << "the close command did not end the game";
    EXPECT_EQ(exitCode, 0) << ReadWholeFile(LogPath("first.log"));
}

// The names of the files below the data folder, with the configuration file's text: what a second start must
// leave as it found it (the running instance writes its log meanwhile, so only the log files' names count).
std::map<std::string, std::string> PlayerFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        files[path] = entry.path().extension() == ".xml" ? ReadWholeFile(path) : std::string();
    }
    return files;
}

TEST_F(GameWindowTest, SecondStartExitsAndRaisesTheFirst)
{
    ChildProcess first(GameOptions("first.log"));
    const unsigned long window = FindWindowByTitle(display.Display(), kFirstTitle, kGameStartSeconds, &first);
    ASSERT_NE(window, 0u) << ReadWholeFile(LogPath("first.log"));
    const auto before = PlayerFiles(root.Path() / "appdata");
    ASSERT_FALSE(before.empty()) << "the first instance's log";

    ChildProcess second(GameOptions("second.log"));
    int secondExit = -1;
    ASSERT_TRUE(second.Wait(kGameStartSeconds, secondExit)) << "the second start kept running";
    EXPECT_EQ(secondExit, 0);
    EXPECT_NE(ReadWholeFile(LogPath("second.log")).find("Another instance is running"), std::string::npos);
    EXPECT_TRUE(WaitForFileText(LogPath("first.log"), "Another start asked this window to come to the front",
                                kGameStartSeconds));
    EXPECT_EQ(PlayerFiles(root.Path() / "appdata"), before) << "the second start touched the first one's files";

    ASSERT_TRUE(SendCloseRequest(display.Display(), window));
    int firstExit = -1;
    ASSERT_TRUE(first.Wait(kGameStartSeconds, firstExit));
    EXPECT_EQ(firstExit, 0);
}

TEST_F(GameWindowTest, OtherDataFolderIsAnotherInstance)
{
    ChildProcess first(GameOptions("first.log"));
    ASSERT_NE(FindWindowByTitle(display.Display(), kFirstTitle, kGameStartSeconds, &first), 0u);

    TempDir otherData;
    auto options = GameOptions("other.log");
    options.environment[1] = "XDG_DATA_HOME=" + otherData.Str();
    ChildProcess other(options);
    int exitCode = -1;
    EXPECT_FALSE(other.Wait(3.0, exitCode)) << "a run with its own data folder must not be sent away: "
                                            << ReadWholeFile(LogPath("other.log"));
}

TEST(GameWithoutDisplay, FailsWithALogLine)
{
    TempDir root;
    std::filesystem::create_directories(root.Path() / "game" / "data");
    ChildProcess::Options options;
    options.args = {FM_GAME_BINARY};
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_DATA_HOME=" + root.Str(),
                           "HOME=" + root.Str()};
    options.workingFolder = (root.Path() / "game").string();
    options.stderrFile = (root.Path() / "log").string();
    ChildProcess game(options);
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(kGameStartSeconds, exitCode));
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(ReadWholeFile((root.Path() / "log").string()).find("Creation window failed"), std::string::npos);
}

} // namespace
