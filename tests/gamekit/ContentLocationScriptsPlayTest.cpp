#include "engine/forms/popups/cPopupForm.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/kinds/cUpgradableBuilding.h"
#include "game/buildings/special/cSpecialBuilding.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cWorkCar.h"
#include "tests/gamekit/cShippedLocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr float kPlayStep = 0.1f;

// What the shipped locations' own scripts do to their levels, each location started as the map starts it.
class ContentLocationScriptsPlayTest : public ::testing::Test
{
protected:
    void Open(const std::string& name)
    {
        ASSERT_TRUE(location.Start(name)) << name;
        ASSERT_TRUE(location.WaitForGoals(kPlayStep)) << name;
        ASSERT_TRUE(location.CloseGoals(kPlayStep)) << name;
    }

    // Frames of play until the condition holds, at most ten minutes of game time. Supplies stay plentiful and the
    // workers a building waits for arrive at once, as their work cars would bring them.
    bool PlayUntil(const std::function<bool()>& done)
    {
        cLevel& level = location.GetLevel();
        for (int step = 0; step < 6000; ++step)
        {
            if (done())
                return true;
            location.GetState().GetLedger().Set(cLedger::eItem::Materials, 500);
            location.GetState().GetLedger().Set(cLedger::eItem::Workers, 50);
            for (cBuilding* building : level.GetGrid().GetBuildings())
                while (building->GetWorkersArrived() < building->GetWorkersNeeded())
                    building->AddArrivedWorker();
            location.GetKit().Step(kPlayStep);
        }
        return false;
    }

    cShippedLocation location;
};

// The meadow breaks its first hotel so that every new player meets a repair; a hotel sold before its breakdown
// would leave the repair goal out of reach, so selling and removing wait from its opening to its repair. The
// repaired hotel reopens a level higher.
TEST_F(ContentLocationScriptsPlayTest, TheMeadowsFirstHotelCannotBeSoldBeforeItsRepairAndReopensUpgraded)
{
    Open("location1");
    cLevel& level = location.GetLevel();
    EXPECT_FALSE(level.GetBuildingSide().IsDemolishLocked()) << "the shop that stands may be sold at the start";

    cBuilding* hotel = level.GetGrid().PlaceBuilding(245, "hotel_button_0", false);
    ASSERT_NE(hotel, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return hotel->GetState() == cBuilding::WORKING; }));
    location.GetKit().StepFrames(12, kPlayStep);
    EXPECT_TRUE(level.GetBuildingSide().IsDemolishLocked()) << "the hotel opened; its breakdown is ahead";

    auto* unstable = dynamic_cast<cUpgradableBuilding*>(hotel);
    ASSERT_NE(unstable, nullptr);
    EXPECT_EQ(unstable->GetUpgradeLevel(), 0);
    ASSERT_TRUE(PlayUntil([&] { return unstable->IsAwaitingRepair(); })) << "the meadow breaks its first hotel";
    EXPECT_TRUE(level.GetBuildingSide().IsDemolishLocked()) << "the broken hotel waits for its repair";

    unstable->OnOwnerClick();
    ASSERT_TRUE(PlayUntil([&] { return !unstable->IsAwaitingRepair() && !unstable->GetProgress(); }));
    location.GetKit().StepFrames(12, kPlayStep);
    EXPECT_FALSE(level.GetBuildingSide().IsDemolishLocked()) << "the repair is learnt: selling is open again";
    EXPECT_EQ(unstable->GetUpgradeLevel(), 1) << "the repaired hotel reopens a level higher";
}

// A player who upgraded the hotel before its breakdown keeps the level: the reward is never a step down.
TEST_F(ContentLocationScriptsPlayTest, TheMeadowsRewardNeverTakesAnUpgradeAway)
{
    Open("location1");
    cBuilding* hotel = location.GetLevel().GetGrid().PlaceBuilding(245, "hotel_button_0", false);
    ASSERT_NE(hotel, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return hotel->GetState() == cBuilding::WORKING; }));
    auto* upgradable = dynamic_cast<cUpgradableBuilding*>(hotel);
    ASSERT_NE(upgradable, nullptr);
    hotel->SetProperty("upgrade", "2");
    ASSERT_TRUE(PlayUntil([&] { return upgradable->IsAwaitingRepair(); }));
    upgradable->OnOwnerClick();
    ASSERT_TRUE(PlayUntil([&] { return !upgradable->IsAwaitingRepair() && !upgradable->GetProgress(); }));
    location.GetKit().StepFrames(12, kPlayStep);
    EXPECT_EQ(upgradable->GetUpgradeLevel(), 2);
}

