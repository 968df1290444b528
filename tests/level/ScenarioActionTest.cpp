/*
 * Exercises the scenario actions the game registers (breakdown, drown_tourist, run_out_of_stock,
 * building_sale and sale_by_type) against cRecordingSettingsLevel. That level holds the building
 * lists the actions read (unstable, hotels, buildings, byCell, gone) and records each call they
 * make as a string in calls. The fixture registers the game's kinds into a fresh registry and
 * creates each action with the fixture's level as owner. Update decides from m_time, m_periodic
 * and the timer when an action fires, then tries m_params in order through Check and runs Execute
 * for the first that passes. Random picks are checked by reseeding the shared generator with
 * NextDraw, so the expected pick comes from the same draw the action makes.
 */
#include "engine/core/Random.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "tests/level/cRecordingSettingsLevel.h"

#include <gtest/gtest.h>

namespace
{

using Calls = std::vector<std::string>;

// An owned unstable building that works, has income, and is due to break with its timer run out.
cScenarioBuilding Due(int32_t handle, const std::string& type)
{
    // Every other field keeps its default, so each case changes only the one field it names.
    cScenarioBuilding building;
    building.handle = handle;
    building.type = type;
    building.owned = true;
    building.working = true;
    building.breakDue = true;
    building.income = 10;
    return building;
}

cScenarioBuilding ForSale(int32_t handle, const std::string& type)
{
    // Only canBePutOnSale is set: the building is not owned, working or due, and the sale checks
    // pass without any of these.
    cScenarioBuilding building;
    building.handle = handle;
    building.type = type;
    building.canBePutOnSale = true;
    return building;
}

// One change to a building, and what the action under test makes of it.
struct BuildingCase
{
    // why names the case in the trace, change edits a due building, and expected is the result the
    // action must give for it.
    const char* why;
    void (*change)(cScenarioBuilding&);
    bool expected;
};

// The index of the generator's next draw modulo count, leaving the generator where it was.
size_t NextDraw(uint32_t seed, size_t count)
{
    // Seeding, drawing once and seeding again makes the action's next Random() return the same
    // value drawn here, so the expected index is that draw modulo count; count must not be 0.
    SeedRandom(seed);
    const size_t index = size_t(Random()) % count;
    SeedRandom(seed);
    return index;
}

class ScenarioActions : public ::testing::Test
{
protected:
    void SetUp() override { RegisterScenarioActions(registry); }

    std::unique_ptr<cScenarioAction> Make(const std::string& kind)
    {
        // The owner is the fixture's level, which records every call the action makes.
        std::unique_ptr<cScenarioAction> action = registry.Create(kind, "event", &level);
        // EXPECT is used because ASSERT cannot appear in a function that returns a value; a null
        // is still returned, and callers that dereference it rely on the kind being registered.
        EXPECT_NE(action, nullptr) << kind;
        return action;
    }

    // Each case changes one due building of type "a", the only one of the list, and checks for "a".
    void ExpectChecks(const char* kind, std::vector<cScenarioBuilding> cRecordingSettingsLevel::*list,
                      const std::vector<BuildingCase>& cases)
    {
        const std::unique_ptr<cScenarioAction> action = Make(kind);
        for (const BuildingCase& c : cases)
        {
            SCOPED_TRACE(c.why);
            // A fresh due building each case, so one case's change never carries into the next.
            cScenarioBuilding building = Due(1, "a");
            c.change(building);
            // The whole list is replaced through the member pointer, so this building is the
            // list's only entry.
            level.*list = {building};
            EXPECT_EQ(action->Check("a"), c.expected);
        }
    }

