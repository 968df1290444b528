#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/e2e/MainMenuSteps.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace {

using PlayerEyes::sPoint;
using ScreenPixels::Share;
using ScreenPixels::sRgb;

constexpr double kLevelStepSeconds = 30.0;
// The workers' drive to a site and the construction: the game's time (ButtonClicks::WaitForGameTime).
constexpr double kLevelWorkSeconds = 180.0;

// Colours only one thing on screen has: the panel's dark strip and the "start" sign (LevelSteps).
constexpr sRgb kLevelStrip = {26, 43, 82};
constexpr sRgb kLevelStartSign = LevelSteps::kStartSignColour;
// The heliport's yellow ring (0.95 0.8 0.25) and the flight dialog's frame (0.75 0.85 1).
constexpr sRgb kHeliportRing = {242, 204, 64};
constexpr sRgb kDialogFrame = {191, 217, 255};
// The balloon's flight lasts 6 s of level time, counted in the game's time (ButtonClicks::WaitForGameTime).
constexpr double kFlightSeconds = 90.0;
// The construction site's scaffold and the finished hotel's walls.
constexpr sRgb kScaffold = {181, 138, 79};
constexpr sRgb kHotelWalls = {232, 214, 176};
// The band of the screen (fractions of its height from the top) the hotel placed below stands in.
constexpr double kHotelTop = 0.6;
constexpr double kHotelBottom = 0.8;

// Where the first location's ground shows a picture (the logical screen, y up: centre and half size), clear of the
// panel, the goals, the start sign, the road and the buildings standing from the start: a flat colour (a texture
// that is missing) or black (a scene that never showed) there is a fault.
struct sGroundArea
{
    const char* what;
    double x, y, halfWidth, halfHeight;
};
const sGroundArea kGroundPictures[] = {
    {"the snow meadow", 252, 460, 60, 40},
    {"the groomed slope", 760, 560, 100, 30},
    {"the rocks", 92, 620, 50, 50},
    {"the lake", 832, 260, 70, 50},
};

// The faults of the ground's pictures, one a line; empty when each shows a picture.
std::string GroundFaults(const cWindowImage& image)
{
    std::string faults;
    for (const sGroundArea& area : kGroundPictures)
    {
        const std::string fault = ScreenPixels::PictureFault(
            image, ScreenPixels::AreaAround(area.x, area.y, area.halfWidth, area.halfHeight), area.what);
        if (!fault.empty())
            faults += fault + "\n";
    }
    return faults;
}

// The screens and buttons the level's steps click, as their log lines name them: the in-game menu's "Main menu",
// the construction page's small hotel, the context page with the heliport's balloon button, the flight dialog's
// "close". The heliport stands where the field says; the hotel goes on a meadow cell left of the start sign, the
// field's cell (6, 11), whose 2 by 2 footprint is free land.
const char* const kInGameMenu = "in_game_options";
const char* const kToMainMenu = "window_options/to_main_menu";
const char* const kHotelOffer = "offers \"hotel_button_0\" at ";
const char* const kHeliport = "Building \"heliport\" stands at ";
const char* const kContextPage = "page_6";
const char* const kBalloonButton = "special/cb_balloon";
const char* const kFlightDialog = "location1_flight";
const char* const kDialogClose = "back/close";
constexpr int kMeadowX = 6, kMeadowY = 11;

