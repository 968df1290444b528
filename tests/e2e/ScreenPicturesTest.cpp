#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/e2e/MapOpening.h"
#include "tests/e2e/ScreenPixels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ScreenPixels::AreaAround;
using ScreenPixels::PictureFault;

// An area of a screen where a picture belongs, in the logical screen (1024 by 768, y up): its centre and half size.
struct sPictureArea
{
    const char* what;
    double x, y, halfWidth, halfHeight;
    // The least mean brightness (0 to 255) of the picture: snow stands out from the sea around it. A missing
    // texture leaves the one drawn before bound, so only the picture's own look tells it from its neighbour's.
    double brightness = 0.0;
};

// The main menu's backdrop left of the buttons and under the greeting (sky, mountains, slopes), and the player
// standing on the snow right of the buttons.
const std::vector<sPictureArea> kMainMenuPictures = {
    {"the backdrop's sky and mountains", 150, 560, 120, 150},
    {"the backdrop's slopes", 150, 280, 120, 80},
    {"the player's figure", 840, 330, 50, 90},
};

// The level map's sea of hills away from the islands and the global panel's strips, and each island.
const std::vector<sPictureArea> kMapPictures = {
    {"the map's hills", 600, 200, 60, 60},
    {"the first island", 380, 370, 80, 60, 150.0},
    {"the second island", 830, 520, 60, 40, 150.0},
};

// The map's four character places down its left side, empty for a new player: each a framed page in the panels'
// textured dark blue.
const std::vector<sPictureArea> kMapSlots = {
    {"the first character place", 60, 600, 40, 40},
    {"the second character place", 60, 505, 40, 40},
    {"the third character place", 60, 410, 40, 40},
    {"the fourth character place", 60, 315, 40, 40},
};

// The first dialog's speaker, grandpa: his portrait left on his panel, and the panel's page above his line.
const std::vector<sPictureArea> kDialogPictures = {
    {"grandpa's portrait", 157, 190, 42, 42},
};
constexpr ScreenPixels::sArea kDialogPage = AreaAround(780, 228, 220, 22);

// The field of a level once it plays: the ground between the global panel's strip and the game panel.
const std::vector<sPictureArea> kFieldPictures = {
    {"the field's left half", 300, 420, 180, 120},
    {"the field's right half", 724, 420, 180, 120},
};

// A screen the game's window opens on, and the size the window takes there (the logical screen's shape, most of a
// large screen; a small one keeps the windowed fit of 1024 x 768, three quarters of the screen's height).
struct sScreenWindow
{
    int width, height;
    int windowWidth, windowHeight;
};

const sScreenWindow kScreens[] = {{1280, 720, 720, 540}, {1920, 1080, 1224, 918}};

