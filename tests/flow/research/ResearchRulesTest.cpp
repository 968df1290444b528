/*
 * Tests the free research rules against a hand-built research table and a current game state.
 * These rules cover starting, advancing and finishing a research, buying a route, completing a
 * key, and buying a research level. The fixture also writes upgrade buttons and a building
 * configuration, because the level rules and the building library read their lines and level
 * prices from there rather than from the table. Tests reset the levels, points and running flag
 * they depend on in each row, since one state serves all rows. A separate content test loads a
 * configuration with malformed prices and checks that nothing of the damaged line can be bought.
 */
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingLibrary.h"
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
    // By the tests below, each entry is time, start price in research points, second price, then
    // prerequisites. The second price is paid for finishing at once, or in money for a route. For
    // example, hotel#1 finishes at once for 400 (450 leaves 50), and route_2 sells for 500.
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
        // These level prices serve BuyResearchLevel (hotel: 100, 200, 300); the table above serves
        // the other rules.
        kit.WriteData("building_config.xml", R"(<config><building_config/><researches>
            <research building="hotel#1" money_time="100"/><research building="hotel#2" money_time="200"/>
            <research building="hotel#3" money_time="300"/><research building="tower_1" money_time="20"/>
        </researches></config>)");
        kit.Start();
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        state.MakeCurrent();
        // Opens the route line, so that route_2 is refused only for its hotel#1 prerequisite.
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
    // Each row starts from level 0 of hotel and fast and nothing running, so rows cannot affect
    // each other.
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
        state.GetPurse().Set(cPurse::eItem::ResearchPoints, c.points);
        EXPECT_EQ(StartResearch(state, table, c.key), c.accepted) << c.why;
        EXPECT_EQ(state.GetPurse().GetResearchPoints(), c.pointsAfter) << c.why;
        EXPECT_EQ(state.m_bResearching, c.running) << c.why;
    }
    // Only the fast#1 row completes a research at once, and its blueprint stays set after the
    // loop.
    EXPECT_TRUE(state.m_blueprints["fast#1"]);
}

TEST_F(ResearchRulesTest, ATimedResearchRunsItsTimeAndThenOpensItsLevel)
{
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 100);
    ASSERT_TRUE(StartResearch(state, table, "hotel#1"));
    EXPECT_EQ(state.m_researchName, "hotel#1");
    EXPECT_FLOAT_EQ(state.m_fResearchTime, 0.0f);
    // 59.5 s of 60 s is not enough; the following 0.5 s reaches exactly 60 and finishes it.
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
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    ASSERT_TRUE(StartResearch(state, table, "hotel#1"));
    // tower_1 has 10 s of time, so it would need the running slot; fast#1 has none and is
    // accepted. The purse ends at 1000 − 100 − 70.
    EXPECT_FALSE(StartResearch(state, table, "tower_1")) << "it would replace the paid running research";
    EXPECT_EQ(state.m_researchName, "hotel#1");
    EXPECT_TRUE(StartResearch(state, table, "fast#1"));
    EXPECT_EQ(state.m_researchName, "hotel#1");
    EXPECT_TRUE(state.m_bResearching);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 1000 - 100 - 70);
}

TEST_F(ResearchRulesTest, FinishingAtOnceNeedsTheSecondPriceAtTheClick)
{
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 100);
    EXPECT_FALSE(FinishResearchNow(state, table)) << "nothing runs";
    ASSERT_TRUE(StartResearch(state, table, "hotel#1"));
    // One point short of the 400 second price: refused with nothing taken and the research still
    // running.
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 399);
    EXPECT_FALSE(FinishResearchNow(state, table));
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 399);
    EXPECT_TRUE(state.m_bResearching);
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 450);
    EXPECT_TRUE(FinishResearchNow(state, table));
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 50);
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_EQ(state.GetResearchLevel("hotel"), 1);
    EXPECT_FALSE(FinishResearchNow(state, table)) << "a second finish pays nothing";
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 50);
}