    cScenarioActionRegistry registry;
    cRecordingSettingsLevel level;
};

// [registry]

TEST_F(ScenarioActions, EveryKindIsCreatedAsAFreshOneShotAction)
{
    for (const char* kind : {"breakdown", "drown_tourist", "run_out_of_stock", "building_sale", "sale_by_type"})
    {
        SCOPED_TRACE(kind);
        const std::unique_ptr<cScenarioAction> action = Make(kind);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetKind(), kind);
        EXPECT_FALSE(action->m_periodic);
        EXPECT_TRUE(action->m_params.empty());
        EXPECT_EQ(action->m_time, 0.0f);
        EXPECT_EQ(action->m_timer.GetElapsed(), 0.0f);
        EXPECT_EQ(action->m_offerDuration, 0.0f);
    }
}

TEST_F(ScenarioActions, AnUnregisteredKindCreatesNothing)
{
    EXPECT_EQ(registry.Create("earthquake", "event", &level), nullptr);
    EXPECT_EQ(registry.Create("", "event", &level), nullptr);
    // A registry with nothing registered creates nothing, not even the game's kinds, so those come
    // only from RegisterScenarioActions.
    EXPECT_EQ(cScenarioActionRegistry().Create("breakdown", "event", &level), nullptr);
}

// A kind of the test's own, to tell its creator from the game's.
class cMarkAction : public cScenarioAction
{
public:
    using cScenarioAction::cScenarioAction;
    bool Check(const std::string&) override { return true; }
    void Execute(const std::string& parameter) override
    {
        // Owner() is the level the action was created with, here the fixture's
        // cRecordingSettingsLevel, so the cast holds.
        static_cast<cRecordingSettingsLevel&>(Owner()).calls.push_back("newer " + parameter);
    }
};

TEST_F(ScenarioActions, ALaterRegistrationOfANameWins)
{
    // The second argument is ignored; the new action gets the kind and owner it was asked for.
    registry.Register("breakdown", [](const std::string& kind, const std::string&, cScenarioLevel* owner) {
        return std::unique_ptr<cScenarioAction>(std::make_unique<cMarkAction>(kind, owner));
    });
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    action->Execute("a");
    EXPECT_EQ(level.calls, Calls{"newer a"});
    // The other kinds keep their creators.
    Make("drown_tourist")->Execute("");
    EXPECT_EQ(level.calls, (Calls{"newer a", "drown"}));
}

// [update]

TEST_F(ScenarioActions, AOneShotActionFiresOnceTheGameTimeReachesItsTime)
{
    const std::unique_ptr<cScenarioAction> action = Make("drown_tourist");
    action->m_time = 60.0f;
    action->m_params = {"1"};
    // 59.9 is short of the action's time of 60, so nothing fires and Update reports false.
    EXPECT_FALSE(action->Update(59.9f));
    EXPECT_TRUE(level.calls.empty());
    EXPECT_TRUE(action->Update(60.0f));
    EXPECT_EQ(level.calls, Calls{"drown"});
}

TEST_F(ScenarioActions, OnlyTheFirstParameterThatPassesItsCheckIsExecuted)
{
    const std::unique_ptr<cScenarioAction> action = Make("building_sale");
    action->m_offerDuration = 15.0f;
    // Parameters here are cell indices: cell 1 holds nothing, cell 3 cannot be put on sale and
    // cell 4 passes; cell 5 would pass too but is never reached.
    level.byCell[3] = ForSale(30, "a");
    level.byCell[4] = ForSale(40, "b");
    level.byCell[5] = ForSale(50, "c");
    level.byCell[3].canBePutOnSale = false;
    action->m_params = {"1", "3", "4", "5"};
    EXPECT_TRUE(action->Update(0.0f));
    // The call records the building's handle and the action's offer duration.
    EXPECT_EQ(level.calls, Calls{"sale 40 for 15"});
}

TEST_F(ScenarioActions, ADueActionWithNothingToDoStillReportsItFired)
{
    const std::unique_ptr<cScenarioAction> action = Make("building_sale");
    // With no parameters the due action fires with nothing to do; with "2" the cell is empty and
    // the check fails, yet Update still reports true.
    EXPECT_TRUE(action->Update(0.0f));
    action->m_params = {"2"};
    EXPECT_TRUE(action->Update(0.0f));
    EXPECT_TRUE(level.calls.empty());
}

