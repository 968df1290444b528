#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/e2e/MainMenuSteps.h"
#include "tests/support/TestText.h"
#include "tests/support/TitledWindow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The game's log line when the window's close button (or the menu's quit button) reaches it.
const char* const kAsksLine = "The player asks to end the game";

// The whole content, as the game's working folder (as `make run` starts it).
class MainMenuScreenTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
};

// The game as `make run` starts it: the logo and the loading bar, then the main menu on screen (its buttons in
// the window's pixels, not a black frame); the window's close button then asks, and yes ends the game cleanly.
TEST_F(MainMenuScreenTest, TheGameReachesItsMainMenuOnScreenAndQuitsThroughTheCloseQuestion)
{
    ChildProcess game(GameProcessOptions(display, root, "stderr.txt"));
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kGameTitle, &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kGameStartSeconds))
        << "waited for the log line of the main menu\n" << Log();
    cWindowImage image;
    ASSERT_TRUE(window.WaitForFrame(image, kGameStartSeconds, [&] {
        return MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kUncoveredButtonRows;
    })) << "waited for the menu's buttons on screen; button rows seen: " << MainMenuPixels::ButtonRows(image);
    EXPECT_NE(Log().find("Loading is done"), std::string::npos);
    // The menu music is asked for by the start, the start screen and the menu: it starts, and is logged, once.
    EXPECT_EQ(CountOf(Log(), "PlayMusic track01menu"), 1u) << Log();

    // The menu shows the box about the missing sound device as it starts working: a question asked before that
    // would lie under it, where no click reaches it.
    ASSERT_TRUE(ButtonClicks::WaitForButton(LogPath(), MainMenuSteps::kMainMenu, MainMenuSteps::kQuitButton,
                                            kGameStartSeconds))
        << "waited for the menu to work\n" << Log();
    const size_t asked = ButtonClicks::ButtonShown(LogPath(), MainMenuSteps::kQuestionBox, MainMenuSteps::kYesButton);
    ASSERT_TRUE(window.RequestClose());
    ASSERT_TRUE(WaitForFileText(LogPath(), kAsksLine, MainMenuSteps::kQuitSeconds))
        << "waited for the log line \"" << kAsksLine << "\" after the window's close request\n" << Log();
    int exitCode = -1;
    EXPECT_FALSE(game.Wait(2.0, exitCode)) << "the close button asks before the game ends";
    const std::optional<PlayerEyes::sPoint> yes = ButtonClicks::WaitForButton(
        LogPath(), MainMenuSteps::kQuestionBox, MainMenuSteps::kYesButton, MainMenuSteps::kQuitSeconds, asked);
    ASSERT_TRUE(yes) << "waited for the question's yes\n" << Log();
    const std::string waited =
        MainMenuSteps::EndThroughTheQuestion(window, game, LogPath(), [&] { window.ClickAt(yes->x, yes->y); },
                                             exitCode);
    ASSERT_EQ(waited, "") << Log();
    EXPECT_EQ(exitCode, 0) << Log();
    const std::filesystem::path profile = root.Path() / kGameProfileFolder;
    EXPECT_NE(ReadWholeFile((profile / "Frostmarrowbay_0.txt").string()).find("Frostmarrowbay Log end: "),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(profile / "Frostmarrowbay.xml")) << "the configuration is saved at the end";
}

} // namespace
