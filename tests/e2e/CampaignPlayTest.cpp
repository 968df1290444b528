#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/MainMenuPixels.h"
#include "tests/e2e/MainMenuSteps.h"
#include "tests/e2e/MapOpening.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace {

using MapOpening::kGlobalPanel;
using PlayerEyes::sPoint;
using ScreenPixels::Share;
using ScreenPixels::sRgb;

constexpr const char* kCampaignPlayerName = "Skier";
// Its player file (each UTF-8 byte of the name in decimal).
constexpr const char* kCampaignPlayerFile = "83107105101114.profile";
// The game's time runs this many times as fast as the clock: the level's medal times are minutes long.
constexpr const char* kCampaignClockScale = "FROSTMARROWBAY_CLOCK_SCALE=5";
// One step of the way (a screen to open, a box to close), a few seconds on a machine loaded ten times over.
constexpr double kCampaignStepSeconds = 60.0;
// A placement, a construction or a repair: workers drive there and build for seconds of game time. Both bounds are
// the game's time (ButtonClicks::WaitForGameTime: ten frames a second), whatever a loaded machine makes of the clock.
constexpr double kCampaignWorkSeconds = 180.0;
// The level's goals within their ten minutes of game time: 1200 frames at the clock scale above.
constexpr double kGoalSeconds = 240.0;

// Colours only one thing on screen has: the results window's back and its gold medal (its star picture tinted
// 1 0.84 0.1).
constexpr sRgb kResultsBack = {247, 250, 255};
constexpr sRgb kGoldMedal = {255, 180, 0};
// The fade between two screens.
constexpr sRgb kBlack = {0, 0, 0};

// The results window's "OK" and the global panel's menu button over the map, as their screens' log lines name
// them; every point the player clicks comes from the game's log.
const char* const kResults = "level_complete";
const char* const kResultsOk = "window_results/ok";
const char* const kMapMenu = "menu";

// The first quest's greeting and notes, as the quest manager logs them when they show.
const char* const kTourDialog = "A quest shows \"quests/first_steps/";
const char* const kTourGreeting = "A quest shows \"quests/first_steps/welcome\"";
const char* const kNoteAtTheHotels = "A quest shows \"quests/first_steps/build\"";
const char* const kTourDone = "A quest shows \"quests/first_steps/done\"";

// Where the player tries to put a building, as offsets in cells from a cell: the first that fits takes it.
struct sCellOffset
{
    int x, y;
};
// The hotel's cell (the one under the pointer) on the open meadow between the road and the lake, from the
// field's top-left corner.
constexpr sCellOffset kHotelTries[] = {{6, 11}, {3, 11}, {12, 6}, {5, 5}, {20, 11}};
// The shop's cell beside the hotel's top-left cell, near enough for the hotel's guests.
constexpr sCellOffset kShopTries[] = {{0, -2}, {1, 2}, {3, 0}, {-1, 0}, {1, -1}};