TEST_F(ScenarioActions, APeriodicActionFiresAtMostOncePerFrameAndStartsItsPeriodAgain)
{
    const std::unique_ptr<cScenarioAction> action = Make("drown_tourist");
    action->m_periodic = true;
    action->m_time = 10.0f;
    action->m_params = {"1"};
    // Elapsed time through the steps: 6 gives 6; 4 reaches 10 and fires, back to 0; 35 fires once
    // and drops the 25 left over; 9 gives 9; 3 gives 12, which fires and keeps 2; and 8 brings
    // that to 10 and fires.
    EXPECT_FALSE(action->Update(6.0f));
    EXPECT_TRUE(action->Update(4.0f));
    EXPECT_EQ(action->m_timer.GetElapsed(), 0.0f);
    // A long frame fires once; an excess of more than a period is not carried.
    EXPECT_TRUE(action->Update(35.0f));
    EXPECT_EQ(action->m_timer.GetElapsed(), 0.0f);
    EXPECT_FALSE(action->Update(9.0f));
    // A frame's overshoot counts toward the next period, which is met on reaching it.
    EXPECT_TRUE(action->Update(3.0f));
    EXPECT_EQ(action->m_timer.GetElapsed(), 2.0f);
    EXPECT_TRUE(action->Update(8.0f));
    EXPECT_EQ(level.calls, (Calls{"drown", "drown", "drown", "drown"}));
}

// [breakdown]

TEST_F(ScenarioActions, BreakdownCheck)
{
    // Assigning 'b' to the string makes the type "b".
    const std::vector<BuildingCase> cases = {
        {"owned, working, due, idle", [](cScenarioBuilding&) {}, true},
        {"not due", [](cScenarioBuilding& b) { b.breakDue = false; }, false},
        {"another type", [](cScenarioBuilding& b) { b.type = 'b'; }, false},
        {"not owned", [](cScenarioBuilding& b) { b.owned = false; }, false},
        {"awaiting repair", [](cScenarioBuilding& b) { b.awaitingRepair = true; }, false},
        {"not working", [](cScenarioBuilding& b) { b.working = false; }, false},
        {"a process running", [](cScenarioBuilding& b) { b.processRunning = true; }, false},
        // The check does not look at the timer or the income: the execution does.
        {"timer running, no income", [](cScenarioBuilding& b) { b.breakTimer = 5.0f; b.income = 0; }, true},
    };
    ExpectChecks("breakdown", &cRecordingSettingsLevel::unstable, cases);
}

TEST_F(ScenarioActions, BreakdownWithOneBusyBuildingBreaksNothing)
{
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    // The only other building has no income and is not due, so the candidate has no busy building
    // beside it and nothing breaks.
    cScenarioBuilding idle = Due(2, "b");
    idle.income = 0;
    idle.breakDue = false;
    level.unstable = {Due(1, "a"), idle};
    ASSERT_TRUE(action->Check("a"));
    action->Execute("a");
    EXPECT_TRUE(level.calls.empty());
}

TEST_F(ScenarioActions, BreakdownCountsProcessesAndHotelsAsBusy)
{
    // Each case changes the second building, of type "b"; candidate "a" breaks only when that
    // building counts as busy, meaning it is owned, working and not awaiting repair, and has a
    // process, income or countsAsWorking.
    const std::vector<BuildingCase> cases = {
        {"a building with a process running", [](cScenarioBuilding& b) { b.processRunning = true; b.income = 0; },
         true},
        {"a hotel, which counts without income", [](cScenarioBuilding& b) { b.countsAsWorking = true; b.income = 0; },
         true},
        {"a building with income", [](cScenarioBuilding&) {}, true},
        {"an idle building", [](cScenarioBuilding& b) { b.income = 0; }, false},
        {"a building awaiting repair", [](cScenarioBuilding& b) { b.awaitingRepair = true; }, false},
        {"a building not owned", [](cScenarioBuilding& b) { b.owned = false; }, false},
        {"a building not working", [](cScenarioBuilding& b) { b.working = false; b.processRunning = true; }, false},
    };
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    for (const BuildingCase& c : cases)
    {
        SCOPED_TRACE(c.why);
        level.calls.clear();
        cScenarioBuilding other = Due(2, "b");
        c.change(other);
        level.unstable = {Due(1, "a"), other};
        action->Execute("a");
        EXPECT_EQ(level.calls, c.expected ? Calls{"break 1"} : Calls{});
    }
}

