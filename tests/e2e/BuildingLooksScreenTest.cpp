#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/support/TitledWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

using PlayerEyes::sPoint;

constexpr double kLooksStepSeconds = 60.0;
// The workers' drive to the broken building and its repair: the game's time (ButtonClicks::WaitForGameTime).
constexpr double kRepairSeconds = 180.0;

// Every building type the construction panel offers, on a cell of the first location's 24 by 16 field (x, y of
// its top-left cell) with its footprint in cells. They keep clear of one another, of the heliport the level's
// script places at cell (8, 7), of the rocks in the top-left corner and of the lake in the lower right; the hotels
// stand above a road the work cars take (kRoads), the lifts below it.
struct sPlaced
{
    const char* type;
    int x, y, width, height;
    bool upgradable;
};

constexpr sPlaced kShowcase[] = {
    {"hotel_button_0", 0, 3, 2, 2, true},    {"hotel_button_1", 3, 3, 2, 2, true},
    {"hotel_button_2", 6, 3, 3, 2, true},    {"hotel_button_3", 10, 2, 3, 3, true},
    {"hotel_button_4", 14, 2, 4, 3, true},   {"income_button_5", 19, 3, 3, 2, true},
    {"raiting_button_0", 0, 8, 2, 3, false}, {"raiting_button_1", 3, 8, 1, 3, false},
    {"raiting_button_2", 5, 8, 2, 3, false}, {"raiting_button_3", 11, 8, 2, 4, false},
    {"raiting_button_4", 14, 8, 3, 4, false}, {"raiting_button_5", 22, 8, 2, 4, false},
    {"income_button_0", 0, 12, 2, 1, true},  {"income_button_1", 3, 12, 2, 1, true},
    {"income_button_2", 5, 12, 2, 1, true},  {"income_button_3", 18, 8, 2, 2, true},
    {"income_button_4", 8, 10, 2, 2, true},
};
constexpr int kFieldWidth = 24;

// The road: in from the left on row 7 as the shipped location has it (its first cell where the work cars start),
// along row 5 and down to row 7 again on the heliport's other side.
struct sRoad
{
    int x, y, length;
};
constexpr sRoad kRoads[] = {{0, 7, 8}, {10, 7, 14}, {0, 5, 24}, {7, 6, 1}, {10, 6, 1}};

// The building the level breaks down a second into play.
constexpr const char* kBrokenBuilding = "hotel_button_1";

// The red of a broken building's warning sign (its scene's 0.86 0.16 0.12).
constexpr ScreenPixels::sRgb kWarningSign = {219, 41, 31};

// A building drawn in flat colours shows a handful of them in its footprint (walls, roof, windows, door, the snow
// around it), where a textured picture shows dozens; and a pale one (the ski jump's snowy hill) leaves most of the
// footprint to the snow, so the share of it the building draws is small but never nothing.
constexpr int kBuildingColours = 5;
constexpr double kBuildingDrawn = 0.05;

// The first location's settings with every building type standing, owned, at the upgrade level (the rating
// buildings have none), the roads, plenty to repair with, and one breakdown a second into play.
std::string ShowcaseSettings(int level)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<location1_settings>\n"
        << "\t<settings money=\"50000\" workers=\"20\" materials=\"500\" max_people=\"20\" initial_people=\"4\" "
           "gold_time=\"300\" silver_time=\"420\" bronze_time=\"600\"/>\n\t<available_building_types>\n";
    for (const sPlaced& placed : kShowcase)
        out << "\t\t<building name=\"" << placed.type << "\"/>\n";
    out << "\t</available_building_types>\n\t<buildings>\n";
    for (const sPlaced& placed : kShowcase)
    {
        out << "\t\t<building index=\"" << placed.x + kFieldWidth * placed.y << "\" type=\"" << placed.type
            << "\" player_own=\"True\"";
        if (placed.upgradable)
            out << " upgrade=\"" << level << "\"";
        out << "/>\n";
    }
    out << "\t</buildings>\n\t<cells>\n";
    for (const sRoad& road : kRoads)
        for (int i = 0; i < road.length; ++i)
            out << "\t\t<cell index=\"" << road.x + i + kFieldWidth * road.y << "\" road=\"True\""
                << (road.x + i == 0 && road.y == 7 ? " work=\"True\"" : "") << "/>\n";
    out << "\t</cells>\n\t<events>\n\t\t<event time=\"1\" type=\"breakdown\" target=\"" << kBrokenBuilding
        << "\"/>\n\t</events>\n</location1_settings>\n";
    return out.str();
}

