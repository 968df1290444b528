#include "game/flow/GameMain.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/XWindowCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A prompt end takes well under a second alone, a few on a loaded machine (the sanitizer checks for leaks at the
// end). Any fixed limit fails on a machine loaded enough: an end counts as prompt when it takes no longer than the
// start did plus some slack, as both slow down with the machine while a wait for a fixed time inside the game does not.
constexpr double kPromptSlackSeconds = 10.0;
constexpr const char* kTitle = "Loading..."; // no texts here, so the window keeps its first title
const char* const kProfile = "appdata/Tamberlyn labs/Frostmarrowbay/";

// Ends that come from outside the game: the display goes away, the system asks the game to end. Each must save
// what a quit saves, say why in the log and end promptly.
class GameEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        CopyGameConfig(root);
        std::filesystem::create_directories(root.Path() / "appdata");
    }

    // Starts the game and waits for its window; the configuration is only written when the game ends.
    void StartGame()
    {
        const auto start = std::chrono::steady_clock::now();
        game = std::make_unique<ChildProcess>(GameProcessOptions(display, root, "stderr.txt"));
        ASSERT_TRUE(game->Started());
        ASSERT_NE(FindWindowByTitle(display.Display(), kTitle, kGameStartSeconds, game.get()), 0u) << Stderr();
        startTook = std::chrono::steady_clock::now() - start;
        ASSERT_FALSE(std::filesystem::exists(root.Path() / kProfile / "Frostmarrowbay.xml"));
    }

    // Waits for the end and returns its exit code; fails the test when it took longer than a prompt end.
    int WaitForPromptEnd()
    {
        const auto start = std::chrono::steady_clock::now();
        int exitCode = -1;
        EXPECT_TRUE(game->Wait(kGameStartSeconds, exitCode)) << "the game did not end";
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took.count(), startTook.count() + kPromptSlackSeconds) << Stderr();
        return exitCode;
    }

    void ExpectSavedConfigurationAndLogLine(const std::string& line) const
    {
        const std::string config = root.Read(std::string(kProfile) + "Frostmarrowbay.xml");
        EXPECT_EQ(config.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config", 0), 0u) << config;
        const std::string log = root.Read(std::string(kProfile) + "Frostmarrowbay_0.txt");
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_NE(log.find("======== Frostmarrowbay Log end: "), std::string::npos) << log;
    }

    std::string Stderr() const { return ReadWholeFile((root.Path() / "stderr.txt").string()); }

    XvfbServer display;
    TempDir root;
    std::unique_ptr<ChildProcess> game;
    std::chrono::duration<double> startTook{};
};

TEST_F(GameEndTest, LosingTheDisplaySavesTheConfigurationAndEndsWithItsOwnCode)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    display.Stop();
    EXPECT_EQ(WaitForPromptEnd(), kExitDisplayLost) << Stderr();
    ExpectSavedConfigurationAndLogLine("The connection to the display was lost");

    // The single-instance lock went with the process: the player can start the game again at once.
    XvfbServer nextSession;
    ASSERT_TRUE(nextSession.Start()) << nextSession.Error();
    ChildProcess again(GameProcessOptions(nextSession, root, "again.txt"));
    const unsigned long window = FindWindowByTitle(nextSession.Display(), kTitle, kGameStartSeconds, &again);
    ASSERT_NE(window, 0u) << ReadWholeFile((root.Path() / "again.txt").string());
    ASSERT_TRUE(SendCloseRequest(nextSession.Display(), window));
    int exitCode = -1;
    ASSERT_TRUE(again.Wait(kGameStartSeconds, exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(GameEndTest, TerminationSignalSavesTheConfigurationAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_EQ(kill(game->Pid(), SIGTERM), 0);
    EXPECT_EQ(WaitForPromptEnd(), 0) << Stderr();
    ExpectSavedConfigurationAndLogLine("The system asked the game to end");
}

} // namespace
