#include "tests/e2e/GameProcess.h"
#include "tests/support/TestText.h"
#include "tests/support/XWindowCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr double kStartSeconds = 60.0; // a sanitizer build under load starts slowly
constexpr const char* kTitle = "Frostmarrowbay"; // the game's title, set once the game object exists
const char* const kProfileFolder = "appdata/Tamberlyn labs/Frostmarrowbay";
// The main menu's buttons are drawn in their own cream colour (the scene's 1 0.96 0.86), which nothing in the
// backdrop or the message boxes shares.
constexpr int kButtonRgb[3] = {255, 245, 219};
constexpr int kTolerance = 8;
// A column through the buttons left of their labels, in the logical screen.
constexpr double kButtonColumn = 446.0 / 1024.0;
// Separate button rows down that column: the menu has six; the boxes over it (the missing sound device, the new
// player's name) hide some, so three rows are the menu's own.
constexpr int kMenuButtonRows = 3;
// The yes button of the question box, in the logical screen (y down).
constexpr double kYesX = 412.0 / 1024.0;
constexpr double kYesY = 464.0 / 768.0;

bool IsButtonColour(uint32_t rgb)
{
    const int channels[3] = {int(rgb >> 16) & 0xff, int(rgb >> 8) & 0xff, int(rgb) & 0xff};
    for (int i = 0; i < 3; ++i)
        if (std::abs(channels[i] - kButtonRgb[i]) > kTolerance)
            return false;
    return true;
}

// Runs of at least ten button-coloured pixels down the column.
int ButtonRows(const cWindowImage& image)
{
    const int x = int(kButtonColumn * image.width);
    int rows = 0;
    int run = 0;
    for (int y = 0; y < image.height; ++y)
    {
        run = IsButtonColour(image.At(x, y)) ? run + 1 : 0;
        if (run == 10)
            ++rows;
    }
    return rows;
}

class MainMenuScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        // The whole content, as the game's working folder (as `make run` starts it).
        std::filesystem::create_directory_symlink(FM_SOURCE_DIR "/content", root.Path() / "game");
        std::filesystem::create_directories(root.Path() / "appdata");
    }
    std::string LogPath() const { return (root.Path() / "stderr.txt").string(); }
    std::string Log() const { return ReadWholeFile(LogPath()); }

    // Screenshots until the menu's buttons show, or the time is up; the last one stays in `image`.
    bool WaitForMenuButtons(unsigned long window, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do
        {
            if (CaptureWindow(display.Display(), window, image) && ButtonRows(image) >= kMenuButtonRows)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    void ClickAt(unsigned long window, double x, double y)
    {
        ChildProcess::Options options;
        options.args = {"xdotool", "mousemove", "--window", std::to_string(window),
                        std::to_string(int(x * image.width)), std::to_string(int(y * image.height)),
                        "sleep", "0.3", "click", "1"};
        options.environment = {"DISPLAY=" + display.Display()};
        int exitCode = -1;
        ChildProcess::Capture(options, 20.0, exitCode);
    }

    XvfbServer display;
    TempDir root;
    cWindowImage image;
};

// The game as `make run` starts it: the logo and the loading bar, then the main menu on screen (its buttons in
// the window's pixels, not a black frame); the window's close button then asks, and yes ends the game cleanly.
TEST_F(MainMenuScreenTest, TheGameReachesItsMainMenuOnScreenAndQuitsThroughTheCloseQuestion)
{
    ChildProcess game(GameProcessOptions(display, root, "stderr.txt"));
    ASSERT_TRUE(game.Started());
    const unsigned long window = FindWindowByTitle(display.Display(), kTitle, kStartSeconds, &game);
    ASSERT_NE(window, 0u) << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kStartSeconds)) << Log();
    ASSERT_TRUE(WaitForMenuButtons(window, kStartSeconds)) << "button rows seen: " << ButtonRows(image);
    EXPECT_NE(Log().find("Loading is done"), std::string::npos);
    // The menu music is asked for by the start, the start screen and the menu: it starts, and is logged, once.
    EXPECT_EQ(CountOf(Log(), "PlayMusic track01menu"), 1u) << Log();

    ASSERT_TRUE(SendCloseRequest(display.Display(), window));
    int exitCode = -1;
    EXPECT_FALSE(game.Wait(2.0, exitCode)) << "the close button asks before the game ends";
    for (int attempt = 0; attempt < 5 && !game.HasEnded(); ++attempt)
    {
        ClickAt(window, kYesX, kYesY);
        game.Wait(5.0, exitCode);
    }
    ASSERT_TRUE(game.HasEnded()) << Log();
    // A clean end closes its log and saves the configuration. The exit code is the window tests' business: the
    // first run's screen settings change the screen mode, and the graphics driver that change unloads leaves a
    // leak report (112 bytes, "unknown module") that turns the code to 1 under the sanitizers.
    const std::filesystem::path profile = root.Path() / kProfileFolder;
    EXPECT_NE(ReadWholeFile((profile / "Frostmarrowbay_0.txt").string()).find("Frostmarrowbay Log end: "),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(profile / "Frostmarrowbay.xml")) << "the configuration is saved at the end";
}

} // namespace