// A new player plays the first location from the main menu as a player does, through the window: the name, the
// story, Play, the map, the location, a hotel and a shop built with the pointer where the panel and the field
// are, tourists and money coming in, a breakdown repaired, the goals met, the results with a medal, the map with
// the next location open, the quit button and its question. A second start with the same data folder finds the
// player's progress on the map.
class CampaignPlayTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }

    void StartGame()
    {
        ChildProcess::Options options = GameProcessOptions(display, root, "stderr.txt");
        options.environment.push_back(kCampaignClockScale);
        window.reset();
        game.emplace(options);
        ASSERT_TRUE(game->Started());
        window.emplace(display.Display(), kGameTitle, &*game);
        ASSERT_TRUE(window->Find(kGameStartSeconds)) << "waited for the game's window\n" << Log();
    }
    bool WaitForLog(const std::string& text, double seconds = kCampaignStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    // Waits for the text for at most kCampaignWorkSeconds of the game's time.
    bool WaitForPlay(const std::string& text)
    {
        return ButtonClicks::WaitForPlay(*window, LogPath(), text, kCampaignWorkSeconds);
    }
    // The sound manager logs each change of track: the last one is what plays now.
    std::string Music() const { return PlayerEyes::LastLine(Log(), "PlayMusic "); }
    // Waits for one more line with the text than `before` counted.
    bool WaitForMore(const std::string& text, size_t before, double seconds = kCampaignStepSeconds) const
    {
        return WaitUntil(seconds, [&] { return PlayerEyes::Count(Log(), text) > before; });
    }
    // Frames begun after the call until the condition holds for one of them, or the time is up; the last one stays
    // in `image`.
    bool WaitForScreen(const std::function<bool()>& shows, double seconds = kCampaignStepSeconds)
    {
        return window->WaitForFrame(image, seconds, shows, std::chrono::milliseconds(250));
    }
    // Clicks the point until `done` holds, answering a quest's question first: a click that reaches the game during
    // a slow frame may come before the button can take it.
    bool ClickUntil(const sPoint& point, const std::function<bool()>& done, double seconds = kCampaignStepSeconds)
    {
        return ButtonClicks::WaitForGameTime(*window, seconds, [&] {
            AnswerQuestions();
            return ButtonClicks::ClickAndWait(*window, point, done);
        });
    }
    // The screen's button, where its last log line says, clicked until `done` holds.
    bool ClickButton(const char* screen, const char* button, const std::function<bool()>& done)
    {
        const std::optional<sPoint> at =
            ButtonClicks::WaitForButton(LogPath(), screen, button, kCampaignStepSeconds);
        return at && ClickUntil(*at, done);
    }
    // A quest's question (the first quest greets a new player on the map and asks whether to show the way) takes
    // the map's input until it is answered: the player gives the answer `answer` ("not now", the last one, unless
    // the case says otherwise) where the log says it is.
    void AnswerQuestions()
    {
        const std::string log = Log();
        const size_t answered = PlayerEyes::Count(log, "is answered with");
        const std::string offer = "offers its answer " + std::to_string(answer) + " at ";
        if (PlayerEyes::Count(log, offer) <= answered)
            return;
        const std::optional<sPoint> at = PlayerEyes::PointAfter(PlayerEyes::LastLine(log, offer), offer);
        Keep("question");
        const bool done = at && ButtonClicks::ClickUntil(*window, *at, [&] {
            return PlayerEyes::Count(Log(), "is answered with") > answered;
        }, kCampaignStepSeconds);
        EXPECT_TRUE(done) << "waited for the quest's question to be answered\n" << log;
    }
    // Keeps a frame begun after the step that came before.
    void Keep(const std::string& name)
    {
        window->CaptureNewFrame(image);
        ScreenPixels::KeepScreenshot(image, shots + name);
    }

    // The map shows once the fade from the screen before has cleared and the main menu's buttons have gone (a
    // quest's question may stand where the column of the menu's buttons was: one row).
    void KeepTheMap(const std::string& name)
    {
        EXPECT_TRUE(WaitForScreen([&] {
            return Share(image, 0.2, 0.8, kBlack) < 0.2 && MainMenuPixels::ButtonRows(image) <= 1;
        })) << "waited for the map";
        ScreenPixels::KeepScreenshot(image, shots + name);
    }

    // Becomes the new player: the name typed, the story gone by.
    void BecomeNewPlayer()
    {
        ASSERT_TRUE(WaitForLog("The main menu shows", kGameStartSeconds)) << "waited for the main menu\n" << Log();
        const std::string profiles = (root.Path() / kGameProfileFolder / "profiles.data").string();
        ASSERT_TRUE(MainMenuSteps::EnterName(*window, LogPath(), kCampaignPlayerName,
                                              [&] { return std::filesystem::exists(profiles); }))
            << "waited for the player list the new name writes\n" << Log();
        Keep("story");
        ASSERT_TRUE(MainMenuSteps::LetTheStoryGoBy(*window)) << "waited for the menu after the story\n" << Log();
        Keep("menu");
    }

    // The map from the main menu: "Play" until the map states which locations it opens.
    std::string OpenMap(const std::string& screenshot)
    {
        const size_t before = PlayerEyes::Count(Log(), "The level map opens");
        const size_t ready = PlayerEyes::Count(Log(), "The level map is ready");
        EXPECT_TRUE(ClickButton(MainMenuSteps::kMainMenu, MapOpening::kPlayButton, [&] {
            return PlayerEyes::Count(Log(), "The level map opens") > before;
        })) << "waited for the map\n" << Log();
        EXPECT_TRUE(WaitForMore("The level map is ready", ready)) << Log();
        KeepTheMap(screenshot);
        return PlayerEyes::LastLine(Log(), "The level map opens");
    }

    // The goals window opens the level; its "OK" closes it, and "start" releases the level.
    void StartTheLevel()
    {
        ASSERT_NO_FATAL_FAILURE(ReadTheGoals());
        ASSERT_NO_FATAL_FAILURE(ReleaseTheLevel());
    }
    void ReadTheGoals()
    {
        ASSERT_TRUE(WaitForLog("The level \"location1\" shows")) << Log();
        const bool goalsShown = WaitForScreen([&] { return ScreenPixels::ShowsGoalsWindow(image); });
        Keep("goals");
        ASSERT_TRUE(goalsShown) << "waited for the goals window's pixels";
        const std::string closed = LevelSteps::CloseGoalsWindow(*window, LogPath(), kCampaignStepSeconds);
        ASSERT_TRUE(closed.empty()) << closed << "\n" << Log();
    }
    void ReleaseTheLevel()
    {
        ASSERT_EQ(LevelSteps::ReleaseTheLevel(*window, LogPath(), kCampaignStepSeconds), "") << Log();
        ASSERT_TRUE(WaitForLog("The level \"location1\": play begins")) << Log();
        Keep("level");
    }

    // The construction panel's line that names the type's page, its page's button and the type's button (each
    // screen's own button lines name the type too).
    std::string ConstructionOffer(const std::string& type) const
    {
        return PlayerEyes::LastLine(Log(), ") offers \"" + type + "\"");
    }

    // Chooses the type on its construction page (its page's button first), then tries the cells until the level
    // says the building was placed; the top-left cell it took.
    std::optional<int> Build(const std::string& type, const PlayerEyes::cField& field, sCellOffset from,
                             const sCellOffset* tries, size_t count)
    {
        const std::string offer = ConstructionOffer(type);
        const std::optional<sPoint> page = PlayerEyes::PointAfter(offer, "its button at ");
        const std::optional<sPoint> button = PlayerEyes::PointAfter(offer, "\" at ");
        const std::optional<std::string> pageNumber = PlayerEyes::WordAfter(offer, "The construction page \"page_");
        if (!page || !button || !pageNumber)
        {
            ADD_FAILURE() << "the panel never offered \"" << type << "\"\n" << Log();
            return std::nullopt;
        }
        const std::string chose = "The player chose \"" + type + "\" to place";
        const size_t chosen = PlayerEyes::Count(Log(), chose);
        // The page's button first, each time, and the type's button once the page shows: a click on the type's
        // place while another page shows would choose that page's type.
        const std::string shown = "The game panel shows its page " + *pageNumber;
        const bool choosing = WaitUntil(kCampaignStepSeconds, [&] {
            const size_t shows = PlayerEyes::Count(Log(), shown);
            return ClickUntil(*page, [&] { return PlayerEyes::Count(Log(), shown) > shows; }) &&
                   ButtonClicks::ClickAndWait(*window, *button, [&] { return PlayerEyes::Count(Log(), chose) > chosen; });
        });
        if (!choosing)
        {
            ADD_FAILURE() << "waited for \"" << type << "\" to be chosen\n" << Log();
            return std::nullopt;
        }
        const std::string placed = "the player placed \"" + type + "\" at cell ";
        for (size_t i = 0; i < count; ++i)
        {
            const sPoint cell = field.CellCentre(from.x + tries[i].x, from.y + tries[i].y);
            AnswerQuestions();
            if (ButtonClicks::ClickAndWait(*window, cell, [&] { return Log().find(placed) != std::string::npos; }))
                return PlayerEyes::NumberAfter(PlayerEyes::LastLine(Log(), placed), placed);
        }
        ADD_FAILURE() << "no cell took \"" << type << "\"\n" << Log();
        return std::nullopt;
    }

    // While the goals are open: each breakdown is clicked at where the log says the building stands until it is
    // repaired. True once the level is complete.
    bool PlayUntilTheGoalsAreMet()
    {
        return ButtonClicks::WaitForGameTime(*window, kGoalSeconds, [&] {
            const std::string log = Log();
            if (log.find("The level \"location1\" is complete") != std::string::npos)
                return true;
            const size_t broken = PlayerEyes::Count(log, "breaks down");
            if (broken > PlayerEyes::Count(log, "is repaired"))
                RepairTheLastBreakdown(broken);
            return false;
        });
    }
    void RepairTheLastBreakdown(size_t broken)
    {
        const std::string line = PlayerEyes::LastLine(Log(), "breaks down");
        const std::optional<sPoint> at = PlayerEyes::PointAfter(line, "\" at ");
        ASSERT_TRUE(at) << line;
        Keep("breakdown");
        ASSERT_TRUE(ClickUntil(*at, [&] { return PlayerEyes::Count(Log(), "is repaired") >= broken; },
                               kCampaignWorkSeconds))
            << "waited for the repair: " << line << "\n" << Log();
        Keep("repaired");
    }

    // From the level's start: a hotel and a shop built, the goals met, the results window with its medal (its rank,
    // 1 passed .. 4 gold, in `result`) and its "OK" until the map opens (`ready` counts the map's earlier "ready").
    void WinTheFirstLocation(int& result, size_t& ready)
    {
        // A hotel on the meadow and a shop beside it, each from its construction page onto the field.
        const std::optional<PlayerEyes::cField> field = PlayerEyes::cField::FromLog(Log());
        ASSERT_TRUE(field) << "the level never stated its field\n" << Log();
        const std::optional<int> hotel =
            Build("hotel_button_0", *field, {0, 0}, kHotelTries, std::size(kHotelTries));
        ASSERT_TRUE(hotel);
        Keep("hotel_placed");
        const sCellOffset hotelCell = {*hotel % field->Width(), *hotel / field->Width()};
        ASSERT_TRUE(Build("income_button_0", *field, hotelCell, kShopTries, std::size(kShopTries)));
        Keep("shop_placed");

        // The workers build both; tourists come to the hotel and the money comes in.
        EXPECT_TRUE(WaitForPlay("\"hotel_button_0\" has its workers and starts its work")) << Log();
        EXPECT_TRUE(WaitForPlay("\"income_button_0\" has its workers and starts its work")) << Log();
        EXPECT_TRUE(WaitForPlay("tourists arrive")) << Log();
        EXPECT_TRUE(ButtonClicks::WaitForGameTime(*window, kCampaignWorkSeconds, [&] {
            const std::optional<int> income =
                PlayerEyes::NumberAfter(PlayerEyes::LastLine(Log(), "An income of "), "An income of ");
            return income && *income > 0;
        })) << "waited for an income\n" << Log();
        Keep("working");

        // The goals are met, breakdowns repaired on the way; the results window shows the medal.
        ASSERT_TRUE(PlayUntilTheGoalsAreMet()) << "waited for the level's goals\n" << Log();
        const std::string complete = PlayerEyes::LastLine(Log(), "The level \"location1\" is complete with result ");
        const std::optional<int> rank =
            PlayerEyes::NumberAfter(complete, "The level \"location1\" is complete with result ");
        ASSERT_TRUE(rank && *rank >= 1 && *rank <= 4) << complete;
        result = *rank;
        const bool resultsShown = WaitForScreen([&] {
            return Share(image, 0.3, 0.6, kResultsBack) > 0.1 &&
                   (result != 4 || Share(image, 0.3, 0.4, kGoldMedal) > 0.002);
        });
        Keep("results");
        ASSERT_TRUE(resultsShown) << "waited for the results window with the medal of result " << result;

        // Its "OK" (the first click shows every line at once) ends the level; the map opens the second location.
        const size_t maps = PlayerEyes::Count(Log(), "The level map opens");
        ready = PlayerEyes::Count(Log(), "The level map is ready");
        ASSERT_TRUE(ClickButton(kResults, kResultsOk, [&] {
            return PlayerEyes::Count(Log(), "The level map opens") > maps;
        })) << "waited for the map after the results\n" << Log();
    }

    std::optional<ChildProcess> game;
    std::optional<TitledWindow> window;
    cWindowImage image;
    // The answer given to every quest question: 1 "yes", 2 "not now".
    int answer = 2;
    std::string shots = "campaign_";
};

