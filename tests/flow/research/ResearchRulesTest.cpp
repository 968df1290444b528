#include "game/buildings/BuildingConfigResearch.h"
#include "game/flow/research/ResearchRules.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// hotel#1 runs 60 s; bonus_1 is a plain key (always done); slow#1 needs hotel#1; fast#1 has no time; the special
// building tower sells tower_1; route_2 is a route of the special building "route".
ResearchTable Table()
{
    ResearchTable table;
    table["hotel#1"] = {60.0f, 100, 400, {}};
    table["slow#1"] = {30.0f, 50, 200, {"hotel#1"}};
    table["fast#1"] = {0.0f, 70, 0, {}};
    table["tower_1"] = {10.0f, 20, 90, {}};
    table["route_2"] = {20.0f, 0, 500, {"hotel#1"}};
    return table;
}

class ResearchRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons>
            <group><button name="hotel" opens_after="0"/><button name="slow" opens_after="0"/>
                <button name="fast" opens_after="0"/></group>
            <special name="tower"/><special name="route"/>
        </upgrade_buttons>)");
        kit.Start();
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        state.MakeCurrent();
        state.m_researchLevels["route"] = 1;
    }

    cGameLogicKit kit;
    cGameState state;
    const ResearchTable table = Table();
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

TEST_F(ResearchRulesTest, StartingTakesThePriceAndEitherRunsOrFinishesAtOnce)
{
    struct Case
    {
        const char* key;
        int32_t points;
        bool accepted;
        int32_t pointsAfter;
        bool running;
        const char* why;
    };
    const Case cases[] = {
        {"hotel#1", 100, true, 0, true, "a timed research runs, paid in full"},
        {"hotel#1", 99, false, 99, false, "one point short"},
        {"fast#1", 70, true, 0, false, "no time: done at the click"},
        {"slow#1", 500, false, 500, false, "its prerequisite hotel#1 is not done"},
        {"nothing#1", 500, false, 500, false, "not in the table"},
        {"bonus_1", 500, false, 500, false, "a plain key is always done"},
    };
    for (const Case& c : cases)
    {
        state.m_researchLevels["hotel"] = 0;
        state.m_researchLevels["fast"] = 0;
        state.m_bResearching = false;
        state.m_nResearchPoints = c.points;
        EXPECT_EQ(StartResearch(state, table, c.key), c.accepted) << c.why;
        EXPECT_EQ(state.m_nResearchPoints, c.pointsAfter) << c.why;
        EXPECT_EQ(state.m_bResearching, c.running) << c.why;
    }
    EXPECT_TRUE(state.m_blueprints["fast#1"]);
}

TEST_F(ResearchRulesTest, ATimedResearchRunsItsTimeAndThenOpensItsLevel)
{
    state.m_nResearchPoints = 100;
    ASSERT_TRUE(StartResearch(state, table, "hotel#1"));
    EXPECT_EQ(state.m_researchName, "hotel#1");
    EXPECT_FLOAT_EQ(state.m_fResearchTime, 0.0f);
    EXPECT_FALSE(AdvanceResearch(state, table, 59.5f));
    EXPECT_FALSE(IsResearchDone("hotel#1"));
    EXPECT_FLOAT_EQ(ResearchFraction(state, table.at("hotel#1")), 59.5f / 60.0f);
    EXPECT_TRUE(AdvanceResearch(state, table, 0.5f)) << "reaching the time finishes it";
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_TRUE(state.m_blueprints["hotel#1"]);
    EXPECT_EQ(state.GetResearchLevel("hotel"), 1);
    EXPECT_TRUE(IsBuildingUnlocked("hotel#1")) << "the building library opens the level from now on";
    EXPECT_FALSE(AdvanceResearch(state, table, 10.0f)) << "nothing runs any more";
}

