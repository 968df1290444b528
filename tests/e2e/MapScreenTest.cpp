#include "tests/e2e/MapOpening.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using MapOpening::kGlobalPanel;
using MapOpening::kStepSeconds;
// The global panel's lab button at the bottom and the lab's back button, as their screens' log lines name them.
const char* const kLabButton = "line/bonus/research";
const char* const kResearchLab = "research_lab";
const char* const kBackButton = "back/back";
// A point left of the lab's items: the lab's dark blue ground there, the map's hills otherwise.
constexpr double kGroundX = 20.0 / 1024.0, kGroundY = 0.5;
constexpr int kLabGround[3] = {31, 51, 92};
constexpr int kTolerance = 24;
constexpr int kLightMap = 400;

size_t Occurrences(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

enum class eGround
{
    LAB,
    MAP,
};

// What the window shows at the point once the fade has cleared: the lab's dark blue ground, or the map's light
// hills (the fade's black is neither).
bool ShowsGround(const cWindowImage& image, eGround ground)
{
    const uint32_t rgb = image.At(int(kGroundX * image.width), int(kGroundY * image.height));
    const int channels[3] = {int(rgb >> 16) & 0xff, int(rgb >> 8) & 0xff, int(rgb) & 0xff};
    if (ground == eGround::MAP)
        return channels[0] + channels[1] + channels[2] > kLightMap;
    for (int i = 0; i < 3; ++i)
        if (std::abs(channels[i] - kLabGround[i]) > kTolerance)
            return false;
    return true;
}

// A player's way from the main menu over the map to the first location: the play button opens the map; the global
// panel's lab button darkens the map away and brings the research lab up, whose back button returns to the map; a
// click on the first location zooms in and hands it to the game once the map has gone, which opens it as a level.
// The game starts with a player of its own (the test hook); each click is repeated until the log line of the state
// it leads to appears.
class MapScreenTest : public MapGameTest
{
protected:
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool WaitForLines(const std::string& line, size_t count, double seconds) const
    {
        return WaitUntil(seconds, [&] { return Occurrences(Log(), line) >= count; });
    }
    // Frames begun after the call until one shows the ground; the last one is kept under the name for a person to
    // look at.
    bool WaitForGround(eGround ground, const std::string& name)
    {
        const bool reached = window->WaitForFrame(image, kStepSeconds, [&] { return ShowsGround(image, ground); },
                                                  std::chrono::milliseconds(250));
        ScreenPixels::KeepScreenshot(image, name);
        return reached;
    }

    // From the map to the lab (its ground once the fade has cleared) and back to the map.
    void VisitTheResearchLab()
    {
        ASSERT_TRUE(WaitForLines("The level map is ready", 1, kStepSeconds)) << Log();
        EXPECT_TRUE(WaitForGround(eGround::MAP, "research_map")) << "waited for the map through the fade";
        const std::string opened = ButtonClicks::ClickButton(*window, LogPath(), kGlobalPanel, kLabButton, [&] {
            return LogHas("The research lab opens");
        }, kStepSeconds);
        ASSERT_EQ(opened, "") << Log();
        ASSERT_TRUE(WaitForFileText(LogPath(), "The research lab shows", kStepSeconds)) << Log();
        EXPECT_TRUE(WaitForGround(eGround::LAB, "research_lab")) << "waited for the lab to show through the fade";
        const std::string closed = ButtonClicks::ClickButton(*window, LogPath(), kResearchLab, kBackButton, [&] {
            return LogHas("The research lab closes");
        }, kStepSeconds);
        ASSERT_EQ(closed, "") << Log();
        ASSERT_TRUE(WaitForLines("The level map is ready", 2, kStepSeconds)) << "waited for the map again\n" << Log();
        EXPECT_TRUE(WaitForGround(eGround::MAP, "research_lab_back_on_map"))
            << "waited for the map through the fade";
    }

    cWindowImage image;
};

TEST_F(MapScreenTest, PlayOpensTheMapWhoseLabComesAndGoesAndTheFirstLocationOpensAsALevel)
{
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_NO_FATAL_FAILURE(VisitTheResearchLab());
    ASSERT_NO_FATAL_FAILURE(OpenLocation("location1"));
    EXPECT_TRUE(LogHas("The location \"location1\" is chosen on the map"));
    EXPECT_FALSE(LogHas("runtime error")) << Log();
}

} // namespace
