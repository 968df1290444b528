/*
 * Checks the rules cGameState keeps without a profile file: which location was passed last and
 * which comes next, how becoming current opens research from the fixture's `research`
 * configuration, how research levels unlock building types, and how awards are granted from build
 * counts and saved tourists against the balance set by UseBalance. Reset and ShowInfo are checked
 * last; each case builds its own state.
 */
#include "game/progress/AwardTable.h"
#include "game/progress/cGameState.h"
#include "tests/progress/ProgressTestSupport.h"

#include "engine/scene/cGameObject.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST_F(ProgressTest, LastPassedAndNextLocationFollowTheRecords)
{
    struct sCase
    {
        std::map<std::string, cLocationRecord> locations;
        int lastPassed;
        const char* next;
    };
    // A record whose first number is 0 is not passed, so location7 is skipped and the answer is 3;
    // the next name is one past the last, but never beyond location40.
    const sCase cases[] = {
        {{}, 0, "location1"},
        {{{"location3", {2, 10}}, {"location7", {0, 0}}}, 3, "location4"},
        // Numbers, not keys, are compared: location10 sorts before location9 but is the later one.
        {{{"location10", {1, 0}}, {"location9", {4, 0}}}, 10, "location11"},
        {{{"location39", {4, 0}}}, 39, "location40"},
        {{{"location40", {1, 0}}}, 40, "location40"},
        // Keys too short to hold a number (a damaged or foreign file) count as location 0.
        {{{"location", {1, 0}}, {"loc", {3, 0}}}, 0, "location1"},
        // Only a plain decimal number names a location: a number that merely leads the rest names none.
        {{{"location3x", {2, 0}}, {"location 5", {1, 0}}, {"location07", {1, 0}}, {"location+6", {1, 0}}}, 0,
         "location1"},
        {{{"location-2", {1, 0}}, {"location2", {1, 0}}}, 2, "location3"},
    };
    for (const sCase& test : cases)
    {
        cGameState state;
        state.m_locations = test.locations;
        EXPECT_EQ(state.GetLastPassedLocation(), test.lastPassed) << test.next;
        EXPECT_EQ(state.GetNextLocationName(), test.next);
    }
}

TEST_F(ProgressTest, ANewPlayerHasOnlyTheResearchOpenAtTheStart)
{
    // The number with each button is the location after which it opens: with none passed, lift (0)
    // and rink (-1) open at level 0, snowcat and hotel stay at -1, and the special cafe is entered
    // at 0.
    research.buttons = {{"lift", 0}, {"snowcat", 2}, {"hotel", 5}, {"rink", -1}};
    research.specials = {"cafe"};
    cGameState state;
    state.MakeCurrent();
    EXPECT_EQ(state.m_researchLevels,
              (std::map<std::string, int32_t>{{"lift", 0}, {"snowcat", -1}, {"hotel", -1}, {"rink", 0}, {"cafe", 0}}));
    EXPECT_EQ(cGameState::GetCurrent(), &state);
}

TEST_F(ProgressTest, BecomingCurrentOpensTheResearchOfTheLastPassedLocation)
{
    research.buttons = {{"lift", 0}, {"snowcat", 2}, {"hotel", 5}};
    research.specials = {"cafe"};
    cGameState state;
    state.m_locations = {{"location3", {2, 0}}};
    // Bought stars stay; a name the player has never seen is entered open.
    state.m_researchLevels = {{"lift", 2}, {"snowcat", -1}, {"hotel", -1}};
    state.m_nNewLocation = 5;
    // With location3 passed, snowcat (2) rises from -1 to 0, hotel (5) stays at -1, lift keeps its
    // bought 2, and m_nNewLocation is cleared.
    state.MakeCurrent();
    EXPECT_EQ(state.m_researchLevels,
              (std::map<std::string, int32_t>{{"lift", 2}, {"snowcat", 0}, {"hotel", -1}, {"cafe", 0}}));
    EXPECT_EQ(state.m_nNewLocation, 0);
    EXPECT_TRUE(state.GetSystemCursor());
    EXPECT_TRUE(state.GetHardwareCursor());
}