// The building type's name as the log quotes it.
std::string Quoted(const char* type)
{
    return std::string("\"").append(type).append("\"");
}

// The share of the area's pixels for which the test holds.
double ShareIn(const cWindowImage& image, const ScreenPixels::sArea& area, const std::function<bool(uint32_t)>& test)
{
    const int left = std::clamp(int(area.left * image.width), 0, image.width);
    const int right = std::clamp(int(area.right * image.width), left, image.width);
    const int top = std::clamp(int(area.top * image.height), 0, image.height);
    const int bottom = std::clamp(int(area.bottom * image.height), top, image.height);
    int hits = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            hits += test(image.At(x, y)) ? 1 : 0;
    const int all = (right - left) * (bottom - top);
    return all ? double(hits) / all : 0.0;
}

// A pixel a building drew: darker than the snow, or of a clear colour (the snow and the slope under a building are
// bright greys and pale blues).
bool IsDrawn(uint32_t rgb)
{
    const int red = int(rgb >> 16 & 0xff), green = int(rgb >> 8 & 0xff), blue = int(rgb & 0xff);
    const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
    return high < 200 || high - low > 60;
}

class BuildingLooksScreenTest : public ::testing::TestWithParam<int>, protected cContentGame
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start()) << display.Error();
        ReplaceContentFile(root.Path() / "game", "location1_settings.xml", ShowcaseSettings(GetParam()));
    }
    bool WaitForLog(const std::string& text, double seconds = kLooksStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    void Keep(const std::string& step) const
    {
        ScreenPixels::KeepScreenshot(image, "buildings_level" + std::to_string(GetParam()) + "_" + step);
    }
    // Frames begun after the call until the condition holds for one of them, or the time is up; the last one stays
    // in `image`.
    bool WaitForScreen(TitledWindow& window, const std::function<bool()>& shows)
    {
        return window.WaitForFrame(image, kLooksStepSeconds, shows, std::chrono::milliseconds(250));
    }
    // The building's footprint on screen from the field's cells the log states, with `above` cells over it, where
    // roofs, smoke and signs stand.
    static ScreenPixels::sArea Footprint(const PlayerEyes::cField& field, const sPlaced& placed, int above = 0)
    {
        const sPoint first = field.CellCentre(placed.x, placed.y - above);
        const sPoint next = field.CellCentre(placed.x + 1, placed.y - above + 1);
        const sPoint last = field.CellCentre(placed.x + placed.width - 1, placed.y + placed.height - 1);
        const double halfX = (next.x - first.x) / 2.0, halfY = (next.y - first.y) / 2.0;
        return {first.x - halfX, first.y - halfY, last.x + halfX, last.y + halfY};
    }
    double WarningShare(const PlayerEyes::cField& field, const sPlaced& placed) const
    {
        return ShareIn(image, Footprint(field, placed, 1),
                       [](uint32_t rgb) { return ScreenPixels::Is(rgb, kWarningSign); });
    }
    // Whether the building's footprint in `image` shows it: not black, not flat, not bare snow.
    bool ShowsBuilding(const PlayerEyes::cField& field, const sPlaced& placed) const
    {
        const ScreenPixels::sArea area = Footprint(field, placed);
        const ScreenPixels::sAreaLook look = ScreenPixels::LookOf(image, area);
        return look.brightness > ScreenPixels::kPictureBrightness && look.colours >= kBuildingColours &&
               ShareIn(image, area, IsDrawn) > kBuildingDrawn;
    }
    // Every building stands where the settings put it and a frame without the goals window shows each one there: no
    // black, flat or bare area. The frames are looked at until one shows them all (the goals window fades out over
    // several); the checks then name what the last one lacked.
    void ExpectEveryBuildingShows(TitledWindow& window, const PlayerEyes::cField& field)
    {
        for (const sPlaced& placed : kShowcase)
            EXPECT_TRUE(WaitForLog("Building " + Quoted(placed.type) + " stands at ")) << placed.type << "\n" << Log();
        WaitForScreen(window, [&] {
            return !ScreenPixels::ShowsGoalsWindow(image) &&
                   std::all_of(std::begin(kShowcase), std::end(kShowcase),
                               [&](const sPlaced& placed) { return ShowsBuilding(field, placed); });
        });
        for (const sPlaced& placed : kShowcase)
        {
            SCOPED_TRACE(placed.type);
            const ScreenPixels::sArea area = Footprint(field, placed);
            const ScreenPixels::sAreaLook look = ScreenPixels::LookOf(image, area);
            EXPECT_GT(look.brightness, ScreenPixels::kPictureBrightness) << "black";
            EXPECT_GE(look.colours, kBuildingColours) << "flat";
            EXPECT_GT(ShareIn(image, area, IsDrawn), kBuildingDrawn) << "bare snow";
        }
    }

    cWindowImage image;
};