std::string SizeName(const sScreenWindow& screen)
{
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

void PrintTo(const sScreenWindow& screen, std::ostream* out)
{
    *out << SizeName(screen);
}

std::string ScreenCaseName(const ::testing::TestParamInfo<sScreenWindow>& info)
{
    // Appended, not "s" + ...: GCC's string-overflow warning misreads the sum.
    std::string name = "s";
    return name.append(SizeName(info.param));
}

// The faults of the screen's picture areas, one a line; empty when each holds a picture.
std::string Faults(const cWindowImage& image, const std::vector<sPictureArea>& areas)
{
    std::string faults;
    for (const sPictureArea& area : areas)
    {
        const ScreenPixels::sArea where = AreaAround(area.x, area.y, area.halfWidth, area.halfHeight);
        const std::string fault = PictureFault(image, where, area.what);
        if (!fault.empty())
            faults += fault + "\n";
        else if (const double brightness = ScreenPixels::LookOf(image, where).brightness; brightness < area.brightness)
            faults += std::string(area.what) + ": too dark for it, brightness " + std::to_string(brightness) + "\n";
    }
    return faults;
}

// The main menu and the level map as a player sees them: every place that holds a picture shows one (not the flat
// colour of a quad whose texture is missing, not black). Each screen is looked at until its pictures show (the
// fades), then kept as a screenshot under FM_SCREENSHOT_DIR.
class ScreenPicturesBase : public MapGameTest
{
protected:
    void StartOn(const sScreenWindow& screen)
    {
        this->screen = screen;
        display.SetScreenSize(screen.width, screen.height);
        MapGameTest::SetUp();
    }
    void StartGame(const std::string& hook, const std::string& clock = {})
    {
        ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
        options.environment.push_back(hook);
        if (!clock.empty())
            options.environment.push_back(clock);
        game.emplace(options);
        ASSERT_TRUE(game->Started());
        window.emplace(display.Display(), kGameTitle, &*game);
        ASSERT_TRUE(window->Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    }
    std::string Named(const std::string& name) const { return name + "_" + SizeName(screen); }
    // Empty once a frame begun after the call shows the screen's pictures; else the faults of the last one.
    std::string WaitForPictures(const std::vector<sPictureArea>& areas, const std::string& name)
    {
        std::string faults = "no frame after the screen's line";
        window->WaitForFrame(image, MapOpening::kStepSeconds, [&] {
            faults = Faults(image, areas);
            return faults.empty();
        }, std::chrono::milliseconds(250));
        ScreenPixels::KeepScreenshot(image, Named(name));
        return faults;
    }
    // The window's size in the last screenshot is the size the game chose for the screen.
    void ExpectTheWindowFitsTheScreen() const
    {
        EXPECT_EQ(image.width, screen.windowWidth) << SizeName(screen);
        EXPECT_EQ(image.height, screen.windowHeight) << SizeName(screen);
    }

    sScreenWindow screen{};
    cWindowImage image;
};

class ScreenPicturesTest : public ScreenPicturesBase, public ::testing::WithParamInterface<sScreenWindow>
{
protected:
    void SetUp() override { StartOn(GetParam()); }
};

TEST_P(ScreenPicturesTest, TheMainMenuAndTheMapShowTheirPictures)
{
    ASSERT_NO_FATAL_FAILURE(StartGame("FROSTMARROWBAY_PLAYER=1"));
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kGameStartSeconds)) << Log();
    EXPECT_EQ(WaitForPictures(kMainMenuPictures, "pictures_main_menu"), "");
    ExpectTheWindowFitsTheScreen();

    const std::string opened = MapOpening::OpenMap(*window, LogPath());
    ASSERT_EQ(opened, "") << Log();
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", MapOpening::kStepSeconds)) << Log();
    const std::optional<PlayerEyes::sPoint> first = PlayerEyes::LocationOf(Log(), "location1");
    ASSERT_TRUE(first) << "the map never said where its first location is\n" << Log();
    std::vector<sPictureArea> pictures = kMapPictures;
    // The location's button, where the map says it stands.
    pictures.push_back({"the first location's button", first->x * 1024.0, 768.0 - first->y * 768.0, 18, 18});
    EXPECT_EQ(WaitForPictures(pictures, "pictures_map"), "");
    std::string slots;
    for (const sPictureArea& slot : kMapSlots)
        slots += ScreenPixels::PanelPageFault(image, AreaAround(slot.x, slot.y, slot.halfWidth, slot.halfHeight),
                                              slot.what);
    EXPECT_EQ(slots, "");
}

// The first dialog as the preview hook shows it: grandpa's portrait, and his panel's framed page in the panels'
// textured dark blue, not a flat fill.
TEST_P(ScreenPicturesTest, ADialogShowsItsPortraitOnATexturedPage)
{
    ASSERT_NO_FATAL_FAILURE(StartGame("FROSTMARROWBAY_PREVIEW_PANEL=show_dialog:intro"));
    ASSERT_TRUE(WaitForFileText(LogPath(), "\"intro\" shows on its own", kGameStartSeconds)) << Log();
    EXPECT_EQ(WaitForPictures(kDialogPictures, "pictures_dialog"), "");
    // The panel fades in with the portrait: its page is looked at until it shows.
    std::string page = "no frame after the dialog's line";
    window->WaitForFrame(image, MapOpening::kStepSeconds, [&] {
        page = ScreenPixels::PanelPageFault(image, kDialogPage, "grandpa's panel");
        return page.empty();
    }, std::chrono::milliseconds(250));
    EXPECT_EQ(page, "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPicturesTest, ::testing::ValuesIn(kScreens), ScreenCaseName);

// The hand-over from the loading screen: once the game has logged the main menu or the first dialog as shown, no
// frame it draws until that screen is on screen holds the loading screen's title, caption or bar. The frame on
// screen when the line is read may be one drawn before it: a loaded machine draws the last frame of the fade late.
class LoadingHandOverTest : public ScreenPicturesBase, public ::testing::WithParamInterface<sScreenWindow>
{
protected:
    void SetUp() override { StartOn(GetParam()); }
    // Empty when every frame begun from now until `shown` holds for one holds nothing of the loading screen; else
    // the first leftover seen (kept as "<name>_leftover"), or what never showed.
    std::string LeftoversUntil(const std::function<bool()>& shown, const std::string& name)
    {
        std::string leftover;
        const bool showed = window->WaitForFrame(image, MapOpening::kStepSeconds, [&] {
            if (leftover.empty() && !(leftover = ScreenPixels::LoadingScreenFault(image)).empty())
                ScreenPixels::KeepScreenshot(image, Named(name + "_leftover"));
            return shown();
        }, std::chrono::milliseconds(50));
        ScreenPixels::KeepScreenshot(image, Named(name));
        return showed ? leftover : name + " never showed\n" + leftover;
    }
};

TEST_P(LoadingHandOverTest, TheMainMenuShowsWithNothingOfTheLoadingScreenLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartGame("FROSTMARROWBAY_PLAYER=1"));
    ASSERT_TRUE(WaitForFileText(LogPath(), "The main menu shows", kGameStartSeconds)) << Log();
    EXPECT_EQ(LeftoversUntil([&] { return MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kUncoveredButtonRows; },
                             "handover_main_menu"),
              "");
}

TEST_P(LoadingHandOverTest, TheFirstDialogShowsWithNothingOfTheLoadingScreenLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartGame("FROSTMARROWBAY_PREVIEW_PANEL=show_dialog:intro"));
    ASSERT_TRUE(WaitForFileText(LogPath(), "\"intro\" shows on its own", kGameStartSeconds)) << Log();
    EXPECT_EQ(LeftoversUntil([&] { return ScreenPixels::PanelPageFault(image, kDialogPage, "").empty(); },
                             "handover_dialog"),
              "");
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingHandOverTest, ::testing::ValuesIn(kScreens), ScreenCaseName);