TEST_F(ResearchRulesTest, ARouteIsPaidWithMoneyAndNeverTouchesTheRunningResearch)
{
    // route_2 costs 500 money.
    struct Case
    {
        int32_t wealth;
        bool bought;
        int32_t wealthAfter;
        const char* why;
    };
    const Case cases[] = {
        {499, false, 499, "one short"},
        {500, true, 0, "exactly the price buys it"},
        {800, true, 300, "the rest stays"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Clearing the blueprints makes route_2 unbought again for each row; starting slow#1 costs
        // 50 of the 100 points, which is why 50 points remain in every row.
        state.m_blueprints.clear();
        state.m_researchLevels["route"] = 1;
        state.m_researchLevels["hotel"] = 1;
        state.m_researchLevels["slow"] = 0;
        state.m_bResearching = false;
        state.GetPurse().Set(cPurse::eItem::ResearchPoints, 100);
        ASSERT_TRUE(StartResearch(state, table, "slow#1"));
        // A running research at 12 s, checked afterwards to be untouched by the route purchase.
        state.m_fResearchTime = 12.0f;

        state.GetPurse().Set(cPurse::eItem::Wealth, c.wealth);
        EXPECT_EQ(BuyRoute(state, table, "route_2"), c.bought);
        EXPECT_EQ(state.GetPurse().GetWealth(), c.wealthAfter);
        EXPECT_EQ(IsResearchDone("route_2"), c.bought) << "done at once, not after a frame";
        EXPECT_EQ(state.GetPurse().GetResearchPoints(), 50) << "research points are not the route's currency";
        EXPECT_EQ(state.m_researchName, "slow#1");
        EXPECT_TRUE(state.m_bResearching);
        EXPECT_FLOAT_EQ(state.m_fResearchTime, 12.0f);
    }
    // After the last row route_2 is open, and the 300 left from that row stays.
    EXPECT_FALSE(BuyRoute(state, table, "route_2")) << "an open route is not sold twice";
    EXPECT_EQ(state.GetPurse().GetWealth(), 300);
}

TEST_F(ResearchRulesTest, ARouteWhosePrerequisiteIsMissingIsRefused)
{
    state.m_researchLevels["hotel"] = 0;
    state.GetPurse().Set(cPurse::eItem::Wealth, 5000);
    EXPECT_FALSE(BuyRoute(state, table, "route_2"));
    EXPECT_EQ(state.GetPurse().GetWealth(), 5000);
}

TEST_F(ResearchRulesTest, CompletingNeverLowersALevelAndRefusesLevelsOutsideTheTable)
{
    // Completing hotel#1 (level 1) over level 3 leaves 3. tower_9 names a level outside 1 to 3: it
    // is logged and not applied, yet its blueprint is still recorded.
    state.m_researchLevels["hotel"] = 3;
    CompleteResearch(state, "hotel#1");
    EXPECT_EQ(state.GetResearchLevel("hotel"), 3);
    testing::internal::CaptureStderr();
    CompleteResearch(state, "tower_9");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("outside 1 to 3"), std::string::npos);
    EXPECT_EQ(state.GetResearchLevel("tower"), 0);
    EXPECT_TRUE(state.m_blueprints["tower_9"]);
}

