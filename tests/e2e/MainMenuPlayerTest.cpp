#include "tests/e2e/GameProcess.h"
#include "tests/support/XWindowCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kStartSeconds = 60.0; // a sanitizer build under load starts slowly
// Loading, the splash logo and the first showing of the menu take a while in a sanitizer build.
constexpr int kAttempts = 30;
// A new player's story: four dialog lines and the letter take a click each, the movie (four seconds) plays out on
// its own; clicks a couple of seconds apart, more than enough for a slow sanitizer build.
constexpr int kStoryClicks = 14;
constexpr const char* kTitle = "Frostmarrowbay"; // the game's title, set once the game object exists
const char* const kProfileFolder = "appdata/Tamberlyn labs/Frostmarrowbay/";
// "Skier" as its player file is named (each UTF-8 byte in decimal), written when the game saves at its end.
const char* const kPlayerFile = "83107105101114.profile";
// The profile list, written as soon as a player becomes the current one.
const char* const kProfileList = "profiles.data";
// The main menu's quit button in the logical screen (1024 by 768, y down here).
constexpr double kQuitX = 512.0 / 1024.0;
constexpr double kQuitY = (768.0 - 140.0) / 768.0;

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
// by xdotool as a player would.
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

    // Runs xdotool; keys go to the window under the pointer.
    void Xdo(std::vector<std::string> commands)
    {
        ChildProcess::Options options;
        options.args = {"xdotool"};
        options.args.insert(options.args.end(), commands.begin(), commands.end());
        options.environment = {"DISPLAY=" + display.Display()};
        int exitCode = -1;
        ChildProcess::Capture(options, 20.0, exitCode);
    }
    std::string Window() const { return std::to_string(window); }
    bool Exists(const std::string& file) const
    {
        return std::filesystem::exists(root.Path() / kProfileFolder / file);
    }
    static void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    std::string Stderr() const { return ReadWholeFile((root.Path() / "stderr.txt").string()); }

    // Answers the boxes until the player exists: Enter closes a message box (and does nothing to an empty
    // name entry), then the name is typed and accepted.
    bool EnterPlayerName()
    {
        for (int attempt = 0; attempt < kAttempts && !Exists(kProfileList); ++attempt)
        {
            Xdo({"mousemove", "--window", Window(), "5", "5", "key", "Return"});
            Pause(1000);
            Xdo({"mousemove", "--window", Window(), "5", "5", "type", "--delay", "250", "Skier"});
            Xdo({"mousemove", "--window", Window(), "5", "5", "key", "Return"});
            Pause(2000);
        }
        return Exists(kProfileList);
    }
    // Starts the game, waits for its window and becomes the new player "Skier" whose story has gone by.
    void StartAsNewPlayer()
    {
        game = std::make_unique<ChildProcess>(GameProcessOptions(display, root, "stderr.txt"));
        ASSERT_TRUE(game->Started());
        window = FindWindowByTitle(display.Display(), kTitle, kStartSeconds, game.get());
        ASSERT_NE(window, 0u) << Stderr();
        ASSERT_TRUE(EnterPlayerName()) << Stderr();
        LetTheStoryGoBy();
    }
    // The story that starts for a new player covers the menu until it has gone by. The clicks land in the
    // window's corner: beside the letter's page (which closes it) and on no button of the menu.
    void LetTheStoryGoBy()
    {
        for (int click = 0; click < kStoryClicks; ++click)
            ClickAt(5, 5);
    }
    // Clicks the quit button and says yes with Enter until the game ends.
    bool QuitThroughTheQuestion(int& exitCode)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            cWindowImage image;
            if (!CaptureWindow(display.Display(), window, image))
                break;
            const std::string x = std::to_string(int(kQuitX * image.width));
            const std::string y = std::to_string(int(kQuitY * image.height));
            Xdo({"mousemove", "--window", Window(), x, y, "sleep", "0.5", "click", "1"});
            Pause(2000);
            Xdo({"key", "Return"});
            if (game->Wait(5.0, exitCode))
                return true;
        }
        return false;
    }

    // Clicks the point of the logical screen (1024 by 768, y down) in the window as it is now.
    void ClickAt(double x, double y)
    {
        cWindowImage image;
        if (!CaptureWindow(display.Display(), window, image))
            return;
        Xdo({"mousemove", "--window", Window(), std::to_string(int(x / 1024.0 * image.width)),
             std::to_string(int(y / 768.0 * image.height)), "sleep", "0.5", "click", "1"});
        Pause(1500);
    }

    XvfbServer display;
    TempDir root;
    std::unique_ptr<ChildProcess> game;
    unsigned long window = 0;
};

TEST_F(MainMenuPlayerTest, ANewPlayerIsCreatedFromTheMainMenuAndTheGameQuitsThroughTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
    EXPECT_FALSE(game->HasEnded()) << "the player's name does not end the game";
    int exitCode = -1;
    ASSERT_TRUE(QuitThroughTheQuestion(exitCode)) << Stderr();
    // The exit code is the window tests' business: the new player's screen settings change the screen mode in
    // this run, and a graphics driver unloaded by that change leaves a leak report (112 bytes, "unknown module")
    // that turns the code to 1 under the sanitizers.
    EXPECT_TRUE(Exists(kPlayerFile)) << "the player typed is saved";
    EXPECT_TRUE(Exists("Frostmarrowbay.xml")) << "the configuration is saved at the end";
}

// The options menu from the main menu: two steps of the sound volume apply at once and stay in the configuration
// the game writes at its end.
TEST_F(MainMenuPlayerTest, TheOptionsMenuRaisesTheSoundVolumeAndTheConfigurationKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());

    ClickAt(512, 418); // the main menu's options button
    ClickAt(707, 304); // the sound slider's plus, twice: 0.7 to 0.9
    ClickAt(707, 304);
    ClickAt(692, 544); // close
    int exitCode = -1;
    ASSERT_TRUE(QuitThroughTheQuestion(exitCode)) << Stderr();
    const std::string config = ReadWholeFile((root.Path() / kProfileFolder / "Frostmarrowbay.xml").string());
    EXPECT_NE(config.find("0.900000"), std::string::npos) << config;
}

// A new player starts windowed, so the game leaves its first (full-screen) mode for a window of three quarters of
// the screen, reset while the menu is up. The frame after that change fills the new window: the menu's backdrop
// reaches every edge of the window, as it reached the screen's, instead of a part of the window keeping the old
// size or staying empty.
TEST_F(MainMenuPlayerTest, TheFrameAfterTheNewPlayersModeChangeFillsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());

    cWindowImage image;
    ASSERT_TRUE(CaptureWindow(display.Display(), window, image));
    EXPECT_EQ(image.width, 768) << "the new player's windowed mode on a 1024 by 768 screen";
    EXPECT_EQ(image.height, 576);
    const sLitBox lit = FindLitBox(image);
    const int marginX = image.width / 20, marginY = image.height / 20;
    EXPECT_LE(lit.left, marginX);
    EXPECT_LE(lit.top, marginY);
    EXPECT_GE(lit.right, image.width - 1 - marginX);
    EXPECT_GE(lit.bottom, image.height - 1 - marginY);
    int exitCode = -1;
    EXPECT_TRUE(QuitThroughTheQuestion(exitCode)) << Stderr();
}

} // namespace