TEST_F(CampaignPlayTest, ANewPlayerWinsTheFirstLocationAndFindsTheProgressKeptAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_TRUE(WaitForLog("The game's time runs 5 times as fast as the clock")) << Log();
    ASSERT_NO_FATAL_FAILURE(BecomeNewPlayer());

    // The map opens the first location only; a click on it starts the level.
    const std::string firstMap = OpenMap("map");
    const std::optional<sPoint> location1 = PlayerEyes::PointAfter(firstMap, "\"location1\" (result 0) at ");
    ASSERT_TRUE(location1) << firstMap;
    EXPECT_EQ(firstMap.find("\"location2\""), std::string::npos) << firstMap;
    EXPECT_NE(Music().find("track01menu"), std::string::npos) << "the map plays the menu's music\n" << Log();
    ASSERT_TRUE(ClickUntil(*location1, [&] { return WaitForLog("The location \"location1\" starts", 0.1); }))
        << "waited for the first location to start\n" << Log();
    ASSERT_NO_FATAL_FAILURE(StartTheLevel());
    EXPECT_NE(Music().find("track02game"), std::string::npos) << "the level plays its own music\n" << Log();

    int result = 0;
    size_t ready = 0;
    ASSERT_NO_FATAL_FAILURE(WinTheFirstLocation(result, ready));
    const std::string secondMap = PlayerEyes::LastLine(Log(), "The level map opens");
    const std::string kept = "\"location1\" (result " + std::to_string(result) + ")";
    EXPECT_NE(secondMap.find(kept), std::string::npos) << secondMap;
    EXPECT_NE(secondMap.find("\"location2\" (result 0)"), std::string::npos) << secondMap;
    ASSERT_TRUE(WaitForLog("The level \"location1\" is gone")) << Log();
    EXPECT_TRUE(WaitForMore("The level map is ready", ready)) << Log();
    KeepTheMap("map_after");
    EXPECT_NE(Music().find("track01menu"), std::string::npos) << "the map's music is back\n" << Log();

    // The global panel's menu button leads to the main menu, whose quit button asks, and "yes" ends the game.
    ASSERT_TRUE(ClickButton(kGlobalPanel, kMapMenu, [&] { return WaitForLog("The main menu shows again", 0.1); }))
        << "waited for the main menu from the map\n" << Log();
    int exitCode = -1;
    ASSERT_EQ(MainMenuSteps::QuitThroughTheQuestion(*window, *game, LogPath(), exitCode), "") << Log();
    EXPECT_EQ(exitCode, 0) << Log();
    EXPECT_TRUE(std::filesystem::exists(root.Path() / kGameProfileFolder / kCampaignPlayerFile))
        << MainMenuSteps::FolderListing(root.Path() / kGameProfileFolder) << Log();

    // The same data folder again: the player is the current one, and the map shows the first location's result
    // with the second location open.
    std::filesystem::rename(LogPath(), root.Path() / "first_run.txt");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(WaitForLog("The main menu shows", kGameStartSeconds)) << Log();
    // Enter answers the box about the missing sound device; no name is asked this time.
    ASSERT_TRUE(WaitUntil(kCampaignStepSeconds, [&] {
        window->Key("Return");
        return MainMenuSteps::MenuShowsAllButtons(*window);
    }, std::chrono::milliseconds(500))) << "waited for the menu's buttons";
    const std::string againMap = OpenMap("map_again");
    EXPECT_NE(againMap.find(kept), std::string::npos) << againMap;
    EXPECT_NE(againMap.find("\"location2\" (result 0)"), std::string::npos) << againMap;
    ASSERT_TRUE(ClickButton(kGlobalPanel, kMapMenu, [&] { return WaitForLog("The main menu shows again", 0.1); })) << Log();
    ASSERT_EQ(MainMenuSteps::QuitThroughTheQuestion(*window, *game, LogPath(), exitCode), "") << Log();
}

