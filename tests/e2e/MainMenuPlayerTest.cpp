#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/e2e/MainMenuSteps.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using MainMenuSteps::kCornerX;
using MainMenuSteps::kCornerY;
using MainMenuSteps::kQuitSeconds;
using MainMenuSteps::kStorySeconds;
// The menu's credits button and the page it opens: the credits' page (the scene's 0.97 0.94 0.86) covers about a
// third of the screen; the menu's few cream buttons, close to it in colour, far less.
const char* const kCreditsButton = "menu_board/credits";
// The options window and its sound slider's plus, as the window's log lines name them.
const char* const kOptionsMenu = "Options Menu";
const char* const kSoundPlus = "window_options/sound/plus";
constexpr ScreenPixels::sRgb kCreditsPage{247, 240, 219};
constexpr double kCreditsPageShare = 0.15;
// The page's pixels after its line.
constexpr double kCreditsPageSeconds = 60.0;
// "Skier" as its player file is named (each UTF-8 byte in decimal), written when the game saves at its end.
const char* const kMenuPlayerFile = "83107105101114.profile";
// The profile list, written as soon as a player becomes the current one.
const char* const kProfileList = "profiles.data";

// Where the window shows anything but the black of an empty frame: the smallest box around its lit pixels.
struct sLitBox
{
    int left = 0, top = 0, right = -1, bottom = -1;
};

sLitBox FindLitBox(const cWindowImage& image)
{
    sLitBox box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const uint32_t p = image.At(x, y);
            if (((p >> 16) & 0xff) < 0x20 && ((p >> 8) & 0xff) < 0x20 && (p & 0xff) < 0x20)
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    return box;
}

