#include "tests/e2e/ButtonClicks.h"
#include "tests/e2e/ContentGame.h"
#include "tests/e2e/LevelSteps.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/support/TitledWindow.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kLocation = "location1";
// The game's time five times as fast as the clock: the hut's construction is over in a minute or two of a loaded
// machine.
constexpr const char* kAwardClockScale = "FROSTMARROWBAY_CLOCK_SCALE=5";
constexpr double kAwardStepSeconds = 60.0;
// The hut's cup counted from the first hut, so that the first one the player builds earns it.
constexpr const char* kFirstHutEarnsTheCup = R"(<?xml version="1.0" encoding="UTF-8"?>
<awards_balance><award type="hotel_button_0" name="20hut" count="1" bubble_arrow_up="1"/></awards_balance>)";
// Meadow cells left of the start sign where a hut's footprint is free land.
const int kMeadowCells[][2] = {{6, 11}, {4, 11}, {8, 12}};
// The award's window and the room, their buttons, and what they say, as their log lines name them.
const char* const kAwardWindow = "award_receive";
const char* const kAwardOk = "parent/ok";
const char* const kAwardRoom = "award_room";
const char* const kRoomOk = "ok";
const char* const kPresented = "The award \"20hut\" is presented";
const char* const kLanded = "The award \"20hut\" has landed in the award room";
const char* const kWindowGone = "The award window has gone";
const char* const kRoomCloses = "The award room closes";
// The hut on the construction panel's hotels page, as the page's line states it, and the lines of its placement.
const char* const kHutOffer = ") offers \"hotel_button_0\" at ";
const char* const kPageShows = "The game panel shows its page 0";
const char* const kChose = "The player chose \"hotel_button_0\" to place";
const char* const kPlaced = "the player placed \"hotel_button_0\" at cell ";