TEST_F(ResearchRulesTest, WhileOneRunsOnlyAResearchWithoutTimeStarts)
{
    state.m_nResearchPoints = 1000;
    ASSERT_TRUE(StartResearch(state, table, "hotel#1"));
    EXPECT_FALSE(StartResearch(state, table, "tower_1")) << "it would replace the paid running research";
    EXPECT_EQ(state.m_researchName, "hotel#1");
    EXPECT_TRUE(StartResearch(state, table, "fast#1"));
    EXPECT_EQ(state.m_researchName, "hotel#1");
    EXPECT_TRUE(state.m_bResearching);
    EXPECT_EQ(state.m_nResearchPoints, 1000 - 100 - 70);
}

TEST_F(ResearchRulesTest, FinishingAtOnceNeedsTheSecondPriceAtTheClick)
{
    state.m_nResearchPoints = 100;
    EXPECT_FALSE(FinishResearchNow(state, table)) << "nothing runs";
    ASSERT_TRUE(StartResearch(state, table, "hotel#1"));
    state.m_nResearchPoints = 399;
    EXPECT_FALSE(FinishResearchNow(state, table));
    EXPECT_EQ(state.m_nResearchPoints, 399);
    EXPECT_TRUE(state.m_bResearching);
    state.m_nResearchPoints = 450;
    EXPECT_TRUE(FinishResearchNow(state, table));
    EXPECT_EQ(state.m_nResearchPoints, 50);
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_EQ(state.GetResearchLevel("hotel"), 1);
    EXPECT_FALSE(FinishResearchNow(state, table)) << "a second finish pays nothing";
    EXPECT_EQ(state.m_nResearchPoints, 50);
}

TEST_F(ResearchRulesTest, ARouteIsPaidWithMoneyAndNeverTouchesTheRunningResearch)
{
    state.m_nResearchPoints = 100;
    state.m_researchLevels["hotel"] = 1;
    state.m_researchLevels["slow"] = 0;
    ASSERT_TRUE(StartResearch(state, table, "slow#1"));
    state.m_fResearchTime = 12.0f;

    state.m_nWealth = 499;
    EXPECT_FALSE(BuyRoute(state, table, "route_2")) << "too little money";
    EXPECT_EQ(state.m_nWealth, 499);
    EXPECT_FALSE(IsResearchDone("route_2"));

    state.m_nWealth = 800;
    EXPECT_TRUE(BuyRoute(state, table, "route_2"));
    EXPECT_EQ(state.m_nWealth, 300);
    EXPECT_EQ(state.m_nResearchPoints, 50) << "research points are not the route's currency";
    EXPECT_TRUE(IsResearchDone("route_2")) << "done at once, not after a frame";
    EXPECT_EQ(state.m_researchName, "slow#1");
    EXPECT_TRUE(state.m_bResearching);
    EXPECT_FLOAT_EQ(state.m_fResearchTime, 12.0f);

    EXPECT_FALSE(BuyRoute(state, table, "route_2")) << "an open route is not sold twice";
    EXPECT_EQ(state.m_nWealth, 300);
}

TEST_F(ResearchRulesTest, ARouteWhosePrerequisiteIsMissingIsRefused)
{
    state.m_researchLevels["hotel"] = 0;
    state.m_nWealth = 5000;
    EXPECT_FALSE(BuyRoute(state, table, "route_2"));
    EXPECT_EQ(state.m_nWealth, 5000);
}

TEST_F(ResearchRulesTest, CompletingNeverLowersALevelAndRefusesLevelsOutsideTheTable)
{
    state.m_researchLevels["hotel"] = 3;
    CompleteResearch(state, "hotel#1");
    EXPECT_EQ(state.GetResearchLevel("hotel"), 3);
    testing::internal::CaptureStderr();
    CompleteResearch(state, "tower_9");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("outside 1 to 3"), std::string::npos);
    EXPECT_EQ(state.GetResearchLevel("tower"), 0);
    EXPECT_TRUE(state.m_blueprints["tower_9"]);
}

TEST_F(ResearchRulesTest, ARunningResearchTheTableLostIsStopped)
{
    state.m_bResearching = true;
    state.m_researchName = "gone#1";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AdvanceResearch(state, table, 1.0f));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not in the research table"), std::string::npos);
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_FALSE(state.m_blueprints["gone#1"]);
}

} // namespace