// An island's first location as the level hook opens it, and where a new hotel goes there: the cell under the
// pointer (the hotel's lower-right cell) on open snow near the road, from the field's top-left corner.
struct sIslandLevel
{
    const char* location;
    int cellX, cellY;
};

void PrintTo(const sIslandLevel& level, std::ostream* out)
{
    *out << level.location;
}

const sIslandLevel kIslandLevels[] = {
    {"location1", 12, 5}, {"location7", 17, 10}, {"location16", 16, 5}, {"location26", 5, 7}};

// The game's time runs this many times as fast as the clock, so the workers reach a new site in a few seconds.
constexpr const char* kIslandClockScale = "FROSTMARROWBAY_CLOCK_SCALE=5";
// A construction: the work cars drive to the site and the work starts, seconds of the game's time
// (ButtonClicks::WaitForGameTime).
constexpr double kSiteSeconds = 180.0;

// What a level at work shows: the dark face (0.1 0.17 0.32) of a shop's count badge on its roof, the construction
// site's scaffold (0.71 0.54 0.31), and the working animations of the shop (its smoke, its sign's glint) moving.
constexpr ScreenPixels::sRgb kBadgeFace = {26, 43, 82};
constexpr ScreenPixels::sRgb kSiteScaffold = {181, 138, 79};
constexpr double kLeastBadgeFace = 0.15;
constexpr double kLeastScaffold = 0.01;
constexpr double kLeastMoving = 0.002;

// A window area around a point the log gave (window fractions), offset and sized in logical units (y up).
ScreenPixels::sArea AreaAt(const PlayerEyes::sPoint& at, double dx, double dy, double halfWidth, double halfHeight)
{
    const double x = at.x * 1024.0 + dx, y = (1.0 - at.y) * 768.0 + dy;
    return AreaAround(x, y, halfWidth, halfHeight);
}

// Where the level says the first building of the type's family ("income_button_") stands.
std::optional<PlayerEyes::sPoint> BuildingOf(const std::string& log, const std::string& family)
{
    const size_t at = log.find("Building \"" + family);
    if (at == std::string::npos)
        return std::nullopt;
    return PlayerEyes::PointAfter(log.substr(at, log.find('\n', at) - at), " stands at ");
}

// The first hotel type the construction pages offer.
std::string FirstHotelOffered(const std::string& log)
{
    const std::string marker = "offers \"hotel_button_";
    const size_t at = log.find(marker);
    if (at == std::string::npos)
        return {};
    const size_t begin = at + std::string("offers \"").size();
    return log.substr(begin, log.find('"', begin) - begin);
}