// Every building type stands on the first location at one upgrade level and the window shows each one in its
// footprint; once play begins, the breakdown the settings order shows its warning sign on the building that broke,
// a click on it starts the repair the workers finish, and the sign goes.
TEST_P(BuildingLooksScreenTest, EveryBuildingShowsOnItsFootprintBreaksDownAndIsRepaired)
{
    ChildProcess game(OptionsOpening("location1"));
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kGameTitle, &game);
    ASSERT_EQ(LevelSteps::ComeToTheField(window, LogPath(), "location1", kLooksStepSeconds), "") << Log();
    const std::optional<PlayerEyes::cField> field = PlayerEyes::cField::FromLog(Log());
    ASSERT_TRUE(field) << "the field is stated in the log\n" << Log();
    const bool fieldAlone =
        WaitForScreen(window, [&] { return !ScreenPixels::ShowsGoalsWindow(image); });
    Keep("standing");
    ASSERT_TRUE(fieldAlone) << "waited for the goals window to fade";
    ASSERT_NO_FATAL_FAILURE(ExpectEveryBuildingShows(window, *field));

    ASSERT_EQ(LevelSteps::ReleaseTheLevel(window, LogPath(), kLooksStepSeconds), "") << Log();
    const sPlaced& breaks = *std::find_if(std::begin(kShowcase), std::end(kShowcase), [](const sPlaced& placed) {
        return std::string(placed.type) == kBrokenBuilding;
    });
    const std::string broke = "Building " + Quoted(kBrokenBuilding) + " at ";
    const std::string repairStarts = Quoted(kBrokenBuilding) + " has its workers and starts its work";
    ASSERT_TRUE(WaitForLog(broke + "(")) << Log();
    const std::optional<sPoint> broken = PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), broke), broke);
    ASSERT_TRUE(broken) << Log();
    const bool warns = WaitForScreen(window, [&] { return WarningShare(*field, breaks) > 0.01; });
    Keep("broken");
    EXPECT_TRUE(warns) << "waited for the warning sign: " << WarningShare(*field, breaks);
    const bool repairing = ButtonClicks::ClickUntil(window, *broken, [&] {
        return Log().find(repairStarts) != std::string::npos;
    }, kLooksStepSeconds);
    window.CaptureNewFrame(image);
    Keep("repairing");
    ASSERT_TRUE(repairing) << "clicked the broken building; waited for its repair to start\n" << Log();
    ASSERT_TRUE(ButtonClicks::WaitForPlay(window, LogPath(), "Building " + Quoted(kBrokenBuilding) + " is repaired",
                                          kRepairSeconds)) << Log();
    const bool mended = WaitForScreen(window, [&] { return WarningShare(*field, breaks) == 0.0; });
    Keep("repaired");
    EXPECT_TRUE(mended) << "waited for the warning sign to go: " << WarningShare(*field, breaks);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryBuildingShows(window, *field));
}

INSTANTIATE_TEST_SUITE_P(UpgradeLevels, BuildingLooksScreenTest, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