TEST_F(ScenarioActions, BreakdownLeavesACandidateWhoseTimerStillRuns)
{
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    cScenarioBuilding waiting = Due(1, "a");
    // Check would pass with the timer still running, because it ignores the timer, but Execute
    // leaves this building alone.
    waiting.breakTimer = 0.5f;
    level.unstable = {waiting, Due(2, "b")};
    action->Execute("a");
    EXPECT_TRUE(level.calls.empty());
}

TEST_F(ScenarioActions, BreakdownChoosesItsCandidateWithTheGenerator)
{
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    // The candidates of type "a" are handles 1, 3 and 4 in list order; building 2 stands beside
    // them as a busy building.
    level.unstable = {Due(1, "a"), Due(2, "b"), Due(3, "a"), Due(4, "a")};
    for (uint32_t seed : {1u, 7u, 12345u})
    {
        SCOPED_TRACE(seed);
        level.calls.clear();
        const int32_t handles[] = {1, 3, 4};
        // Taken just before Execute, so the action's own draw is the one NextDraw looked at.
        const size_t index = NextDraw(seed, 3);
        action->Execute("a");
        EXPECT_EQ(level.calls, Calls{"break " + std::to_string(handles[index])});
    }
}

TEST_F(ScenarioActions, ABreakdownEventWithTwoTypesBreaksTheSecondWhenTheFirstIsNotDue)
{
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    cScenarioBuilding notDue = Due(1, "a");
    notDue.breakDue = false;
    // The first parameter fails its check because building 1 is not due, but building 1 still
    // counts as busy through its income, so the second parameter breaks building 2.
    level.unstable = {notDue, Due(2, "b")};
    action->m_time = 60.0f;
    action->m_params = {"a", "b"};
    EXPECT_TRUE(action->Update(60.0f));
    EXPECT_EQ(level.calls, Calls{"break 2"});
}

// A scripted breakdown of a location that asks for repairs names a type and then "any": it hits the named type
// while one of it stands idle, else another of the player's standing buildings.
TEST_F(ScenarioActions, ABreakdownEventFallsBackToAnyStandingBuilding)
{
    const auto upgrading = [](int32_t handle, const std::string& type) {
        cScenarioBuilding building = Due(handle, type);
        building.processRunning = true;
        return building;
    };
    const auto broken = [](int32_t handle, const std::string& type) {
        cScenarioBuilding building = Due(handle, type);
        building.awaitingRepair = true;
        return building;
    };
    const auto foreign = [](int32_t handle, const std::string& type) {
        cScenarioBuilding building = Due(handle, type);
        building.owned = false;
        return building;
    };
    const struct
    {
        const char* why;
        std::vector<cScenarioBuilding> buildings;
        Calls expected;
    } cases[] = {
        {"the named type stands idle", {Due(1, "cottage"), Due(2, "shop")}, {"break 1"}},
        {"the named type is absent", {Due(2, "shop"), upgrading(3, "lift")}, {"break 2"}},
        {"the named type is upgrading", {upgrading(1, "cottage"), Due(2, "shop")}, {"break 2"}},
        {"nothing else can break", {upgrading(1, "cottage"), broken(2, "shop"), foreign(3, "shop")}, {}},
    };
    // In the second case the upgrading lift is the busy building that lets the shop break; in the
    // last case the cottage is upgrading, one shop awaits repair and the other is not owned, so
    // neither parameter finds a building to break.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        level.calls.clear();
        level.unstable = c.buildings;
        const std::unique_ptr<cScenarioAction> action = Make("breakdown");
        action->m_time = 98.0f;
        action->m_params = {"cottage", "any"};
        EXPECT_TRUE(action->Update(98.0f));
        EXPECT_EQ(level.calls, c.expected);
    }
}

