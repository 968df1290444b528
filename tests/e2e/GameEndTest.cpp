#include "game/flow/GameMain.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TestText.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XWindowCommands.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Ends that come from outside the game: the display goes away, the system asks the game to end. Each must save
// what a quit saves, say why in the log and end.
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
        game = std::make_unique<ChildProcess>(GameProcessOptions(display, root, "stderr.txt"));
        ASSERT_TRUE(game->Started());
        ASSERT_NE(FindWindowByTitle(display.Display(), kFirstTitle, kGameStartSeconds, game.get()), 0u) << Stderr();
        ASSERT_FALSE(std::filesystem::exists(root.Path() / kGameProfileFolder / "Frostmarrowbay.xml"));
    }

    // Waits for the end and returns its exit code; fails the test when the game did not end. An end takes well
    // under a second alone and a minute or more on a loaded machine, where the sanitizer's leak check competes for
    // the processor: no fixed limit holds on every machine, and the bounded wait catches a game that never ends.
    int WaitForEnd()
    {
        int exitCode = -1;
        EXPECT_TRUE(game->Wait(kGameStartSeconds, exitCode)) << "waited for the game to end\n" << Stderr();
        return exitCode;
    }

    void ExpectSavedConfigurationAndLogLine(const std::string& line) const
    {
        const std::filesystem::path profile = kGameProfileFolder;
        const std::string config = root.Read((profile / "Frostmarrowbay.xml").string());
        EXPECT_EQ(config.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config", 0), 0u) << config;
        const std::string log = root.Read((profile / "Frostmarrowbay_0.txt").string());
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_NE(log.find("======== Frostmarrowbay Log end: "), std::string::npos) << log;
    }

    std::string Stderr() const { return ReadWholeFile((root.Path() / "stderr.txt").string()); }

    XvfbServer display;
    TempDir root;
    std::unique_ptr<ChildProcess> game;
};

TEST_F(GameEndTest, LosingTheDisplaySavesTheConfigurationAndEndsWithItsOwnCode)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    display.Stop();
    EXPECT_EQ(WaitForEnd(), kExitDisplayLost) << Stderr();
    ExpectSavedConfigurationAndLogLine("The connection to the display was lost");

    // The single-instance lock went with the process: the player can start the game again at once.
    XvfbServer nextSession;
    ASSERT_TRUE(nextSession.Start()) << nextSession.Error();
    ChildProcess again(GameProcessOptions(nextSession, root, "again.txt"));
    const unsigned long window = FindWindowByTitle(nextSession.Display(), kFirstTitle, kGameStartSeconds, &again);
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
    EXPECT_EQ(WaitForEnd(), 0) << Stderr();
    ExpectSavedConfigurationAndLogLine("The system asked the game to end");
}

// The system asks the game to end while the main script is busy in native code for far longer than a frame (its
// loop makes megabytes of text and spends few instructions): the script's call ends at once, not when its time is
// up, and the game saves and ends as at any other time.
TEST_F(GameEndTest, TerminationSignalEndsTheGameWhileAScriptRuns)
{
    const std::filesystem::path game = root.Path() / "game";
    std::filesystem::remove_all(game);
    std::filesystem::copy(FM_SOURCE_DIR "/content", game, std::filesystem::copy_options::recursive);
    std::ofstream(game / "data" / "scripts" / "main.lua", std::ios::app)
        << "\nlog('The test script spins')\nwhile true do local s = string.rep('a', 1000000) end\n";
    this->game = std::make_unique<ChildProcess>(GameProcessOptions(display, root, "stderr.txt"));
    ASSERT_TRUE(this->game->Started());
    ASSERT_TRUE(WaitUntil(kGameStartSeconds, [&] { return CountOf(Stderr(), "The test script spins") > 0; }))
        << Stderr();
    ASSERT_EQ(kill(this->game->Pid(), SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(), 0) << Stderr();
    EXPECT_EQ(CountOf(Stderr(), "Script main, main chunk: ended: the game is quitting"), 1u) << Stderr();
    ExpectSavedConfigurationAndLogLine("The system asked the game to end");
}

} // namespace