// A new player says "Yes, please" to grandpa's offer to show the way: his note points at the first location and the
// map still answers, so the location opens from its button; in the level the note points at the hotels page, the
// player opens it (the quest ends), builds a hotel and a shop and wins the location.
TEST_F(CampaignPlayTest, ANewPlayerWhoTakesGrandpasTourOpensTheFirstLocationFromTheMapAndWinsIt)
{
    answer = 1;
    shots = "tour_";
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_TRUE(WaitForLog("The game's time runs 5 times as fast as the clock")) << Log();
    ASSERT_NO_FATAL_FAILURE(BecomeNewPlayer());
    const std::string map = OpenMap("map");
    const std::optional<sPoint> location1 = PlayerEyes::PointAfter(map, "\"location1\" (result 0) at ");
    ASSERT_TRUE(location1) << map;

    ASSERT_TRUE(WaitForLog(kTourGreeting)) << "waited for grandpa's question\n" << Log();
    ASSERT_TRUE(WaitUntil(kCampaignStepSeconds, [&] {
        AnswerQuestions();
        return WaitForMore(kTourDialog, 1, 1.0);
    })) << "waited for the note that follows the answer\n" << Log();
    Keep("note_on_the_map");
    ASSERT_TRUE(ClickUntil(*location1, [&] { return WaitForLog("The location \"location1\" starts", 0.1); }))
        << "waited for the first location to start from the map with the note up\n" << Log();
    ASSERT_NO_FATAL_FAILURE(ReadTheGoals());

    // Once the goals are read the note moves to the hotels page; its page button (where the panel's offer of the
    // hotel names it) ends the tour, and "start" releases the level.
    ASSERT_TRUE(WaitForLog(kNoteAtTheHotels)) << "waited for the note at the hotels page\n" << Log();
    Keep("note_in_the_level");
    const std::optional<sPoint> page =
        PlayerEyes::PointAfter(ConstructionOffer("hotel_button_0"), "its button at ");
    ASSERT_TRUE(page) << Log();
    ASSERT_TRUE(ClickUntil(*page, [&] { return WaitForLog(kTourDone, 0.1); }))
        << "waited for the hotels page to end the tour\n" << Log();
    ASSERT_NO_FATAL_FAILURE(ReleaseTheLevel());

    int result = 0;
    size_t ready = 0;
    ASSERT_NO_FATAL_FAILURE(WinTheFirstLocation(result, ready));
    const std::string after = PlayerEyes::LastLine(Log(), "The level map opens");
    EXPECT_NE(after.find("\"location1\" (result " + std::to_string(result) + ")"), std::string::npos) << after;
    EXPECT_NE(after.find("\"location2\" (result 0)"), std::string::npos) << after;
    EXPECT_TRUE(WaitForMore("The level map is ready", ready)) << Log();
    KeepTheMap("map_after");
    ASSERT_TRUE(ClickButton(kGlobalPanel, kMapMenu, [&] { return WaitForLog("The main menu shows again", 0.1); }))
        << "waited for the main menu from the map\n" << Log();
    // The map took the click, so it had worked for a frame: the tour's notes, done in the level, stayed there.
    EXPECT_EQ(Log().find("The map shows again"), std::string::npos) << "a finished tour's note came back\n" << Log();
    int exitCode = -1;
    ASSERT_EQ(MainMenuSteps::QuitThroughTheQuestion(*window, *game, LogPath(), exitCode), "") << Log();
    EXPECT_EQ(exitCode, 0) << Log();
}

} // namespace
