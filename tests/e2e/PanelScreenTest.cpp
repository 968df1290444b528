#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/support/TestText.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using ScreenPixels::Share;
using ScreenPixels::sRgb;

// A panel's pixels once its log line is there, and the panels a Tab brings (each Tab given a click's frames to show).
constexpr double kPanelStepSeconds = 60.0;

// The panels' dark strips (the scenes' 0.1 0.17 0.32), the cream of their buttons (1 0.96 0.86) and the game
// panel's "start" sign (1 0.84 0.3): colours nothing else on the plain background has.
constexpr sRgb kPanelStrip = {26, 43, 82};
constexpr sRgb kCream = {255, 245, 219};
constexpr sRgb kPanelStartSign = {255, 214, 77};
// The windows' light frames (0.75 0.85 1) and the award room's wall (0.16 0.22 0.36).
constexpr sRgb kFrame = {191, 217, 255};
constexpr sRgb kRoomWall = {41, 56, 92};

// What shows that a panel is drawn: a colour filling a share of a band of the window, or, for a dialog's page, the
// panels' textured dark blue in an area of it (ScreenPixels::PanelPageFault), where a flat fill fails.
struct sFeature
{
    double top, bottom;
    sRgb colour;
    double share;
    bool page = false;
    ScreenPixels::sArea area = {};
};

sFeature Page(const ScreenPixels::sArea& area)
{
    return {0.0, 0.0, kPanelStrip, 0.0, true, area};
}

struct sPanelCase
{
    const char* panel;
    sFeature first;
    sFeature second;
};

// The panels and windows in the order the game shows them, each over the plain background.
const std::vector<sPanelCase>& PanelCases()
{
    static const std::vector<sPanelCase> cases = {
        // The game panel: its strip along the bottom, and the start sign in the middle of the screen.
        {"game_panel", {0.81, 0.825, kPanelStrip, 0.5}, {0.46, 0.5, kPanelStartSign, 0.05}},
        // The global panel: its strip along the top, and the cream award room button at the bottom right (without
        // a player no upgrade is offered).
        {"global_panel", {0.01, 0.03, kPanelStrip, 0.5}, {0.925, 0.95, kCream, 0.03}},
        // The goals window over the game panel (the preview's two sample goals above): its page left of the goals,
        // its "ok" under them.
        {"goals", Page(ScreenPixels::kGoalsPage), {0.705, 0.725, kCream, 0.05}},
        // An award over the award room: the window's page left of its text and the top of its light frame.
        {"award_receive", Page({0.256, 0.35, 0.283, 0.65}), {0.2865, 0.2895, kFrame, 0.2}},
        // The award room: its wall, and its "ok" at the bottom.
        {"award_room", {0.05, 0.08, kRoomWall, 0.5}, {0.915, 0.93, kCream, 0.05}},
        // The map revealing the first group's building: the global panel's strip along the top, and the top of
        // the light frame of the balloon that names the building (it shows for ten seconds once the building is
        // up).
        {"level_map_effect", {0.01, 0.03, kPanelStrip, 0.5}, {0.0825, 0.0885, kFrame, 0.3}},
    };
    return cases;
}

// The hook's value: every case's name, in order.
std::string PreviewList()
{
    std::string list;
    for (const sPanelCase& c : PanelCases())
    {
        if (!list.empty())
            list += ',';
        list += c.panel;
    }
    return list;
}

class PanelScreenTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
    // Empty when the feature shows; else what the window holds there.
    std::string Missing(const sFeature& f) const
    {
        if (f.page)
            return ScreenPixels::PanelPageFault(image, f.area, "the page");
        const double share = Share(image, f.top, f.bottom, f.colour);
        return share >= f.share ? std::string() : "the band's colour on " + std::to_string(share) + " of it";
    }
    bool Shows(const sPanelCase& c) const { return Missing(c.first).empty() && Missing(c.second).empty(); }
    // Frames begun after the call until the panel's pixels show, or the time is up; the last one stays in `image`.
    bool WaitForPanel(TitledWindow& window, const sPanelCase& c, double seconds)
    {
        return window.WaitForFrame(image, seconds, [&] { return Shows(c); }, std::chrono::milliseconds(250));
    }
    void KeepScreenshot(const std::string& name) const { ScreenPixels::KeepScreenshot(image, name); }
    // How many of the game's panels and windows have shown on their own so far.
    size_t ShownSoFar() const { return CountOf(Log(), "shows on its own"); }

    cWindowImage image;
};

// Each panel alone over the plain background, as the preview hook shows them one after the other once loading is
// done: the first at once, each next one after Tab.
TEST_F(PanelScreenTest, EachPanelShowsOnItsOwnOverAPlainBackground)
{
    ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
    options.environment.emplace_back("FROSTMARROWBAY_PREVIEW_PANEL=").append(PreviewList());
    ChildProcess game(options);
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kGameTitle, &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    for (size_t step = 0; step < PanelCases().size(); ++step)
    {
        const sPanelCase& c = PanelCases()[step];
        const std::string line = std::string(1, '"').append(c.panel).append("\" shows on its own");
        if (step == 0)
        {
            ASSERT_TRUE(WaitForFileText(LogPath(), line, kGameStartSeconds)) << "waited for: " << line << "\n" << Log();
        }
        else
        {
            // One Tab at a time, each given time to show: a second Tab to the same panel would skip the next one.
            ASSERT_TRUE(WaitUntil(kPanelStepSeconds, [&] {
                return window.Key("Tab") &&
                       window.WaitForAnswer([&] { return ShownSoFar() > step; }, ButtonClicks::kClickAnswerFrames);
            })) << "waited after Tab for: " << line << "\n" << Log();
        }
        ASSERT_NE(Log().find(line), std::string::npos) << "another panel showed instead\n" << Log();
        const bool shown = WaitForPanel(window, c, kPanelStepSeconds);
        KeepScreenshot(c.panel);
        EXPECT_TRUE(shown) << c.panel << ": waited for the panel's pixels; first: " << Missing(c.first)
                           << "; second: " << Missing(c.second);
    }
    EXPECT_EQ(Log().find("that part of the panel is left out"), std::string::npos) << Log();
    game.Kill();
}

} // namespace