// A level of each island opened with the level hook: its goals window on the panels' textured page, then, once
// "start" releases it and the location's note (an island's first location greets the player) is closed, in whichever
// order the game shows them, the level at work: running, its field in pictures, the shop's count on its roof, a new
// hotel's construction site, and the shop's smoke and glint moving.
class IslandLevelPicturesTest : public ScreenPicturesBase,
                                public ::testing::WithParamInterface<std::tuple<sScreenWindow, sIslandLevel>>
{
protected:
    void SetUp() override { StartOn(std::get<0>(GetParam())); }

    // Empty once the level shows its work; else what the last screenshot lacked.
    std::string WorkingFaults(const cWindowImage& previous, const PlayerEyes::sPoint& shop,
                              const PlayerEyes::sPoint& site) const
    {
        std::string faults = Faults(image, kFieldPictures);
        if (!LevelSteps::LevelRuns(Log(), std::get<1>(GetParam()).location))
            faults += "the level is held\n";
        // The badge stands on the shop's roof, left of its middle (its first looks).
        if (const double face = ScreenPixels::AreaShare(image, AreaAt(shop, -8, 15, 12, 12), kBadgeFace);
            face < kLeastBadgeFace)
            faults += "the shop's count badge: its face on " + std::to_string(face) + " of its place\n";
        if (const double scaffold = ScreenPixels::AreaShare(image, AreaAt(site, -20, 20, 60, 60), kSiteScaffold);
            scaffold < kLeastScaffold)
            faults += "the construction site: its scaffold on " + std::to_string(scaffold) + " of it\n";
        // The shop's sign, roof and chimney, clear of the walkers on the road.
        if (const double moving = ScreenPixels::ChangedShare(previous, image, AreaAt(shop, -8, 26, 36, 30));
            moving < kLeastMoving)
            faults += "the shop's working animations: " + std::to_string(moving) + " of its roof moved\n";
        return faults;
    }
};

TEST_P(IslandLevelPicturesTest, TheLevelShowsItsGoalsAndThenItsBuildingsAtWork)
{
    const sIslandLevel level = std::get<1>(GetParam());
    const std::string location = level.location;
    ASSERT_NO_FATAL_FAILURE(StartGame("FROSTMARROWBAY_OPEN_LEVEL=" + location, kIslandClockScale));
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level \"" + location + "\" shows", kGameStartSeconds)) << Log();
    const bool goals = window->WaitForFrame(image, MapOpening::kStepSeconds, [&] {
        return ScreenPixels::ShowsGoalsWindow(image);
    }, std::chrono::milliseconds(250));
    ScreenPixels::KeepScreenshot(image, Named("pictures_" + location + "_goals"));
    ASSERT_TRUE(goals) << ScreenPixels::PanelPageFault(image, ScreenPixels::kGoalsPage, "the goals window's page");
    ASSERT_EQ(LevelSteps::CloseGoalsWindow(*window, LogPath(), MapOpening::kStepSeconds), "") << Log();
    const std::string playing = LevelSteps::BeginPlay(*window, LogPath(), location, MapOpening::kStepSeconds * 2);
    if (!playing.empty() && window->Capture(image))
        ScreenPixels::KeepScreenshot(image, Named("pictures_" + location + "_held"));
    ASSERT_EQ(playing, "") << Log();
    const std::optional<PlayerEyes::sPoint> shop = BuildingOf(Log(), "income_button_");
    ASSERT_TRUE(shop) << "the level never said where its shop stands\n" << Log();
    const bool hotels = BuildingOf(Log(), "hotel_button_").has_value();

    // A new hotel from the first construction page onto the snow: its site shows once the workers have come.
    const std::optional<PlayerEyes::cField> field = PlayerEyes::cField::FromLog(Log());
    const std::string hotel = FirstHotelOffered(Log());
    ASSERT_TRUE(field && !hotel.empty()) << "the level stated its field and its hotels\n" << Log();
    const PlayerEyes::sPoint site = field->CellCentre(level.cellX, level.cellY);
    ASSERT_EQ(LevelSteps::PlaceBuilding(*window, LogPath(), hotel, {site}, MapOpening::kStepSeconds), "") << Log();
    ASSERT_TRUE(ButtonClicks::WaitForPlay(*window, LogPath(), "\"" + hotel + "\" has its workers and starts its work",
                                          kSiteSeconds)) << Log();

    // The hotels standing from the start took the tourists the resort draws as the level started.
    if (hotels)
    {
        EXPECT_NE(Log().find(" tourists arrive: the resort has "), std::string::npos) << Log();
    }
    // Each frame is compared with the one judged before it, both drawn after the work started.
    std::string faults = "no frame after the work started";
    cWindowImage previous;
    window->WaitForFrame(image, MapOpening::kStepSeconds, [&] {
        faults = previous.pixels.empty() ? "no frame before to compare with\n" : WorkingFaults(previous, *shop, site);
        previous = image;
        return faults.empty();
    }, std::chrono::milliseconds(250));
    ScreenPixels::KeepScreenshot(image, Named("pictures_" + location));
    EXPECT_EQ(faults, "");
}

// The first location of each of the four islands.
INSTANTIATE_TEST_SUITE_P(Islands, IslandLevelPicturesTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kIslandLevels)),
                         [](const ::testing::TestParamInfo<std::tuple<sScreenWindow, sIslandLevel>>& info) {
                             return std::string(std::get<1>(info.param).location) + "_" +
                                    SizeName(std::get<0>(info.param));
                         });

} // namespace