TEST_F(ProgressTest, WithoutAResearchConfigurationBecomingCurrentKeepsTheLevels)
{
    // The research buttons service is set to null for the scope, so MakeCurrent has no buttons and
    // leaves every level as it stands.
    const cScopedService<cResearchButtons> none(ResearchButtonsSlot(), nullptr);
    cGameState state;
    state.m_researchLevels = {{"lift", -1}};
    state.MakeCurrent();
    EXPECT_EQ(state.m_researchLevels, (std::map<std::string, int32_t>{{"lift", -1}}));
}

TEST_F(ProgressTest, TheCurrentStateIsForgottenWhenItIsDestroyed)
{
    auto first = std::make_unique<cGameState>();
    first->MakeCurrent();
    {
        // Destroying a state that is not current leaves the current one in place; only destroying
        // the current one clears it.
        cGameState other;
        EXPECT_EQ(cGameState::GetCurrent(), first.get());
    }
    EXPECT_EQ(cGameState::GetCurrent(), first.get());
    first.reset();
    EXPECT_EQ(cGameState::GetCurrent(), nullptr);
}

TEST_F(ProgressTest, ResearchLevelsReadThreeForAnAbsentName)
{
    cGameState state;
    state.m_researchLevels = {{"lift", -1}, {"cafe", 1}, {"hotel", 3}};
    EXPECT_EQ(state.GetResearchLevel("lift"), -1);
    // An absent name reads 3, the level that counts as complete, so an unknown name never blocks
    // AreAllResearched.
    EXPECT_EQ(state.GetResearchLevel("nowhere"), 3);
    EXPECT_FALSE(state.IsResearchComplete("cafe"));
    EXPECT_TRUE(state.IsResearchComplete("hotel"));
    EXPECT_TRUE(state.IsResearchComplete("nowhere"));
    EXPECT_TRUE(state.AreAllResearched({}));
    EXPECT_TRUE(state.AreAllResearched({"hotel", "nowhere"}));
    EXPECT_FALSE(state.AreAllResearched({"hotel", "cafe"}));

    // EnableResearch raises only -1 to 0 and enters absent names at 0; cafe keeps its 1.
    state.EnableResearch("lift");
    state.EnableResearch("cafe");
    state.EnableResearch("rink");
    EXPECT_EQ(state.GetResearchLevel("lift"), 0);
    EXPECT_EQ(state.GetResearchLevel("cafe"), 1);
    EXPECT_EQ(state.GetResearchLevel("rink"), 0);
}

TEST_F(ProgressTest, BuildingTypesAreUnlockedByTheirResearchLevel)
{
    research.specials = {"cafe", "snow_park"};
    cGameState state;
    state.MakeCurrent();
    struct sCase
    {
        const char* type;
        std::map<std::string, int32_t> levels;
        bool unlocked;
    };
    // "hotel#2" needs a hotel level of at least 2; with no entry the level reads 3, so hotel#3 is
    // open and hotel#4 is not.
    const sCase cases[] = {
        {"hotel#2", {{"hotel", 3}}, true},
        {"hotel#2", {{"hotel", 2}}, true},
        {"hotel#2", {{"hotel", 1}}, false},
        {"hotel#2", {{"hotel", 0}}, false},
        {"hotel#2", {{"hotel", -1}}, false},
        {"hotel#2", {}, true},
        {"hotel#3", {}, true},
        {"hotel#4", {}, false},
        // The research name ends at the first "#", and the level is all the rest: "2#1" is no level, so the key
        // names no research level (logged) and needs none, as "big#" does.
        {"big#2#1", {{"big", 1}}, true},
        {"big#2", {{"big", 1}}, false},
        // A special building's level follows its last "_".
        {"cafe_1", {{"cafe", 1}}, true},
        {"cafe_1", {{"cafe", 0}}, false},
        {"cafe_1", {{"cafe", -1}}, false},
        {"snow_park_2", {{"snow_park", 1}}, false},
        {"snow_park_2", {{"snow_park", 2}}, true},
        // Types whose stem is no special building need no research.
        {"lift_3", {{"lift", -1}}, true},
        {"ground_9_6", {}, true},
        {"road", {{"road", -1}}, true},
    };
    // IsBuildingUnlocked reads the current state, which is why `state` was made current above and
    // its levels are swapped in per case.
    for (const sCase& test : cases)
    {
        state.m_researchLevels = test.levels;
        EXPECT_EQ(IsBuildingUnlocked(test.type), test.unlocked) << test.type;
    }
}