// The game opens the first location through the level hook, plays it from its "start" sign, and leaves it through
// the in-game menu's "Main menu" and the question box.
class LevelScreenTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }
    bool WaitForLog(const std::string& text, double seconds = kLevelStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    // Frames begun after the call until the condition holds for one of them, or the time is up; the last one stays
    // in `image`.
    bool WaitForScreen(TitledWindow& window, const std::function<bool()>& shows, double seconds = kLevelStepSeconds)
    {
        return window.WaitForFrame(image, seconds, shows, std::chrono::milliseconds(250));
    }
    // Keeps a frame begun after the step that came before, as the step left the window.
    void KeepNewFrame(TitledWindow& window, const std::string& name)
    {
        window.CaptureNewFrame(image);
        KeepScreenshot(name);
    }
    // Clicks the screen's button (once the screen has shown it more than `shownBefore` times) until the log has
    // `line`; what was waited for in vain, or empty.
    std::string ClickFor(TitledWindow& window, const char* screen, const char* button, const std::string& line,
                         size_t shownBefore = 0)
    {
        return ButtonClicks::ClickButton(window, LogPath(), screen, button,
                                         [&] { return Log().find(line) != std::string::npos; }, kLevelStepSeconds,
                                         shownBefore);
    }
    // Where the last line with the marker says a thing stands.
    std::optional<sPoint> PointInLog(const std::string& marker) const
    {
        return PlayerEyes::PointAfter(PlayerEyes::LastLine(Log(), marker), marker);
    }
    void KeepScreenshot(const std::string& name) const { ScreenPixels::KeepScreenshot(image, name); }
    // The level opens with its goals window (the panel's dark colour over the middle of the screen); its button
    // closes it.
    void CloseGoalsWindow(TitledWindow& window)
    {
        const bool goalsShown = WaitForScreen(window, [&] { return ScreenPixels::ShowsGoalsWindow(image); });
        KeepScreenshot("level_goals");
        ASSERT_TRUE(goalsShown) << "waited for the goals window";
        const std::string closed = LevelSteps::CloseGoalsWindow(window, LogPath(), kLevelStepSeconds);
        ASSERT_TRUE(closed.empty()) << closed << "\n" << Log();
    }

    // The level is built and shown, its script loads it and initialises it from its settings file, and the panel
    // takes the numbers; the meadow with its slope in the upper right over the panel's strip stays frozen behind the
    // "start" sign until it is clicked.
    void OpenAndStartTheLevel(TitledWindow& window)
    {
        ASSERT_TRUE(WaitForLog("The level \"location1\" shows", kGameStartSeconds)) << Log();
        EXPECT_TRUE(WaitForLog("location1: the level is loading")) << Log();
        EXPECT_TRUE(WaitForLog("location1: start 1 initialised")) << Log();
        // The money is the settings' 1000 plus what the player's research adds.
        EXPECT_TRUE(WaitForLog("money, 5 workers and 40 materials")) << Log();
        // The goals window shows what levels_desc gives the location: 33, 50, 66 and 100 research points for a pass,
        // bronze, silver and gold.
        EXPECT_TRUE(WaitForLog("The goals window shows research points 33 / 50 / 66 / 100")) << Log();
        EXPECT_TRUE(WaitForLog("The random generator starts from the seed")) << "a run can be replayed\n" << Log();
        ASSERT_NO_FATAL_FAILURE(CloseGoalsWindow(window));
        const bool shown = WaitForScreen(window, [&] {
            return Share(image, 0.81, 0.825, kLevelStrip) > 0.5 && GroundFaults(image).empty() &&
                   Share(image, 0.46, 0.5, kLevelStartSign) > 0.05;
        });
        KeepScreenshot("level_location1");
        ASSERT_TRUE(shown) << "waited for the level's pixels: strip " << Share(image, 0.81, 0.825, kLevelStrip)
                           << ", start sign " << Share(image, 0.46, 0.5, kLevelStartSign) << "\n"
                           << GroundFaults(image);
        ASSERT_EQ(LevelSteps::ReleaseTheLevel(window, LogPath(), kLevelStepSeconds), "") << Log();
        KeepNewFrame(window, "level_started");
        ASSERT_TRUE(WaitForLog("The level \"location1\": play begins")) << Log();
    }

    // The hotel's button starts the placement, a press on the meadow places it; each try waits for the log line
    // that proves the placement, since a press during a slow frame may reach the game before the page is up. The
    // work cars bring the workers, the construction starts on its site and its bar runs to the end; then the hotel
    // stands where the site was.
    void PlaceAHotelAndWatchItsConstruction(TitledWindow& window)
    {
        const std::optional<sPoint> hotel = PointInLog(kHotelOffer);
        const std::optional<PlayerEyes::cField> field = PlayerEyes::cField::FromLog(Log());
        ASSERT_TRUE(hotel && field) << "the panel's hotel and the field are stated in the log\n" << Log();
        const sPoint meadow = field->CellCentre(kMeadowX, kMeadowY);
        const std::string chose = "The player chose \"hotel_button_0\" to place";
        const bool placed = WaitUntil(kLevelStepSeconds, [&] {
            const size_t chosen = PlayerEyes::Count(Log(), chose);
            return ButtonClicks::ClickUntil(window, *hotel, [&] { return PlayerEyes::Count(Log(), chose) > chosen; },
                                            kLevelStepSeconds) &&
                   ButtonClicks::ClickAndWait(window, meadow, [&] {
                       return Log().find("the player placed \"hotel_button_0\" at cell 245") != std::string::npos;
                   });
        });
        KeepNewFrame(window, "level_placed");
        ASSERT_TRUE(placed) << "waited for the hotel's placement\n" << Log();
        EXPECT_TRUE(WaitForLog("location1: building")) << "the script heard OnBuild\n" << Log();
        const std::string works = "\"hotel_button_0\" has its workers and starts its work";
        EXPECT_TRUE(ButtonClicks::WaitForPlay(window, LogPath(), works, kLevelWorkSeconds)) << Log();
        EXPECT_TRUE(WaitForScreen(window, [&] { return Share(image, kHotelTop, kHotelBottom, kScaffold) > 0.002; }))
            << "waited for the construction site";
        KeepScreenshot("level_building");
        EXPECT_TRUE(ButtonClicks::WaitForPlay(window, LogPath(), " complete", kLevelWorkSeconds))
            << "the script heard OnBuildComplete\n" << Log();
        const bool built = WaitForScreen(window, [&] {
            return Share(image, kHotelTop, kHotelBottom, kHotelWalls) > 0.02 &&
                   Share(image, kHotelTop, kHotelBottom, kScaffold) < 0.001;
        });
        KeepScreenshot("level_built");
        EXPECT_TRUE(built) << "waited for the hotel: walls " << Share(image, kHotelTop, kHotelBottom, kHotelWalls)
                           << ", scaffold " << Share(image, kHotelTop, kHotelBottom, kScaffold);
    }

    // A balloon flight from the heliport the level script placed: its context menu offers the script's button, and
    // the first flight ends with the script's dialog, which pauses the level until the player closes it. (The
    // level's goals and its results are played through in CampaignPlayTest.)
    void FlyTheHeliportsBalloon(TitledWindow& window)
    {
        ASSERT_TRUE(WaitForScreen(window, [&] { return Share(image, 0.45, 0.55, kHeliportRing) > 0.001; }))
            << "waited for the heliport";
        const std::optional<sPoint> heliport = PointInLog(kHeliport);
        ASSERT_TRUE(heliport) << "the field never said where the heliport stands\n" << Log();
        const size_t pages = ButtonClicks::ButtonShown(LogPath(), kContextPage, kBalloonButton);
        ASSERT_TRUE(ButtonClicks::ClickUntil(window, *heliport, [&] {
            return ButtonClicks::ButtonShown(LogPath(), kContextPage, kBalloonButton) > pages;
        }, kLevelStepSeconds)) << "waited for the heliport's page\n" << Log();
        const std::string started = ClickFor(window, kContextPage, kBalloonButton, "a balloon flight starts", pages);
        KeepNewFrame(window, "heliport_flight");
        ASSERT_EQ(started, "") << "waited for the flight to start\n" << Log();
        ASSERT_TRUE(ButtonClicks::WaitForGameTime(window, kFlightSeconds, [&] {
            return Log().find("balloon flight 1 has landed") != std::string::npos;
        })) << Log();
        const bool dialogShown = WaitForScreen(window, [&] { return Share(image, 0.3, 0.5, kDialogFrame) > 0.005; });
        KeepScreenshot("heliport_dialog");
        ASSERT_TRUE(dialogShown) << "waited for the flight dialog";
        ASSERT_EQ(ClickFor(window, kFlightDialog, kDialogClose, "the flight dialog is closed"), "")
            << "waited for the dialog to close\n" << Log();
    }

    // The menu button opens the in-game menu, "Main menu" asks, "yes" leaves; back at the main menu, the level has
    // gone once it closed.
    void LeaveForTheMainMenu(TitledWindow& window)
    {
        const size_t menus = ButtonClicks::ButtonShown(LogPath(), kInGameMenu, kToMainMenu);
        const std::string menuShown = ButtonClicks::ClickButton(window, LogPath(), LevelSteps::kGamePanel,
                                                                LevelSteps::kMenuButton, [&] {
            return ButtonClicks::ButtonShown(LogPath(), kInGameMenu, kToMainMenu) > menus;
        }, kLevelStepSeconds);
        KeepNewFrame(window, "level_menu");
        ASSERT_EQ(menuShown, "") << "waited for the in-game menu\n" << Log();
        const size_t asked =
            ButtonClicks::ButtonShown(LogPath(), MainMenuSteps::kQuestionBox, MainMenuSteps::kYesButton);
        ASSERT_EQ(ButtonClicks::ClickButton(window, LogPath(), kInGameMenu, kToMainMenu, [&] {
            return ButtonClicks::ButtonShown(LogPath(), MainMenuSteps::kQuestionBox, MainMenuSteps::kYesButton) >
                   asked;
        }, kLevelStepSeconds), "") << "waited for the question box\n" << Log();
        ASSERT_EQ(ClickFor(window, MainMenuSteps::kQuestionBox, MainMenuSteps::kYesButton, "The main menu shows again",
                           asked),
                  "")
            << "waited for the main menu after \"yes\"\n" << Log();
        EXPECT_TRUE(WaitForLog("The main menu shows again")) << Log();
        EXPECT_TRUE(WaitForLog("The level \"location1\" is gone")) << Log();
        EXPECT_TRUE(WaitForScreen(window, [&] {
            return MainMenuPixels::ButtonRows(image) >= MainMenuPixels::kUncoveredButtonRows;
        })) << "waited for the main menu's buttons";
        KeepScreenshot("level_left");
    }

    cWindowImage image;
};

// One game plays the first location's steps in turn, each independent of a fresh start: the level opens, its
// script runs and "start" releases it; a hotel placed with the pointer is built; the heliport's balloon flight
// lands with the script's dialog; the in-game menu leads back to the main menu while the level goes.
TEST_F(LevelScreenTest, TheFirstLocationOpensBuildsFliesAndLeavesForTheMainMenu)
{
    ChildProcess game(OptionsOpening("location1"));
    ASSERT_TRUE(game.Started());
    TitledWindow window(display.Display(), kGameTitle, &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    ASSERT_NO_FATAL_FAILURE(OpenAndStartTheLevel(window));
    ASSERT_NO_FATAL_FAILURE(PlaceAHotelAndWatchItsConstruction(window));
    ASSERT_NO_FATAL_FAILURE(FlyTheHeliportsBalloon(window));
    ASSERT_NO_FATAL_FAILURE(LeaveForTheMainMenu(window));
    const std::string log = Log();
    EXPECT_EQ(log.find("that part of the level is left out"), std::string::npos) << log;
    EXPECT_EQ(log.find("load_xml(\"location1_settings\")"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error: Script"), std::string::npos) << log;
}

} // namespace