// The first location through the level hook, its hut cup earned by the first hut: the hut placed with the pointer
// earns it, its window shows once the hut stands, and after its "OK" the cup flies into the award room, which stays
// over the field until its own "OK". The level holds all that while (its line "is held" stays its last word on its
// time) and runs on once the room has closed.
class AwardRoomScreenTest : public ::testing::Test, protected cContentGame
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << display.Error(); }

    bool WaitForLog(const std::string& text, double seconds = kAwardStepSeconds) const
    {
        return WaitForFileText(LogPath(), text, seconds);
    }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

    void PlayTheLevel()
    {
        ReplaceContentFile(root.Path() / "game", "awards_balance.xml", kFirstHutEarnsTheCup);
        ChildProcess::Options options = OptionsOpening(kLocation);
        options.environment.emplace_back(kAwardClockScale);
        game.emplace(options);
        ASSERT_TRUE(game->Started());
        window.emplace(display.Display(), kGameTitle, &*game);
        const std::string field = LevelSteps::ComeToTheField(*window, LogPath(), kLocation, kAwardStepSeconds);
        ASSERT_EQ(field, "") << Log();
        ASSERT_EQ(LevelSteps::BeginPlay(*window, LogPath(), kLocation, kAwardStepSeconds), "") << Log();
    }

    // One try at placing the hut: the hotels' page (which ends any placement a late click began), the hut's button
    // once the page has shown (by then the game has taken every earlier click, so the choice counted is this try's),
    // then the meadow's cells.
    bool TryToPlaceAHut(const PlayerEyes::sPoint& page, const PlayerEyes::sPoint& hut,
                        const std::vector<PlayerEyes::sPoint>& cells)
    {
        const size_t shows = PlayerEyes::Count(Log(), kPageShows);
        if (!ButtonClicks::ClickAndWait(*window, page,
                                        [&] { return ButtonClicks::HasMore(LogPath(), kPageShows, shows); }))
            return false;
        const size_t chosen = PlayerEyes::Count(Log(), kChose);
        if (!ButtonClicks::ClickAndWait(*window, hut, [&] { return ButtonClicks::HasMore(LogPath(), kChose, chosen); }))
            return false;
        for (const PlayerEyes::sPoint& cell : cells)
            if (ButtonClicks::ClickAndWait(*window, cell, [&] { return LogHas(kPlaced); }))
                return true;
        return false;
    }

    void BuildAHut()
    {
        const std::optional<PlayerEyes::cField> field = PlayerEyes::cField::FromLog(Log());
        const std::string offer = PlayerEyes::LastLine(Log(), kHutOffer);
        const std::optional<PlayerEyes::sPoint> page = PlayerEyes::PointAfter(offer, "its button at ");
        const std::optional<PlayerEyes::sPoint> hut = PlayerEyes::PointAfter(offer, "\" at ");
        ASSERT_TRUE(field && page && hut) << "the field and the hut's button are stated in the log\n" << Log();
        underTheRoom = {*page, *hut, field->CellCentre(kMeadowCells[2][0], kMeadowCells[2][1])};
        std::vector<PlayerEyes::sPoint> cells;
        for (const auto& cell : kMeadowCells)
            cells.push_back(field->CellCentre(cell[0], cell[1]));
        ASSERT_TRUE(WaitUntil(kAwardStepSeconds, [&] { return TryToPlaceAHut(*page, *hut, cells); }))
            << "waited for the hut to be placed\n" << Log();
        ASSERT_TRUE(WaitForLog(kPresented, kGameStartSeconds)) << "waited for the hut to stand and its cup to show\n"
                                                              << Log();
    }

    // The award's "OK" sends the cup flying into the room; the room is all that shows once the cup has landed and
    // the window has gone.
    void ConfirmTheAward()
    {
        const std::string confirmed = ButtonClicks::ClickButton(*window, LogPath(), kAwardWindow, kAwardOk, [&] {
            return LogHas(kLanded) && LogHas(kWindowGone);
        }, kAwardStepSeconds);
        ASSERT_EQ(confirmed, "") << Log();
    }

    // Clicks on the panel's page, the hut's button and the meadow while the room shows, then the room's "OK": the
    // game takes its clicks in turn, so one that reached what lies under the room would be logged before it closes.
    void CloseTheRoom()
    {
        for (const PlayerEyes::sPoint& point : underTheRoom)
            ASSERT_TRUE(window->ClickAt(point.x, point.y));
        const std::string closed = ButtonClicks::ClickButton(*window, LogPath(), kAwardRoom, kRoomOk, [&] {
            return LogHas(kRoomCloses);
        }, kAwardStepSeconds);
        ASSERT_EQ(closed, "") << Log();
        EXPECT_TRUE(WaitUntil(kAwardStepSeconds, [&] { return LevelSteps::LevelRuns(Log(), kLocation); }))
            << "waited for the level to run on after the room\n" << Log();
    }

    // Where the clicks go that the room must keep from the panel and the field.
    std::vector<PlayerEyes::sPoint> underTheRoom;
    std::optional<ChildProcess> game;
    std::optional<TitledWindow> window;
};

TEST_F(AwardRoomScreenTest, TheLevelHoldsUnderTheAwardRoomUntilItCloses)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheLevel());
    ASSERT_NO_FATAL_FAILURE(BuildAHut());
    ASSERT_NO_FATAL_FAILURE(ConfirmTheAward());
    ASSERT_NO_FATAL_FAILURE(CloseTheRoom());

    // What the level said of its time from the cup's window to the room's close: it was held under the window, and
    // the window's going (logged before the room's "OK" could be taken) left it held under the room.
    const std::string log = Log();
    const size_t presented = log.find(kPresented);
    const size_t closes = log.find(kRoomCloses);
    ASSERT_LT(presented, closes);
    const std::string under = log.substr(0, closes);
    EXPECT_FALSE(LevelSteps::LevelRuns(under, kLocation)) << "held until the room closed";
    EXPECT_EQ(under.find("The level \"location1\" runs", presented), std::string::npos)
        << "the level ran on under the room\n" << log;
    const size_t landed = log.find(kLanded);
    for (const char* answer : {kPageShows, kChose, kPlaced})
        EXPECT_EQ(PlayerEyes::Count(under.substr(landed), answer), 0u)
            << "a click under the room reached the panel or the field: \"" << answer << "\"\n" << log;
    EXPECT_FALSE(LogHas("runtime error")) << log;
}

} // namespace
