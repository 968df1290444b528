#include "tests/e2e/ContentGame.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using ScreenPixels::Share;
using ScreenPixels::sRgb;

// A sanitizer build takes most of a minute to start on a machine loaded ten times over.
constexpr double kStartSeconds = 240.0;
constexpr double kStepSeconds = 30.0;
// The flight lasts 6 s of level time; a loaded machine runs few frames a second.
constexpr double kFlightSeconds = 90.0;
constexpr const char* kTitle = "Frostmarrowbay";

// The panel's dark strip (also the goals window's back), the heliport's yellow ring (0.95 0.8 0.25) and the flight
// dialog's frame (0.75 0.85 1).
constexpr sRgb kStrip = {26, 43, 82};
constexpr sRgb kHeliportRing = {242, 204, 64};
constexpr sRgb kDialogFrame = {191, 217, 255};
// The results window's gold medal (its star picture tinted 1 0.84 0.1).
constexpr sRgb kGoldMedal = {255, 180, 0};

struct sPoint
{
    double x, y;
};
// Points of the logical screen (1024 by 768, y up in the scenes) as fractions of the window from its top-left.
constexpr sPoint Screen(double x, double y)
{
    return {x / 1024, (768.0 - y) / 768};
}
constexpr sPoint kGoalsOk = Screen(512, 219);
constexpr sPoint kStartButton = Screen(512, 400);
// The heliport stands on cells 8 and 9 of rows 7 and 8 of the 40-unit field (x from 32, y down from 680).
constexpr sPoint kHeliport = Screen(32 + 9 * 40, 680 - 8 * 40);
// The special sub-page's balloon button and the flight dialog's "close".
constexpr sPoint kBalloonButton = Screen(470 + 152, 92);
constexpr sPoint kDialogClose = Screen(512, 380);
constexpr sPoint kResultsOk = Screen(512, 244);

// The game opens the first location and the player plays it through its goal: a balloon flight from the heliport
// the level script placed. Its context menu offers the script's button, the flight ends with the script's dialog,
// whose closing completes the level; the results window's "OK" ends it.
class LevelEndScreenTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
    bool WaitForLog(const std::string& text, double seconds = kStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    bool WaitForScreen(TitledWindow& window, const std::function<bool()>& shows, double seconds = kStepSeconds)
    {
        return WaitUntil(seconds, [&] { return window.Capture(image) && shows(); }, std::chrono::milliseconds(250));
    }
    // Clicks the point until the condition holds: a click during a slow frame may come before the game can take it.
    bool ClickUntil(TitledWindow& window, const sPoint& point, const std::function<bool()>& done)
    {
        return WaitUntil(kStepSeconds, [&] {
            return window.ClickAt(point.x, point.y) && WaitUntil(3.0, done, std::chrono::milliseconds(250));
        });
    }
    void KeepScreenshot(const std::string& name) const { ScreenPixels::KeepScreenshot(image, name); }

    cWindowImage image;
};

TEST_F(LevelEndScreenTest, TheFirstLocationIsPlayedToItsResultsThroughTheHeliportsFlight)
{
    ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
    options.environment.push_back("FROSTMARROWBAY_OPEN_LEVEL=location1");
    ChildProcess game(options);
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kTitle, &game);
    ASSERT_TRUE(window.Find(kStartSeconds)) << "waited for the game's window\n" << Log();
    ASSERT_TRUE(WaitForLog("location1: start 1 initialised", kStartSeconds)) << Log();

    ASSERT_TRUE(WaitForScreen(window, [&] { return Share(image, 0.45, 0.55, kStrip) > 0.35; }))
        << "waited for the goals window";
    ASSERT_TRUE(ClickUntil(window, kGoalsOk, [&] {
        return window.Capture(image) && Share(image, 0.45, 0.55, kStrip) < 0.1;
    })) << "waited for the goals window to close";
    ASSERT_TRUE(ClickUntil(window, kStartButton, [&] { return WaitForLog("play begins", 0.1); }))
        << "waited for play to begin\n" << Log();
    ASSERT_TRUE(WaitForScreen(window, [&] { return Share(image, 0.45, 0.55, kHeliportRing) > 0.001; }))
        << "waited for the heliport";
    KeepScreenshot("heliport_standing");

    // The heliport's menu shows the script's button; its click starts the flight.
    const bool started = WaitUntil(kStepSeconds, [&] {
        return window.ClickAt(kHeliport.x, kHeliport.y) &&
               ClickUntil(window, kBalloonButton, [&] { return WaitForLog("a balloon flight starts", 0.1); });
    });
    window.Capture(image);
    KeepScreenshot("heliport_flight");
    ASSERT_TRUE(started) << "waited for the flight to start\n" << Log();

    // The flight lands and the script's dialog pauses the level until it is closed.
    ASSERT_TRUE(WaitForLog("balloon flight 1 has landed", kFlightSeconds)) << Log();
    const bool dialogShown = WaitForScreen(window, [&] { return Share(image, 0.3, 0.5, kDialogFrame) > 0.005; });
    KeepScreenshot("heliport_dialog");
    ASSERT_TRUE(dialogShown) << "waited for the flight dialog";
    ASSERT_TRUE(ClickUntil(window, kDialogClose, [&] { return WaitForLog("the flight dialog is closed", 0.1); }))
        << "waited for the dialog to close\n" << Log();

    // The goal is met: the level completes with gold (its clock stood under the gold time), the results window
    // shows, and its "OK" (the first click shows every line at once) ends the level for the map.
    ASSERT_TRUE(WaitForLog("The level \"location1\" is complete with result 4")) << Log();
    const bool resultsShown = WaitForScreen(window, [&] { return Share(image, 0.3, 0.4, kGoldMedal) > 0.002; });
    KeepScreenshot("level_results");
    ASSERT_TRUE(resultsShown) << "waited for the results window";
    ASSERT_TRUE(ClickUntil(window, kResultsOk, [&] { return WaitForLog("location1: the results are read", 0.1); }))
        << "waited for the results window to close\n" << Log();
    EXPECT_TRUE(WaitForLog("The level \"location1\" is gone")) << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("Error: Script"), std::string::npos) << log;
}

} // namespace
