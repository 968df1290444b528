#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

using PlayerEyes::sPoint;
using ScreenPixels::Share;
using ScreenPixels::sRgb;

// The game's time runs twice as fast as the clock: the first location's drowning comes 240 s into play, and the
// tourist struggles 15 s of game time before it sinks.
constexpr const char* kRescueClockScale = "FROSTMARROWBAY_CLOCK_SCALE=2";
constexpr double kRescueStepSeconds = 60.0;
// The drowning comes 240 s of the game's time into play, 1200 frames at twice the clock's pace; the wait gives twice
// as many (ButtonClicks::WaitForGameTime counts ten frames a second), however slowly a loaded machine draws them.
constexpr double kDrowningSeconds = 240.0;
// The rescue helicopter's body (0.85 0.2 0.15).
constexpr sRgb kHelicopterBody = {217, 51, 38};
constexpr unsigned long kSwimmerAnswerFrames = 10;

// The first location opened through the level hook: a tourist falls into the lake, the player clicks it where the
// game says it swims, and the helicopter flies in, lifts it out and the reward is paid.
class RescueScreenTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }

    bool WaitForLog(const std::string& text, double seconds = kRescueStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    // Frames begun after the call until the condition holds for one of them, or the time is up.
    bool WaitForScreen(const std::function<bool()>& shows, double seconds = kRescueStepSeconds)
    {
        return window->WaitForFrame(image, seconds, shows, std::chrono::milliseconds(250));
    }
    // Keeps a frame begun after the step that came before.
    void Keep(const std::string& name)
    {
        window->CaptureNewFrame(image);
        ScreenPixels::KeepScreenshot(image, "rescue_" + name);
    }

    void StartTheLevel()
    {
        ChildProcess::Options options = OptionsOpening("location1");
        options.environment.emplace_back(kRescueClockScale);
        game.emplace(options);
        ASSERT_TRUE(game->Started());
        window.emplace(display.Display(), kGameTitle, &*game);
        ASSERT_TRUE(window->Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
        ASSERT_TRUE(WaitForLog("The level \"location1\" shows", kGameStartSeconds)) << Log();
        const std::string closed = LevelSteps::CloseGoalsWindow(*window, LogPath(), kRescueStepSeconds);
        ASSERT_TRUE(closed.empty()) << closed << "\n" << Log();
        ASSERT_EQ(LevelSteps::ReleaseTheLevel(*window, LogPath(), kRescueStepSeconds), "") << Log();
    }

    std::optional<ChildProcess> game;
    std::optional<TitledWindow> window;
    cWindowImage image;
};

TEST_F(RescueScreenTest, ADrowningTouristIsClickedAndTheHelicopterRescuesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartTheLevel());
    const std::string drowning = "a tourist is drowning at cell ";
    ASSERT_TRUE(ButtonClicks::WaitForPlay(*window, LogPath(), drowning, kDrowningSeconds))
        << "waited for the first location's drowning\n" << Log();
    const std::string line = PlayerEyes::LastLine(Log(), drowning);
    const std::optional<sPoint> swimmer = PlayerEyes::PointAfter(line, "the swimmer at ");
    ASSERT_TRUE(swimmer) << line;
    const std::string sets = "the helicopter flies to the drowning tourist";
    // The swimmer sinks within seconds: each click gets a second's frames at the cap before the next.
    const auto settled = [&] {
        const std::string log = Log();
        return log.find(sets) != std::string::npos || log.find("a tourist drowned") != std::string::npos;
    };
    const bool called = WaitUntil(kRescueStepSeconds, [&] {
        return ButtonClicks::ClickAndWait(*window, *swimmer, settled, kSwimmerAnswerFrames);
    });
    Keep("called");
    ASSERT_TRUE(called && Log().find(sets) != std::string::npos)
        << "the click on the swimmer never called the helicopter before it sank\n" << Log();
    EXPECT_TRUE(WaitForScreen([&] { return Share(image, 0.0, 1.0, kHelicopterBody) > 0.0005; }))
        << "waited for the helicopter on screen";
    Keep("helicopter");
    ASSERT_TRUE(WaitForLog("a tourist was rescued, the reward 1500 is paid")) << "the first kind of tourist\n" << Log();
    EXPECT_EQ(Log().find("a tourist drowned"), std::string::npos) << Log();
}

} // namespace
