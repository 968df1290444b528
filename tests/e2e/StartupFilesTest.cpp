/*
 * Runs the game as a child process on a private X display, over a temporary root, and checks the
 * files it leaves in its profile folder. SetUp starts the display and builds the root (a menu
 * file, the copied game configuration, an appdata folder) before each test. Options sends the
 * game's stderr to a file that Stderr reads back for failure messages. The tests cover two "-pack"
 * runs that write logs but no configuration, a close request that saves the configuration, and a
 * missing game_config.xml that ends the game with a failing exit and a fatal log line.
 */
#include "tests/e2e/GameProcess.h"
#include "tests/support/XWindowCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

// A sanitizer build takes most of a minute to start on a machine loaded ten times over.
constexpr double kStartupRunSeconds = 240.0;

// The files the game keeps in its profile folder: the log of each run and the configuration.
class StartupFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An assertion failing in SetUp ends the test before its body runs.
        ASSERT_TRUE(display.Start()) << display.Error();
        root.Write("game/data/ui/Menu.xml", "<menu/>");
        CopyGameConfig(root);
        std::filesystem::create_directories(root.Path() / "appdata");
    }

    ChildProcess::Options Options(const std::vector<std::string>& switches) const
    {
        return GameProcessOptions(display, root, "stderr.txt", switches);
    }

    std::string Stderr() const { return ReadWholeFile((root.Path() / "stderr.txt").string()); }
    std::string Profile(const std::string& name) const { return root.Read(std::string(kGameProfileFolder) + name); }

    XvfbServer display;
    TempDir root;
};

TEST_F(StartupFilesTest, EveryRunWritesItsLogAndToolRunsLeaveTheConfigurationAlone)
{
    // Two runs let the logs numbered 0 and 1 show that the second run keeps the first run's log.
    for (int run = 0; run < 2; ++run)
    {
        ChildProcess game(Options({"-pack"}));
        int exitCode = -1;
        ASSERT_TRUE(game.Wait(kStartupRunSeconds, exitCode)) << "the run did not end\n" << Stderr();
        EXPECT_EQ(exitCode, 0) << Stderr();
    }
    // The header's and the footer's blank lines are the only empty ones: no message leaves one.
    const std::regex log("======== Frostmarrowbay Log: .+ ========\n\nVersion: .+\n(.+\n)*"
                         "\n======== Frostmarrowbay Log end: .+ ========\n");
    // regex_match must match the whole file, so text after the footer fails it too.
    EXPECT_TRUE(std::regex_match(Profile("Frostmarrowbay_0.txt"), log)) << Profile("Frostmarrowbay_0.txt");
    EXPECT_TRUE(std::regex_match(Profile("Frostmarrowbay_1.txt"), log)) << Profile("Frostmarrowbay_1.txt");
    // The "-pack" runs must not create the configuration file, even over two runs.
    EXPECT_FALSE(std::filesystem::exists(root.Path() / kGameProfileFolder / "Frostmarrowbay.xml"));
}

TEST_F(StartupFilesTest, ClosingTheGameSavesTheConfiguration)
{
    ChildProcess game(Options({}));
    ASSERT_TRUE(game.Started());
    // A window of 0 means none appeared in time. Waiting for it ensures the game is up before the
    // close request.
    const unsigned long window = FindWindowByTitle(display.Display(), kFirstTitle, kStartupRunSeconds, &game);
    ASSERT_NE(window, 0u) << Stderr();
    ASSERT_TRUE(SendCloseRequest(display.Display(), window));
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(kStartupRunSeconds, exitCode)) << "the game did not end";
    EXPECT_EQ(exitCode, 0) << Stderr();
    const std::string config = Profile("Frostmarrowbay.xml");
    // rfind from position 0 matches only at the start, so the file must begin with the XML
    // declaration and the config element.
    EXPECT_EQ(config.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config", 0), 0u) << config;
}

TEST_F(StartupFilesTest, WithoutItsEngineConfigurationTheGameEndsWithAFatalLine)
{
    // SetUp copied this file, so it is removed here, before the start.
    std::filesystem::remove(root.Path() / "game" / "data" / "game_config.xml");
    ChildProcess game(Options({}));
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(kStartupRunSeconds, exitCode)) << "the game did not end";
    EXPECT_NE(exitCode, 0);
    // No earlier run wrote a log in this root, so the fatal line lands in the first log.
    EXPECT_NE(Profile("Frostmarrowbay_0.txt").find("game_config.xml is missing!"), std::string::npos)
        << Profile("Frostmarrowbay_0.txt");
}

} // namespace