// The upgrade buttons and the research scene sell research levels one by one at the configured price of the next
// level (hotel: 100, 200, 300).
TEST_F(ResearchRulesTest, AResearchLevelIsBoughtOnlyFromAnAvailableLevelBelowTheTop)
{
    // A row whose level stays is a refusal, which takes no points.
    struct Case
    {
        const char* why;
        int32_t level, points;
        int32_t levelAfter, pointsAfter;
    };
    // With prices 100, 200 and 300, level 1 with 250 points pays 200 and keeps 50; level 2 with
    // 300 pays the last price exactly.
    const Case cases[] = {
        {"not yet available: the game opens it before it is sold", -1, 1000, -1, 1000},
        {"below not available", -4, 1000, -4, 1000},
        {"one point short", 0, 99, 0, 99},
        {"exactly the first price", 0, 100, 1, 0},
        {"the second level's price", 1, 250, 2, 50},
        {"the last level", 2, 300, 3, 0},
        {"complete", 3, 1000, 3, 1000},
        {"past the top counts as complete", 7, 1000, 7, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        state.m_researchLevels["hotel"] = c.level;
        state.GetPurse().Set(cPurse::eItem::ResearchPoints, c.points);
        // A row is expected to succeed exactly when its level changes, matching the refusal rule
        // stated above.
        EXPECT_EQ(BuyResearchLevel(state, "hotel"), c.levelAfter != c.level);
        EXPECT_EQ(state.GetResearchLevel("hotel"), c.levelAfter);
        EXPECT_EQ(state.GetPurse().GetResearchPoints(), c.pointsAfter);
    }
}

TEST_F(ResearchRulesTest, ARunningResearchTheTableLostIsStopped)
{
    // A running research whose key the table does not hold is stopped on the next advance, with a
    // log line and no blueprint.
    state.m_bResearching = true;
    state.m_researchName = "gone#1";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AdvanceResearch(state, table, 1.0f));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not in the research table"), std::string::npos);
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_FALSE(state.m_blueprints["gone#1"]);
}

// A price in the content that only starts with a number ("0x10" read as 0) would sell the research or the route
// for nothing. The price is refused with a line naming the file, the research, the field and the value; the
// research is left out of the table and its whole line out of the configuration, so nothing of the line is ever
// bought: not the damaged research, and not a sound one of the same line either (route_1 beside a damaged route_2).
TEST(ResearchRulesContent, APriceThatIsNoWholeNumberSellsNothingOfItsLine)
{
    // Each row damages one price with "0x10". The third row also carries a sound route_1 on the
    // same line to show it is withheld as well.
    const struct
    {
        const char* key;
        const char* line;
        const char* researches;
        const char* refused;
        cPurse::eItem currency;
    } cases[] = {
        {"tower_1", "tower", R"(<research building="tower_1" time="0" money_time="0x10" money_fast="5"/>)",
         "tower_1]/money_time", cPurse::eItem::ResearchPoints},
        {"route_1", "route", R"(<research building="route_1" time="0" money_time="0" money_fast="0x10"/>)",
         "route_1]/money_fast", cPurse::eItem::Wealth},
        {"route_1", "route", R"(<research building="route_1" time="0" money_time="0" money_fast="50"/>
                                <research building="route_2" time="0" money_time="0x10" money_fast="90"/>)",
         "route_2]/money_time", cPurse::eItem::Wealth},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.refused);
        // A new kit per row, so each configuration is loaded on its own.
        cGameLogicKit kit;
        kit.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons><special name="tower"/><special name="route"/>
            </upgrade_buttons>)");
        kit.WriteData("building_config.xml",
                      std::string("<config><building_config/><researches>") + c.researches + "</researches></config>");
        kit.Start();
        const cScopedService<cResearchButtons> installed(ResearchButtonsSlot(), &BuildingConfigResearch());
        // Stderr is captured before the state is made current and the researches are read, so the
        // refusal line lands in the log either way.
        testing::internal::CaptureStderr();
        cGameState state;
        state.MakeCurrent();
        const ResearchTable& table = cBuildingLibrary::GetInstance()->GetResearches();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("building_config.xml: researches/research[") + c.refused +
                           " is \"0x10\", which is no number; the research is left out"),
                  std::string::npos)
            << log;
        // Level −1 is the value the level rules treat as not yet available; here it shows the
        // whole line was left out.
        EXPECT_EQ(state.GetResearchLevel(c.line), -1);

        state.GetPurse().Set(c.currency, 5000);
        // Routes are bought with wealth through BuyRoute; the tower row goes through StartResearch
        // with research points. In both cases 5000 of the currency stays untouched.
        EXPECT_FALSE(c.currency == cPurse::eItem::Wealth ? BuyRoute(state, table, c.key)
                                                         : StartResearch(state, table, c.key));
        EXPECT_EQ(state.GetPurse().Get(c.currency), 5000);
        EXPECT_FALSE(IsResearchDone(c.key));
    }
}

} // namespace