// A new player's first run: the game starts on its splash logo and loading screen, the main menu asks the new
// player's name (after the box that says the display has no sound device), the player types it, the player's
// story goes by, then the player quits through the menu's quit button and the question box. Everything is driven
// by xdotool as a player would; each step waits for the state it needs (the menu's log line, the player list
// file, all of the menu's buttons on screen, the game's end). The new player's windowed mode makes the game
// create its window again: the window is known by its title and looked up again.
class MainMenuPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        // The whole content, as the game's working folder.
        std::filesystem::create_directory_symlink(FM_SOURCE_DIR "/content", root.Path() / "game");
        std::filesystem::create_directories(root.Path() / "appdata");
    }

    bool Exists(const std::string& file) const
    {
        return std::filesystem::exists(root.Path() / kGameProfileFolder / file);
    }
    std::string StderrPath() const { return (root.Path() / "stderr.txt").string(); }
    std::string Stderr() const { return ReadWholeFile(StderrPath()); }
    bool MenuShowsAllButtons() { return MainMenuSteps::MenuShowsAllButtons(*window); }

    // Starts the game, waits for its window and becomes the new player "Skier" whose story has gone by.
    void StartAsNewPlayer()
    {
        game = std::make_unique<ChildProcess>(GameProcessOptions(display, root, "stderr.txt"));
        ASSERT_TRUE(game->Started());
        window = std::make_unique<TitledWindow>(display.Display(), kGameTitle, game.get());
        ASSERT_TRUE(window->Find(kGameStartSeconds)) << "waited for the game's window\n" << Stderr();
        ASSERT_TRUE(WaitForFileText(StderrPath(), "The main menu shows", kGameStartSeconds))
            << "waited for the log line of the main menu\n" << Stderr();
        ASSERT_TRUE(EnterPlayerName()) << "waited for the player list the new name writes\n" << Stderr();
        ASSERT_TRUE(LetTheStoryGoBy()) << "waited for all of the menu's buttons after the story\n" << Stderr();
    }
    bool EnterPlayerName()
    {
        return MainMenuSteps::EnterName(*window, StderrPath(), "Skier", [&] { return Exists(kProfileList); });
    }
    bool LetTheStoryGoBy() { return MainMenuSteps::LetTheStoryGoBy(*window); }
    // Clicks the quit button and says yes with Enter until the game ends; what was waited for in vain, or empty.
    std::string QuitThroughTheQuestion(int& exitCode)
    {
        return MainMenuSteps::QuitThroughTheQuestion(*window, *game, StderrPath(), exitCode);
    }

    // A new player plays in a window of three quarters of the screen, the mode a first start shows from its first
    // frame: making the player changes no mode (the log never says full screen) and the window's frames fill it:
    // the menu's backdrop reaches every edge of the window instead of a part of the window staying empty. It is
    // judged with the menu on it: a story step that a loaded machine shows late (the movie keeps its own shape,
    // with bars) is clicked by first.
    void ExpectTheNewPlayersWindowFromTheFirstFrame()
    {
        cWindowImage image;
        ASSERT_TRUE(WaitUntil(kStorySeconds, [&] {
            window->ClickAt(kCornerX, kCornerY);
            return window->CaptureNewFrame(image) &&
                   MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kAllButtonRows;
        }, std::chrono::milliseconds(500))) << "waited for all of the menu's buttons\n" << Stderr();
        EXPECT_EQ(Stderr().find("The screen mode is full screen"), std::string::npos) << Stderr();
        EXPECT_EQ(image.width, 768) << "the new player's windowed mode on a 1024 by 768 screen";
        EXPECT_EQ(image.height, 576);
        const sLitBox lit = FindLitBox(image);
        const int marginX = image.width / 20, marginY = image.height / 20;
        EXPECT_LE(lit.left, marginX) << "the frame fills the window";
        EXPECT_LE(lit.top, marginY);
        EXPECT_GE(lit.right, image.width - 1 - marginX);
        EXPECT_GE(lit.bottom, image.height - 1 - marginY);
    }

    // The options menu from the main menu: two steps of the sound volume (0.7 to 0.9) apply at once; the window's
    // close button brings the menu back. Each button is clicked where its screen's log says it is.
    void RaiseTheSoundVolumeTwiceInTheOptions()
    {
        const size_t shown = ButtonClicks::ButtonShown(StderrPath(), kOptionsMenu, kSoundPlus);
        ASSERT_EQ(ButtonClicks::ClickButton(*window, StderrPath(), MainMenuSteps::kMainMenu, "buttons/options", [&] {
            return ButtonClicks::ButtonShown(StderrPath(), kOptionsMenu, kSoundPlus) > shown;
        }, kQuitSeconds), "") << Stderr();
        const std::optional<PlayerEyes::sPoint> plus = PlayerEyes::ButtonOf(Stderr(), kOptionsMenu, kSoundPlus);
        ASSERT_TRUE(plus);
        // One click at a time, each once the one before has set its volume (the log says so): two clicks that reach
        // one slow frame are one press of the button, and a click the window took is never made again: each is
        // given the whole wait.
        for (const char* volume : {"0.800000", "0.900000"})
        {
            const std::string line = std::string("The options set \"sound_volume\" to ") + volume;
            ASSERT_TRUE(window->ClickAt(plus->x, plus->y));
            ASSERT_TRUE(WaitUntil(kQuitSeconds, [&] { return PlayerEyes::Count(Stderr(), line) > 0; }))
                << "waited for the sound volume " << volume << "\n" << Stderr();
        }
        ASSERT_EQ(ButtonClicks::ClickButton(*window, StderrPath(), kOptionsMenu, "window_options/close",
                                            [&] { return MenuShowsAllButtons(); }, kQuitSeconds), "")
            << "waited for all of the menu's buttons once the options window closed\n" << Stderr();
    }

    static bool ShowsCreditsPage(const cWindowImage& image)
    {
        return ScreenPixels::Share(image, 0.0, 1.0, kCreditsPage) > kCreditsPageShare;
    }
    // Frames drawn after the call until one shows the credits' page as `shown` says.
    bool WaitForCreditsPage(bool shown)
    {
        cWindowImage image;
        return window->WaitForFrame(image, kCreditsPageSeconds, [&] { return ShowsCreditsPage(image) == shown; });
    }
    // The credits from the menu with the pointer: the page shows over the menu, and a click anywhere (the corner, on
    // no button) closes it again. Each click waits long enough for a loaded machine: a second click on open credits
    // would close them.
    void ShowAndCloseTheCredits()
    {
        cWindowImage menu;
        ASSERT_TRUE(window->CaptureNewFrame(menu)) << "waited for a frame of the menu";
        EXPECT_FALSE(ShowsCreditsPage(menu));
        ASSERT_EQ(ButtonClicks::ClickButton(*window, StderrPath(), MainMenuSteps::kMainMenu, kCreditsButton, [&] {
            return Stderr().find("The credits show") != std::string::npos;
        }, kQuitSeconds), "") << "waited for the credits after clicking their button\n" << Stderr();
        EXPECT_TRUE(WaitForCreditsPage(true)) << "the credits' page on screen";
        ASSERT_TRUE(ButtonClicks::ClickUntil(*window, {kCornerX, kCornerY}, [&] {
            return Stderr().find("The credits close") != std::string::npos;
        }, kQuitSeconds)) << "waited for the credits to close after a click\n" << Stderr();
        EXPECT_TRUE(WaitForCreditsPage(false)) << "the menu shows again";
    }

    XvfbServer display;
    TempDir root;
    std::unique_ptr<ChildProcess> game;
    std::unique_ptr<TitledWindow> window;
};

// One run of a new player checks four things in turn, each independent of a fresh start: the new player's window
// from the first frame, the options menu's sound volume, the credits, and the end through the quit button and the
// question.
// The sanitizer build's whole run ends with code 0: no leak report.
TEST_F(MainMenuPlayerTest, ANewPlayersRunFillsTheWindowKeepsTheVolumeShowsTheCreditsAndQuitsThroughTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
    EXPECT_FALSE(game->HasEnded()) << "the player's name does not end the game";
    ASSERT_NO_FATAL_FAILURE(ExpectTheNewPlayersWindowFromTheFirstFrame());
    ASSERT_NO_FATAL_FAILURE(RaiseTheSoundVolumeTwiceInTheOptions());
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseTheCredits());
    int exitCode = -1;
    ASSERT_EQ(QuitThroughTheQuestion(exitCode), "") << Stderr();
    EXPECT_EQ(exitCode, 0) << Stderr();
    EXPECT_TRUE(Exists(kMenuPlayerFile)) << "the player typed is saved\n"
                                         << MainMenuSteps::FolderListing(root.Path() / kGameProfileFolder) << Stderr();
    const std::string config = ReadWholeFile((root.Path() / kGameProfileFolder / "Frostmarrowbay.xml").string());
    EXPECT_FALSE(config.empty()) << "the configuration is saved at the end";
    EXPECT_NE(config.find("0.900000"), std::string::npos) << "the options' sound volume is kept\n" << config;
}

} // namespace