// The meadow's heliport is a special building its script drives: the context menu offers the script's balloon
// button, enabled while no flight is under way; a click starts a flight of 6 s, whose landing pays 150.
TEST_F(ContentLocationScriptsPlayTest, TheMeadowsHeliportFliesABalloonThatPaysOnLanding)
{
    Open("location1");
    auto* heliport = dynamic_cast<cSpecialBuilding*>(location.GetLevel().GetGrid().FindBuildingAt(176));
    ASSERT_NE(heliport, nullptr);
    heliport->Click();
    cGameObject* balloon = location.GetPanel().FindByPath("page_6/special/cb_balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->IsVisible());
    EXPECT_TRUE(balloon->IsEnabled()) << "no flight is under way";
    const int32_t before = location.GetState().GetLedger().GetMoney();
    balloon->FireEvent("on_click");
    EXPECT_EQ(heliport->GetJobEndFunction(), "on_flight_done");
    EXPECT_TRUE(heliport->FindHintPopup("heliport_hint")->FindChild("icon")->IsVisible()) << "the flight shows";
    EXPECT_NE(heliport->GetProgress(), nullptr) << "the flight is the heliport's job";
    const cGameObject* flying = heliport->FindHintPopup("heliport_hint")->FindChild("icon");
    float flown = 0.0f;
    ASSERT_TRUE(PlayUntil([&] {
        flown += kPlayStep;
        return !flying->IsVisible();
    })) << "the balloon lands";
    EXPECT_NEAR(flown, 6.0f, 0.5f);
    EXPECT_GE(location.GetState().GetLedger().GetMoney(), before + 150) << "the landing pays";
}

// The rock garden's work cars pick their way between the rocks; every other location drives them at the plain
// speed again, whichever location was played before.
TEST(ContentLocationScriptsPlay, TheRockGardenSlowsTheWorkCarsAndTheNextLocationDrivesThemAgain)
{
    const struct
    {
        const char* location;
        float speed;
    } cases[] = {{"location4", 70.0f}, {"location1", 100.0f}, {"location4", 70.0f}, {"location2", 100.0f}};
    for (const auto& c : cases)
    {
        cShippedLocation played;
        ASSERT_TRUE(played.Start(c.location)) << c.location;
        ASSERT_TRUE(played.WaitForGoals(kPlayStep)) << c.location;
        const cResourcePanel* resources = cResourcePanel::GetInstalled();
        ASSERT_NE(resources, nullptr);
        EXPECT_FLOAT_EQ(resources->GetWorkCarSpeed(), c.speed) << c.location;
        for (const cWorkCar* car : resources->GetCars())
            EXPECT_FLOAT_EQ(car->GetSpeed(), c.speed) << c.location << ": every car of the level";
    }
}

// The frozen lake's ice thins as the day goes on: its random events open after five minutes of play instead of
// waiting for the medal times; the other locations wait for those.
TEST(ContentLocationScriptsPlay, TheFrozenLakesRandomEventsOpenAfterFiveMinutes)
{
    const struct
    {
        const char* location;
        float start;
    } cases[] = {{"location3", 300.0f}, {"location2", -1.0f}};
    for (const auto& c : cases)
    {
        cShippedLocation played;
        ASSERT_TRUE(played.Start(c.location)) << c.location;
        ASSERT_TRUE(played.WaitForGoals(kPlayStep)) << c.location;
        EXPECT_FLOAT_EQ(played.GetLevel().GetEvents().GetRandomStart(), c.start) << c.location;
    }
}

// Every location gives the game panel its colours: the income shows in warning red while the resort is short of
// places or repairs and in its green otherwise.
TEST(ContentLocationScriptsPlay, EveryLocationGivesThePanelItsIncomeColours)
{
    for (const char* name : {"location1", "location2", "location6"})
    {
        cShippedLocation played;
        ASSERT_TRUE(played.Start(name)) << name;
        ASSERT_TRUE(played.WaitForGoals(kPlayStep)) << name;
        EXPECT_EQ(played.GetPanel().GetColour(1), cColor(1.0f, 0.45f, 0.35f, 1.0f)) << name << ": the warning";
        EXPECT_EQ(played.GetPanel().GetColour(2), cColor(0.7f, 1.0f, 0.7f, 1.0f)) << name << ": the normal colour";
    }
}

} // namespace