TEST_F(ScenarioActions, ABreakdownWhoseBuildingHasGoneIsSkipped)
{
    const std::unique_ptr<cScenarioAction> action = Make("breakdown");
    level.unstable = {Due(1, "a"), Due(2, "b")};
    // gone marks handle 1 as no longer present, although the list still holds it.
    level.gone = {1};
    testing::internal::CaptureStderr();
    action->Execute("a");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(level.calls.empty());
    EXPECT_NE(log.find("Scenario action \"breakdown\" (\"a\"): its building is missing; skipped"), std::string::npos)
        << log;
}

// [drown_tourist, run_out_of_stock]

TEST_F(ScenarioActions, DrownTouristAlwaysPassesAndIgnoresItsParameter)
{
    const std::unique_ptr<cScenarioAction> action = Make("drown_tourist");
    // Every parameter passes, and Execute records a plain drown whatever it is given.
    EXPECT_TRUE(action->Check(""));
    EXPECT_TRUE(action->Check("anything"));
    action->Execute("7");
    EXPECT_EQ(level.calls, Calls{"drown"});
}

TEST_F(ScenarioActions, RunOutOfStockChecksForAnOwnedHotelNotAwaitingRepairAndChangesNothing)
{
    const std::vector<BuildingCase> cases = {
        {"owned hotel of the type", [](cScenarioBuilding&) {}, true},
        {"another type", [](cScenarioBuilding& b) { b.type = 'b'; }, false},
        {"not owned", [](cScenarioBuilding& b) { b.owned = false; }, false},
        {"awaiting repair", [](cScenarioBuilding& b) { b.awaitingRepair = true; }, false},
        // Neither working state nor a due break matters to a hotel running out of stock.
        {"not working, not due", [](cScenarioBuilding& b) { b.working = false; b.breakDue = false; }, true},
    };
    ExpectChecks("run_out_of_stock", &cRecordingSettingsLevel::hotels, cases);
    const std::unique_ptr<cScenarioAction> action = Make("run_out_of_stock");
    // Unstable buildings that are not hotels are not looked at.
    level.hotels.clear();
    // With no hotels listed, a due unstable building of type "a" does not pass.
    level.unstable = {Due(1, "a")};
    EXPECT_FALSE(action->Check("a"));
    action->m_params = {"a"};
    // Once a hotel of the type is listed, the action fires and reports true, yet it records no
    // call on the level.
    level.hotels = {Due(1, "a")};
    EXPECT_TRUE(action->Update(0.0f));
    EXPECT_TRUE(level.calls.empty());
}

// [building_sale]

TEST_F(ScenarioActions, BuildingSaleCheck)
{
    level.byCell[5] = ForSale(50, "a");
    level.byCell[6] = ForSale(60, "a");
    level.byCell[6].canBePutOnSale = false;
    // A building on cell 0 would let any text read leniently as 0, such as "abc" or "0x5", pass,
    // so their failing shows the text is not read that way.
    level.byCell[0] = ForSale(1, "first");
    struct Case
    {
        const char* parameter;
        bool passes;
    };
    // Only "5", "6", "7", " 5 " and "+5" reach a lookup, in that order, which gives the list
    // checked below; 4294967301 is 2^32 + 5.
    const std::vector<Case> cases = {
        {"5", true},     // a building that can be put on sale
        {"6", false},    // a building that cannot
        {"7", false},    // no building on the cell
        {"-1", false},   // off the grid
        {"", false},     // no cell
        {"abc", false},  // not a number: not cell 0
        {"5x", false},   // not a whole number
        {" 5 ", true},   // a whole number as the content writes them: blanks and a sign around the digits
        {"+5", true},
        {"0x5", false},  // read as far as it goes this would be cell 0
        {"5.0", false},
        {"4294967301", false}, // past 32 bits: not wrapped to cell 5
    };
    const std::unique_ptr<cScenarioAction> action = Make("building_sale");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        EXPECT_EQ(action->Check(c.parameter), c.passes);
    }
    // Text that is not a cell index (a negative number is none) is never looked up as one.
    EXPECT_EQ(level.lookedUp, (std::vector<int>{5, 6, 7, 5, 5}));
}

