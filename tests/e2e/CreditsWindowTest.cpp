#include "tests/e2e/ContentGame.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kTitle = "Frostmarrowbay"; // the game's title, set once the game object exists
// A box closing or a window coming after a click, a few frames.
constexpr double kWindowSeconds = 30.0;
// Points of the logical screen (1024 by 768, y down), as fractions of the window.
constexpr double kCreditsX = 142.0 / 1024.0, kCreditsY = (768.0 - 60.0) / 768.0; // the menu's credits button
constexpr double kOkX = 512.0 / 1024.0, kOkY = 464.0 / 768.0; // the missing sound device's box's button
constexpr double kCornerX = 5.0 / 1024.0, kCornerY = 5.0 / 768.0; // on no button, beside the credits' page
// The credits' page (the scene's 0.97 0.94 0.86) covers about a third of the screen; the menu's few cream buttons,
// close to it in colour, far less.
constexpr ScreenPixels::sRgb kPage{247, 240, 219};
constexpr double kPageShare = 0.15;

class CreditsWindowTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
    bool PageShows(TitledWindow& window)
    {
        cWindowImage image;
        return window.Capture(image) && ScreenPixels::Share(image, 0.0, 1.0, kPage) > kPageShare;
    }
};

// A player opens the credits from the main menu with the pointer: the page shows over the menu, and a click
// anywhere closes it again.
TEST_F(CreditsWindowTest, TheCreditsButtonShowsThePageAndAClickAnywhereClosesIt)
{
    ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
    options.environment.emplace_back("FROSTMARROWBAY_PLAYER=1"); // a player, so that no name is asked
    ChildProcess game(options);
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kTitle, &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kGameStartSeconds)) << Log();
    EXPECT_FALSE(PageShows(window));

    // The box about a missing sound device, when there is one, goes first: every button of the menu shows.
    cWindowImage image;
    ASSERT_TRUE(WaitUntil(kGameStartSeconds, [&] {
        return window.Capture(image) && MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kUncoveredButtonRows;
    })) << "waited for the menu's buttons on screen";
    ASSERT_TRUE(WaitUntil(kWindowSeconds, [&] {
        if (window.Capture(image) && MainMenuPixels::ButtonRows(image) == MainMenuPixels::kAllButtonRows)
            return true;
        window.ClickAt(kOkX, kOkY);
        return false;
    })) << "waited for the menu without a box over it";

    // Each click waits long enough for a loaded machine: a second click on open credits would close them.
    ASSERT_TRUE(WaitUntil(kGameStartSeconds, [&] {
        window.ClickAt(kCreditsX, kCreditsY);
        return WaitForFileText(LogPath(), "The credits show", kWindowSeconds / 3);
    })) << "waited for the credits after clicking their button\n" << Log();
    EXPECT_TRUE(WaitUntil(kWindowSeconds, [&] { return PageShows(window); })) << "the credits' page on screen";

    ASSERT_TRUE(WaitUntil(kGameStartSeconds, [&] {
        window.ClickAt(kCornerX, kCornerY);
        return WaitForFileText(LogPath(), "The credits close", kWindowSeconds / 3);
    })) << "waited for the credits to close after a click\n" << Log();
    EXPECT_TRUE(WaitUntil(kWindowSeconds, [&] { return !PageShows(window); })) << "the menu shows again";
    game.Kill();
}

} // namespace
