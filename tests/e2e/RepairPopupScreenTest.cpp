#include "tests/e2e/ContentGame.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/support/TitledWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using PlayerEyes::sPoint;

constexpr double kPopupStepSeconds = 60.0;
// The hotel that breaks down a second into play; its repair takes 4 materials and 1 worker.
constexpr const char* kBrokenHotel = "hotel_button_1";

// The shortage font's crimson (game_config.xml gives font 31 the colour 0.8 0 0.35): its glyphs, drawn small and
// blended into the pop-up's pale paper, keep far more red and blue than green. Neither the red of a broken
// building's warning sign (0.86 0.16 0.12, less blue than green), its blends with the snow, nor the pop-ups' dark
// blue figures have that.
bool IsShortageInk(uint32_t rgb)
{
    const int red = int(rgb >> 16 & 0xff), green = int(rgb >> 8 & 0xff), blue = int(rgb & 0xff);
    return red - green > 90 && blue - green > 30;
}

// Where the pop-up stands beside the building, in units of the logical screen either side of the building's middle.
constexpr double kAroundHalfWidth = 260.0, kAroundHalfHeight = 200.0;
// The pixels of one figure in the shortage colour, at the smallest window the display gives.
constexpr int kFigurePixels = 8;

struct sShortCase
{
    const char* what;
    int workers;
    int materials;
};

// The first location with two hotels and a shop standing, owned, the hotel breaking down a second into play, and
// the player short of what its repair takes.
std::string ShortSettings(const sShortCase& shortage)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<location1_settings>\n\t<settings money=\"5000\" workers=\"" +
           std::to_string(shortage.workers) + "\" materials=\"" + std::to_string(shortage.materials) +
           "\" max_people=\"20\" initial_people=\"4\" gold_time=\"300\" silver_time=\"420\" bronze_time=\"600\"/>\n"
           "\t<available_building_types>\n\t\t<building name=\"hotel_button_1\"/>\n"
           "\t\t<building name=\"hotel_button_0\"/>\n\t</available_building_types>\n\t<buildings>\n"
           "\t\t<building index=\"155\" type=\"hotel_button_1\" player_own=\"True\"/>\n"
           "\t\t<building index=\"75\" type=\"hotel_button_0\" player_own=\"True\"/>\n"
           "\t\t<building index=\"220\" type=\"income_button_0\" player_own=\"True\"/>\n\t</buildings>\n"
           "\t<events>\n\t\t<event time=\"1\" type=\"breakdown\" target=\"hotel_button_1\"/>\n\t</events>\n"
           "</location1_settings>\n";
}

int ShortagePixels(const cWindowImage& image, const sPoint& at)
{
    const ScreenPixels::sArea area = ScreenPixels::AreaAround(at.x * PlayerEyes::kScreenWidth,
                                                              (1.0 - at.y) * PlayerEyes::kScreenHeight,
                                                              kAroundHalfWidth, kAroundHalfHeight);
    int hits = 0;
    for (int y = int(area.top * image.height); y < int(area.bottom * image.height); ++y)
        for (int x = int(area.left * image.width); x < int(area.right * image.width); ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                hits += IsShortageInk(image.At(x, y)) ? 1 : 0;
    return hits;
}

class RepairPopupScreenTest : public ::testing::TestWithParam<sShortCase>, protected cContentGame
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start()) << display.Error();
        ReplaceContentFile(root.Path() / "game", "location1_settings.xml", ShortSettings(GetParam()));
    }
    bool WaitForLog(const std::string& text, double seconds = kPopupStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    void Keep(const std::string& step) const
    {
        ScreenPixels::KeepScreenshot(image, std::string("repair_popup_") + GetParam().what + "_" + step);
    }

    cWindowImage image;
};

// A player short of workers or materials rests the pointer on the broken hotel: the repair pop-up shows what the
// repair takes, the missing figure in the shortage font's colour, and a click on the hotel starts nothing.
TEST_P(RepairPopupScreenTest, RestingOnABrokenBuildingShowsTheMissingFigureInTheShortageColour)
{
    ChildProcess game(OptionsOpening("location1"));
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kGameTitle, &game);
    ASSERT_EQ(LevelSteps::ComeToTheField(window, LogPath(), "location1", kPopupStepSeconds), "") << Log();
    ASSERT_EQ(LevelSteps::ReleaseTheLevel(window, LogPath(), kPopupStepSeconds), "") << Log();
    const std::string broke = std::string("Building \"") + kBrokenHotel + "\" at ";
    ASSERT_TRUE(WaitForLog(broke + "(")) << Log();
    const std::optional<sPoint> broken = PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), broke), broke);
    ASSERT_TRUE(broken) << Log();

    // Away from the hotel nothing on the field is in the shortage colour, in a frame that saw the pointer there: the
    // pointer may have rested on the hotel before, where the start sign was clicked, and a pop-up shown then plays
    // its disappearance over a few of the game's frames once the pointer has left.
    ASSERT_TRUE(window.MoveTo(0.05, 0.5));
    const bool clear = window.WaitForFrame(image, kPopupStepSeconds,
                                           [&] { return ShortagePixels(image, *broken) == 0; },
                                           std::chrono::milliseconds(250));
    Keep("away");
    EXPECT_TRUE(clear) << "before the pointer rests on the hotel, seen " << ShortagePixels(image, *broken)
                       << " pixels in the shortage colour";

    // The pointer rests on the building's middle, where the player looks for it, not on the sign above it.
    ASSERT_TRUE(window.MoveTo(broken->x, broken->y));
    const bool shows = window.WaitForFrame(image, kPopupStepSeconds, [&] {
        return ShortagePixels(image, *broken) >= kFigurePixels;
    }, std::chrono::milliseconds(250));
    Keep("resting");
    EXPECT_TRUE(shows) << "waited for the repair pop-up's missing figure in the shortage colour; seen "
                       << ShortagePixels(image, *broken) << " pixels\n"
                       << Log();
    EXPECT_EQ(Log().find("\"" + std::string(kBrokenHotel) + "\" has its workers and starts its work"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shortages, RepairPopupScreenTest,
                         ::testing::Values(sShortCase{"materials", 5, 1}, sShortCase{"workers", 0, 50}),
                         [](const ::testing::TestParamInfo<sShortCase>& info) { return info.param.what; });

} // namespace