TEST_F(ProgressTest, TheTenthAwardBringsTheLastOne)
{
    cGameState state;
    for (int id = 1; id <= 9; ++id)
        ASSERT_TRUE(state.AddAward(id));
    // A held id is refused and adds nothing; ten distinct ids 1 to 10 append 11, which can then
    // not be added again.
    EXPECT_FALSE(state.AddAward(4));
    EXPECT_EQ(state.m_awards.size(), 9u);
    EXPECT_TRUE(state.AddAward(10));
    EXPECT_EQ(state.m_awards, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(state.AddAward(11));
}

TEST_F(ProgressTest, AStemCountsEveryVariantAndGrantsOnceAtItsCount)
{
    UseBalance(R"(<a type="cottage" name="20cottage" count="20"/><a type="hut_big" name="20hut" count="2"/>)");
    cGameState state;
    // Both variants count under the stem "cottage", the text before the last "_", so only the
    // twentieth build, cottage_3, returns the award's id.
    for (int built = 1; built < 20; ++built)
        ASSERT_EQ(state.CountBuiltBuilding(built % 2 ? "cottage_2" : "cottage_1"), 0) << built;
    EXPECT_EQ(state.CountBuiltBuilding("cottage_3"), AwardId("20cottage"));
    EXPECT_EQ(state.CountBuiltBuilding("cottage_2"), 0);
    // Counting goes on past the threshold, reaching 21, but a count that has passed it grants
    // nothing.
    EXPECT_EQ(state.m_buildCounts, (std::map<std::string, int32_t>{{"cottage", 21}}));
    EXPECT_EQ(state.m_awards, (std::vector<int32_t>{3}));

    // A type with an entry of its own is counted under its whole name.
    EXPECT_EQ(state.CountBuiltBuilding("hut_big"), 0);
    // The second build reaches hut_big's count of 2 and returns the id 1 of the award it grants.
    EXPECT_EQ(state.CountBuiltBuilding("hut_big"), 1);
    EXPECT_EQ(state.m_buildCounts.at("hut_big"), 2);
    // A type without an entry is not counted at all.
    EXPECT_EQ(state.CountBuiltBuilding("lift_1"), 0);
    EXPECT_EQ(state.m_buildCounts.count("lift"), 0u);
    EXPECT_EQ(state.m_buildCounts.count("lift_1"), 0u);
}

TEST_F(ProgressTest, ACountAlreadyPastTheThresholdNeverGrants)
{
    UseBalance(R"(<a type="cafe" name="15cafe" count="15"/>)");
    cGameState state;
    // The award comes only when the count meets the threshold exactly; starting at 16, past 15, it
    // never does.
    state.m_buildCounts["cafe"] = 16;
    for (int built = 0; built < 30; ++built)
        EXPECT_EQ(state.CountBuiltBuilding("cafe_1"), 0);
    EXPECT_TRUE(state.m_awards.empty());
}

TEST_F(ProgressTest, AnAwardHeldAlreadyOrUnknownIsNotGrantedAgain)
{
    UseBalance(R"(<a type="cafe" name="15cafe" count="1"/><a type="school" name="4school" count="1"/>)"
               R"(<a type="barn" name="no_such_award" count="1"/>)");
    cGameState state;
    state.m_awards = {AwardId("15cafe")};
    // The cafe's count is met, but its award is held already, so 0 comes back.
    EXPECT_EQ(state.CountBuiltBuilding("cafe"), 0);
    EXPECT_EQ(state.CountBuiltBuilding("school"), AwardId("4school"));
    // The barn's entry names no award in the table, so nothing is granted, though the build is
    // still counted.
    EXPECT_EQ(state.CountBuiltBuilding("barn"), 0);
    EXPECT_EQ(state.m_buildCounts.at("barn"), 1);
    // New awards are appended in the order granted, after those held.
    EXPECT_EQ(state.m_awards, (std::vector<int32_t>{6, 5}));
}

TEST_F(ProgressTest, TheSixtiethSavedTouristGrantsItsAwardOnce)
{
    UseBalance(R"(<a type="saved_tourists" name="whatever" count="60"/>)");
    cGameState state;
    for (int saved = 1; saved < 60; ++saved)
        ASSERT_EQ(state.CountSavedTourist(), 0);
    // The sixtieth saved tourist returns award id 4, and the sixty-first returns 0.
    EXPECT_EQ(state.CountSavedTourist(), 4);
    EXPECT_EQ(state.CountSavedTourist(), 0);
    EXPECT_EQ(state.m_nSavedTourists, 61);
    EXPECT_EQ(state.m_awards, (std::vector<int32_t>{4}));
}

TEST_F(ProgressTest, WithoutABalanceNothingIsCountedOrGranted)
{
    cGameState state;
    EXPECT_EQ(state.CountBuiltBuilding("cottage_1"), 0);
    EXPECT_EQ(state.CountSavedTourist(), 0);
    EXPECT_TRUE(state.m_buildCounts.empty());
    // Without a balance the saved tourist is still counted, to 1, while no building count is kept.
    EXPECT_EQ(state.m_nSavedTourists, 1);
    EXPECT_TRUE(state.m_awards.empty());
}

TEST_F(ProgressTest, ResetEmptiesTheProgressButKeepsThePlayer)
{
    cGameState state;
    state.m_bMale = false;
    state.m_nLogo = 3;
    state.m_bonuses = {"double_income"};
    state.m_characters = {"ranger"};
    state.m_locations = {{"location1", {4, 5}}};
    state.m_awards = {1};
    state.GetPurse().Set(cPurse::eItem::Wealth, 50);
    state.GetLedger().Set(cLedger::eItem::Money, 70);
    state.m_bResearching = true;
    state.m_researchName = "lift";
    state.m_lastLocation = "location1";
    // Reset clears locations, awards, purse, ledger and research, and keeps who the player is:
    // gender, logo, bonuses and characters.
    state.Reset();
    EXPECT_TRUE(state.m_locations.empty());
    EXPECT_TRUE(state.m_awards.empty());
    EXPECT_EQ(state.GetPurse().GetWealth(), 0);
    EXPECT_EQ(state.GetLedger().GetMoney(), 0);
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_TRUE(state.m_researchName.empty());
    EXPECT_TRUE(state.m_lastLocation.empty());
    EXPECT_FALSE(state.m_bMale);
    EXPECT_EQ(state.m_nLogo, 3);
    EXPECT_EQ(state.m_bonuses, std::vector<std::string>{"double_income"});
    EXPECT_EQ(state.m_characters, std::vector<std::string>{"ranger"});
}

TEST_F(ProgressTest, ShowInfoPutsTheLogoIntoTheForm)
{
    cGameState state;
    state.m_nLogo = 7;
    cGameObject form("profile_info");
    auto* logo = new cGameObject("logo", &form);
    logo->SetVisible(false);
    state.ShowInfo(&form);
    EXPECT_TRUE(logo->IsVisible());
    // The logo number is written as a decimal string to the "logo" child's "logo" property, and
    // the child is made visible.
    EXPECT_EQ(logo->GetPropertyString("logo"), "7");

    cGameObject bare("bare");
    // Neither a form without a "logo" child nor a null form has an expectation; these calls must
    // only return.
    state.ShowInfo(&bare);
    state.ShowInfo(nullptr);
}