TEST_F(ScenarioActions, BuildingSaleOffersForTheEventsDuration)
{
    const std::unique_ptr<cScenarioAction> action = Make("building_sale");
    action->m_offerDuration = 25.0f;
    level.byCell[5] = ForSale(50, "a");
    // An empty parameter names no cell, so nothing is offered.
    action->Execute("");
    EXPECT_TRUE(level.calls.empty());
    action->Execute("5");
    EXPECT_EQ(level.calls, Calls{"sale 50 for 25"});
}

TEST_F(ScenarioActions, ABuildingSaleWithoutItsBuildingIsSkipped)
{
    const std::unique_ptr<cScenarioAction> action = Make("building_sale");
    level.byCell[5] = ForSale(50, "a");
    // Cell 5 still maps to building 50, but 50 is gone, and cell 9 holds nothing; both are logged
    // as missing.
    level.gone = {50};
    testing::internal::CaptureStderr();
    action->Execute("5");
    action->Execute("9");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(level.calls.empty());
    EXPECT_NE(log.find("(\"5\"): its building is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("(\"9\"): its building is missing"), std::string::npos) << log;
    // An event whose cell holds no building is still done with.
    action->m_params = {"9"};
    EXPECT_TRUE(action->Update(0.0f));
}

// [sale_by_type]

TEST_F(ScenarioActions, SaleByTypeCheck)
{
    const std::unique_ptr<cScenarioAction> action = Make("sale_by_type");
    // An empty list gives no candidate.
    EXPECT_FALSE(action->Check("a"));
    cScenarioBuilding notForSale = ForSale(1, "a");
    notForSale.canBePutOnSale = false;
    // Type "a" has only a building that cannot be put on sale, so it fails; "b" passes.
    level.buildings = {notForSale, ForSale(2, "b")};
    EXPECT_FALSE(action->Check("a"));
    EXPECT_TRUE(action->Check("b"));
    action->Execute("a");
    EXPECT_TRUE(level.calls.empty());
}

TEST_F(ScenarioActions, SaleByTypeTakesTheOnlyCandidateWithoutADraw)
{
    const std::unique_ptr<cScenarioAction> action = Make("sale_by_type");
    level.buildings = {ForSale(1, "b"), ForSale(2, "a")};
    // The first draw after seed 99 is noted, and the generator is reseeded, so the Random() below
    // shows whether the action drew at all.
    SeedRandom(99);
    const int firstDraw = Random();
    SeedRandom(99);
    action->Execute("a");
    // The duration is 20 while m_offerDuration stays at 0, so this kind does not take its duration
    // from that field.
    EXPECT_EQ(level.calls, Calls{"sale 2 for 20"});
    EXPECT_EQ(Random(), firstDraw);
}

TEST_F(ScenarioActions, SaleByTypeChoosesAmongSeveralWithTheGeneratorForTwentySeconds)
{
    const std::unique_ptr<cScenarioAction> action = Make("sale_by_type");
    // The candidates of type "a" are handles 1, 3, 4 and 5 in list order.
    level.buildings = {ForSale(1, "a"), ForSale(2, "b"), ForSale(3, "a"), ForSale(4, "a"), ForSale(5, "a")};
    for (uint32_t seed : {1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE(seed);
        level.calls.clear();
        const int32_t handles[] = {1, 3, 4, 5};
        const size_t index = NextDraw(seed, 4);
        action->Execute("a");
        EXPECT_EQ(level.calls, Calls{"sale " + std::to_string(handles[index]) + " for 20"});
    }
}

} // namespace
