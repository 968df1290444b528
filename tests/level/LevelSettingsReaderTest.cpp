/*
 * Tests ReadLevelSettings against a cRecordingSettingsLevel, which writes each call the reader
 * makes into calls as a short text and keeps the events it is given. The fixture parses XML text
 * or a file from the source tree and reads it under the name "test_settings.xml", which the log
 * checks look for. Body drops the two clearing calls the reader makes first and the two refreshing
 * calls it makes last, leaving only what the file's elements caused. The tests cover element
 * order, event sorting and merging, cell and building index checks, strict number parsing and
 * range limits, repeated reads, a missing file and the shipped content of the second location.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "game/level/LevelSettingsReader.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioActionRegistry.h"
#include "tests/level/cRecordingSettingsLevel.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

using Calls = std::vector<std::string>;

class LevelSettingsReader : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The function-local static runs RegisterScenarioActions only on its first call, however
        // often the suite set-up runs; event elements need the registry to turn kinds into
        // actions.
        static const bool registered = (RegisterScenarioActions(cScenarioActionRegistry::GetInstance()), true);
        (void)registered;
    }

    // A failed ASSERT here returns from this helper only, so the calling test goes on with
    // whatever the level holds.
    void ReadText(const std::string& text)
    {
        cXmlDocument document;
        ASSERT_TRUE(document.ParseText(text));
        // The file name passed here is the prefix every refusal line in these tests is matched
        // with.
        ReadLevelSettings(&document.root, level, "test_settings.xml");
    }

    void ReadFixture(const std::string& name) { ReadFile("tests/fixtures/level_settings/" + name); }

    void ReadFile(const std::string& name)
    {
        // Fixture paths are relative to FM_SOURCE_DIR, so the tests do not depend on the working
        // directory.
        std::ifstream in(std::string(FM_SOURCE_DIR) + "/" + name);
        // A missing fixture stops the read and names the file in the failure.
        ASSERT_TRUE(in) << name;
        std::ostringstream text;
        text << in.rdbuf();
        ReadText(text.str());
    }

    // The calls between the reader's opening clears and its closing refreshes.
    Calls Body() const
    {
        // With fewer than four calls there is no body between the clears and the refreshes, and
        // the iterator range below would be invalid; for example, exactly four calls give an empty
        // body.
        if (level.calls.size() < 4)
            return {};
        return Calls(level.calls.begin() + 2, level.calls.end() - 2);
    }

    // Each test gets a new recording level, so calls and events start empty.
    cRecordingSettingsLevel level;
};

TEST_F(LevelSettingsReader, WalksEveryElementInFileOrder)
{
    ReadFixture("every_element.xml");
    // The full list includes the clears at the start and the refreshes at the end, since this test
    // compares level.calls directly, not Body().
    const Calls expected = {
        "clear events", "clear offered",
        // cells: availability, cell type, water or land, road, work cell
        "available 5 no", "type 5 slope", "land 5", "road 5", "work 1,1,2,2",
        // settings: every attribute, in attribute order, including names the level does not bind
        "level money=1500", "level workers=3", "level custom_note=hello",
        // buildings: placed, then the attributes that mean something, in attribute order
        "place 6 hotel", "owned", "building min_cost=250", "building max_cost=250", "building upgrade=2",
        // available building types; the "other" child is not a building
        "offer hotel", "offer shop",
        "show resources", "refresh roads"};
    // Comparing whole lists also fixes the order between sections: cells, settings, buildings,
    // offered types.
    EXPECT_EQ(level.calls, expected);
}

// In the fixture, building_sale and breakdown both fall at 60 s; the sale stays first, so equal
// times keep their file order. The two breakdown targets become one action with two parameters.
TEST_F(LevelSettingsReader, EventsAreSortedByTimeAndOneTypeAtOneMomentBecomesOneAction)
{
    ReadFixture("every_element.xml");
    struct Expected
    {
        const char* kind;
        float time;
        float offer;
        Calls params;
    };
    // "earthquake" at 50 s names no action kind: it is dropped.
    const std::vector<Expected> expected = {{"run_out_of_stock", 30.0f, 0.0f, {"hotel_button_0"}},
                                            {"sale_by_type", 45.0f, 0.0f, {"shop"}},
                                            {"building_sale", 60.0f, 15.0f, {"6"}},
                                            {"breakdown", 60.0f, 0.0f, {"hotel", "shop"}},
                                            {"drown_tourist", 90.0f, 0.0f, {"1"}}};
    // Five actions show the unknown "earthquake" kind was dropped, not kept as an empty action.
    ASSERT_EQ(level.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const cScenarioAction& action = *level.events[i];
        SCOPED_TRACE(expected[i].kind);
        EXPECT_EQ(action.GetKind(), expected[i].kind);
        EXPECT_EQ(action.m_time, expected[i].time);
        EXPECT_EQ(action.m_offerDuration, expected[i].offer);
        EXPECT_EQ(action.m_params, expected[i].params);
        // Settings events are one-shot: not periodic, and their timer has not run.
        EXPECT_FALSE(action.m_periodic);
        EXPECT_EQ(action.m_timer.GetElapsed(), 0.0f);
    }
}

TEST_F(LevelSettingsReader, CellElements)
{
    struct Case
    {
        const char* why;
        const char* cell;
        Calls expected;
    };
    // Read through these cases, the recording level's grid is 4 cells wide with 16 cells: index 16
    // is off the grid, and index 14 is x 2, y 3.
    const std::vector<Case> cases = {
        {"no marks make the cell available land", R"(<cell index="3"/>)", {"available 3 yes", "land 3"}},
        {"only the exact text True counts",
         R"(<cell index="3" unavailable="true" water="1" road="yes" work="TRUE" slope="true"/>)",
         {"available 3 yes", "land 3"}},
        {"water", R"(<cell index="3" water="True"/>)", {"available 3 yes", "water 3"}},
        {"a negative index changes nothing", R"(<cell index="-1" unavailable="True" road="True"/>)", {}},
        {"an index at the cell count is off the grid", R"(<cell index="16" unavailable="True"/>)", {}},
        {"a large index is off the grid", R"(<cell index="99999999" water="True"/>)", {}},
        // A text that is no number would otherwise read as 0 and change the first cell.
        {"an index that is not a number changes nothing", R"(<cell index="abc" unavailable="True"/>)", {}},
        {"an empty index changes nothing", R"(<cell index="" water="True"/>)", {}},
        {"no index reads as 0", R"(<cell water="True"/>)", {"available 0 yes", "water 0"}},
        {"unknown attributes and unknown cell types are ignored",
         R"(<cell index="2" colour="blue" cliff="True"/>)", {"available 2 yes", "land 2"}},
        {"with several cell types the last one wins", R"(<cell index="2" slope="True" view="True"/>)",
         {"available 2 yes", "type 2 view", "land 2"}},
        {"a cell type that is not True names none", R"(<cell index="2" slope="True" view="False"/>)",
         {"available 2 yes", "type 2 slope", "land 2"}},
        {"a work cell is the one-cell rectangle at x, y", R"(<cell index="14" work="True"/>)",
         {"available 14 yes", "land 14", "work 2,3,3,4"}},
        {"a road is asked for even on water: the grid refuses it there",
         R"(<cell index="7" water="True" road="True"/>)",
         {"available 7 yes", "water 7", "road 7"}},
    };
    // Each case clears the recorded calls, so Body() shows only this case's cell.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        level.calls.clear();
        // The single cell element is wrapped in the root and cells elements the reader walks.
        ReadText(std::string("<s><cells>") + c.cell + "</cells></s>");
        EXPECT_EQ(Body(), c.expected);
    }
}

// Each case sets whether the grid accepts the placement, so the reader's handling of a refused
// placement can be seen.
TEST_F(LevelSettingsReader, BuildingElements)
{
    struct Case
    {
        const char* why;
        const char* building;
        bool placed;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"index and type default to 0 and empty", R"(<building/>)", true, {"place 0 "}},
        {"owned only for the exact text True", R"(<building index="1" type="a" player_own="true"/>)", true,
         {"place 1 a", "not owned"}},
        {"attributes apply in attribute order",
         R"(<building index="1" type="a" upgrade="1" cost="7" player_own="True"/>)", true,
         {"place 1 a", "building upgrade=1", "building min_cost=7", "building max_cost=7", "owned"}},
        {"the event attributes and unknown names have no effect",
         R"(<building index="1" type="a" event_type="x" periodicity="5" count="2" random="1" probability="50"
            height="3"/>)",
         true, {"place 1 a"}},
        {"an index off the grid is refused", R"(<building index="16" type="a" player_own="True"/>)", true, {}},
        {"a negative index is refused", R"(<building index="-4" type="a" cost="5"/>)", true, {}},
        {"an index that is no number is refused", R"(<building index="first" type="a" cost="5"/>)", true, {}},
        {"a building the grid did not place gets no attributes", R"(<building index="2" type="a" cost="5"/>)",
         false, {"place 2 a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        level.calls.clear();
        // With placeSucceeds false the place call is still recorded, but no attribute call may
        // follow it.
        level.placeSucceeds = c.placed;
        ReadText(std::string("<s><buildings>") + c.building + "</buildings></s>");
        EXPECT_EQ(Body(), c.expected);
    }
}

// With no cells, cell and building elements are skipped whole, while settings still reach the
// level.
TEST_F(LevelSettingsReader, ALevelWithoutAGridTakesNoCellsOrBuildings)
{
    level.cellCount = 0;
    ReadText(R"(<s><cells><cell index="0" water="True"/></cells><buildings><building index="0" type="a"/>
             </buildings><settings money="5"/></s>)");
    EXPECT_EQ(Body(), Calls{"level money=5"});
}

// Forty records with two times give twenty equal-time records per time, past the thirty-two of the
// test's name. Even i is at 5 s and odd i at 1 s, and i divisible by 3 is a drowning, otherwise a
// sale.
TEST_F(LevelSettingsReader, EqualTimesKeepTheFileOrderBeyondThirtyTwoEvents)
{
    std::string text = "<s><events>";
    for (int i = 0; i < 40; ++i)
        text += "<e time=\"" + std::to_string(i % 2 == 0 ? 5 : 1) + "\" type=\"" +
                (i % 3 == 0 ? "drown_tourist" : "building_sale") + "\" target=\"" + std::to_string(i) + "\"/>";
    // Sorted by time, then by the first record of each type, the result is four actions: 1 s sale
    // (i=1), 1 s drowning (i=3), 5 s drowning (i=0), 5 s sale (i=2).
    ReadText(text + "</events></s>");
    // Per time, one action per type, with its targets in file order.
    ASSERT_EQ(level.events.size(), 4u);
    Calls oddDrown;
    Calls oddSale;
    Calls evenDrown;
    Calls evenSale;
    // Builds each group's expected targets in ascending i, which is file order.
    for (int i = 0; i < 40; ++i)
        ((i % 2 == 0) ? (i % 3 == 0 ? evenDrown : evenSale) : (i % 3 == 0 ? oddDrown : oddSale))
            .push_back(std::to_string(i));
    // At 1 s the first record is number 1 (a sale), then number 3 (a drowning).
    EXPECT_EQ(level.events[0]->GetKind(), "building_sale");
    EXPECT_EQ(level.events[0]->m_params, oddSale);
    EXPECT_EQ(level.events[1]->m_params, oddDrown);
    EXPECT_EQ(level.events[2]->GetKind(), "drown_tourist");
    EXPECT_EQ(level.events[2]->m_params, evenDrown);
    EXPECT_EQ(level.events[3]->m_params, evenSale);
}

// 60 and 60.001 are different moments, so "b" stays separate. "a" and "d" merge although a
// drowning lies between them in the file.
TEST_F(LevelSettingsReader, EventsOfOneTypeMergeOnlyAtTheExactSameTime)
{
    ReadText(R"(<s><events><e time="60" type="breakdown" target="a"/><e time="60.001" type="breakdown" target="b"/>
             <e time="60" type="drown_tourist" target="c"/><e time="60" type="breakdown" target="d"/></events></s>)");
    ASSERT_EQ(level.events.size(), 3u);
    EXPECT_EQ(level.events[0]->m_params, (Calls{"a", "d"}));
    EXPECT_EQ(level.events[1]->m_params, Calls{"c"});
    EXPECT_EQ(level.events[2]->m_params, Calls{"b"});
}

// Events that could never happen are refused with a word to the content's author.
TEST_F(LevelSettingsReader, EventsThatCanNeverHappenAreRefusedWithALogLineNamingTheFile)
{
    // Cell 5 holds an owned building and cell 6 an unowned one; the reader asks the level about
    // them when checking sale events.
    cScenarioBuilding owned;
    owned.owned = true;
    level.byCell[5] = owned;
    level.byCell[6] = cScenarioBuilding();
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(R"(<s><events>
        <e time="10" type="building_sale" target="5"/><e time="20" type="building_sale" target="6"/>
        <e time="30" type="run_out_of_stock" target="income_button_0"/>
        <e time="40" type="run_out_of_stock" target="hotel_button_2"/></events></s>)"));
    testing::internal::CaptureStderr();
    // Called directly so the file name in the log is "location9_settings", not the fixture's
    // default.
    ReadLevelSettings(&document.root, level, "location9_settings");
    const std::string log = testing::internal::GetCapturedStderr();
    // The sale of the owned building on cell 5 and the stock event on "income_button_0" are
    // refused; the other two stay.
    ASSERT_EQ(level.events.size(), 2u);
    EXPECT_EQ(level.events[0]->m_params, Calls{"6"}) << "a sale of a building the player does not own stays";
    EXPECT_EQ(level.events[1]->m_params, Calls{"hotel_button_2"});
    EXPECT_NE(log.find("\"location9_settings\": the event \"building_sale\" on \"5\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"run_out_of_stock\" on \"income_button_0\""), std::string::npos) << log;
}

// An event that gives no time happens at the start and one without a duration offers nothing for long; a word where
// the time or the duration stands is no number, not 0: the event would happen at the start (or its offer end at
// once), so it is dropped with a line instead.
TEST_F(LevelSettingsReader, AnEventWithoutTimeOrDurationHasZeroAndOneWithAWordIsDropped)
{
    // The first event has no time and no duration, so both read as 0. The other two carry words
    // where numbers stand.
    testing::internal::CaptureStderr();
    ReadText(R"(<s><events><e type="building_sale" target="3"/><e time="soon" type="breakdown" target="a"/>
             <e time="5" duration="long" type="building_sale" target="4"/></events></s>)");
    const std::string log = testing::internal::GetCapturedStderr();
    // Only the event with absent fields survives; both words cause a drop, with a line each.
    ASSERT_EQ(level.events.size(), 1u);
    EXPECT_EQ(level.events[0]->m_params, Calls{"3"});
    EXPECT_EQ(level.events[0]->m_time, 0.0f);
    EXPECT_EQ(level.events[0]->m_offerDuration, 0.0f);
    for (const char* line : {"events/e/time is \"soon\", which is no number; the event is dropped",
                             "events/e/duration is \"long\", which is no number; the event is dropped"})
        EXPECT_NE(log.find(std::string("test_settings.xml: ") + line), std::string::npos) << line << "\n" << log;
}

// Every number the level serves has a range; a damaged file's value outside it, NaN or an infinity is refused with
// a line naming the file, the field and the value, and the level keeps what it had (an event is dropped).
TEST_F(LevelSettingsReader, NumbersOutsideWhatTheLevelServesAreRefusedWithTheFileAndField)
{
    // A case with logged set to nullptr expects the value to be accepted; otherwise the log must
    // hold that text after the file name.
    struct Case
    {
        const char* why;
        const char* body;
        Calls expected;
        const char* logged;
    };
    // Accepted values reach the level as the file's raw text; for example " 500 " keeps its blanks
    // in the recorded call.
    const std::vector<Case> cases = {
        {"the largest money is the bound", R"(<settings money="1000000000"/>)", {"level money=1000000000"}, nullptr},
        {"money past the bound", R"(<settings money="1000000001"/>)", {}, "settings/money is 1000000001"},
        {"negative money", R"(<settings money="-1"/>)", {}, "settings/money is -1"},
        {"workers beyond the cars a level keeps", R"(<settings workers="2147483647" materials="40"/>)",
         {"level materials=40"}, "settings/workers is 2147483647, outside 0 to 200"},
        {"200 workers are served", R"(<settings workers="200"/>)", {"level workers=200"}, nullptr},
        {"digits past the 32-bit range", R"(<settings materials="99999999999999"/>)", {},
         "settings/materials is 99999999999999"},
        {"max_people", R"(<settings max_people="100001"/>)", {}, "settings/max_people is 100001"},
        {"initial_people", R"(<settings initial_people="-3"/>)", {}, "settings/initial_people is -3"},
        {"a medal time of NaN", R"(<settings gold_time="nan" silver_time="420"/>)", {"level silver_time=420"},
         "settings/gold_time is nan"},
        {"an infinite medal time", R"(<settings bronze_time="-inf"/>)", {}, "settings/bronze_time is -inf"},
        {"a medal time far past any play", R"(<settings silver_time="1e30"/>)", {},
         "settings/silver_time is 1e+30"},
        {"a chance over a hundred percent", R"(<settings drown_probability="101"/>)", {},
         "settings/drown_probability is 101"},
        {"a check period of infinity", R"(<settings repair_check="inf"/>)", {}, "settings/repair_check is inf"},
        {"names the level does not bind are text", R"(<settings custom="1e30"/>)", {"level custom=1e30"}, nullptr},
        {"a building's price", R"(<buildings><building index="1" type="a" cost="2147483647" upgrade="1"/></buildings>)",
         {"place 1 a", "building upgrade=1"}, "buildings/building/cost is 2147483647"},
        {"a building's upgrade level", R"(<buildings><building index="1" type="a" upgrade="4"/></buildings>)",
         {"place 1 a"}, "buildings/building/upgrade is 4, outside 0 to 3"},
        // A text that is no number would read as 0: a level without money, a building for nothing.
        {"money that is no number", R"(<settings money="inf"/>)", {}, "settings/money is \"inf\", which is no number"},
        {"workers written as a word", R"(<settings workers="many"/>)", {},
         "settings/workers is \"many\", which is no number"},
        {"a cell index that is no number", R"(<cells><cell index="abc" water="True"/></cells>)", {},
         "cell/index is \"abc\", which is no number"},
        {"a building index off the grid", R"(<buildings><building index="16" type="a"/></buildings>)", {},
         "building/index is 16, outside 0 to 15"},
        {"a building's price that is no number",
         R"(<buildings><building index="1" type="a" cost="nan"/></buildings>)", {"place 1 a"},
         "buildings/building/cost is \"nan\", which is no number"},
        // A text that only starts with a number would read as that start: 1 for "1e99", 0 for "0x10", 12 for "12abc".
        {"money with an exponent", R"(<settings money="1e99"/>)", {}, "settings/money is \"1e99\", which is no number"},
        {"money in hexadecimal", R"(<settings money="0x10"/>)", {}, "settings/money is \"0x10\", which is no number"},
        {"workers with an exponent", R"(<settings workers="1e99"/>)", {},
         "settings/workers is \"1e99\", which is no number"},
        {"materials in hexadecimal", R"(<settings materials="0x10"/>)", {},
         "settings/materials is \"0x10\", which is no number"},
        {"money with a word after it", R"(<settings money="12abc"/>)", {},
         "settings/money is \"12abc\", which is no number"},
        {"money in blanks", R"(<settings money=" 500 "/>)", {"level money= 500 "}, nullptr},
        // Times too: 300 for "300abc", 0 for "0x1A4", 600 for "600 700".
        {"a medal time with a word after it", R"(<settings gold_time="300abc" silver_time="420"/>)",
         {"level silver_time=420"}, "settings/gold_time is \"300abc\", which is no number"},
        {"a medal time in hexadecimal", R"(<settings bronze_time="0x1A4"/>)", {},
         "settings/bronze_time is \"0x1A4\", which is no number"},
        {"two medal times in one", R"(<settings silver_time="600 700"/>)", {},
         "settings/silver_time is \"600 700\", which is no number"},
        {"a chance with a sign after it", R"(<settings drown_probability="2.5%"/>)", {},
         "settings/drown_probability is \"2.5%\", which is no number"},
        {"a check period with a unit", R"(<settings drown_check="30s"/>)", {},
         "settings/drown_check is \"30s\", which is no number"},
        {"a medal time with a fraction, an exponent and blanks", R"(<settings gold_time=" 3.5e2 "/>)",
         {"level gold_time= 3.5e2 "}, nullptr},
        {"a cell index with more after it", R"(<cells><cell index="2x" water="True"/></cells>)", {},
         "cell/index is \"2x\", which is no number"},
        {"a building's upgrade level in hexadecimal",
         R"(<buildings><building index="1" type="a" upgrade="0x2"/></buildings>)", {"place 1 a"},
         "buildings/building/upgrade is \"0x2\", which is no number"},
    };
    // Each case starts from empty calls and its own captured log.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        level.calls.clear();
        testing::internal::CaptureStderr();
        ReadText(std::string("<s>") + c.body + "</s>");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Body(), c.expected);
        if (c.logged)
        {
            EXPECT_NE(log.find(std::string("test_settings.xml: ") + c.logged), std::string::npos) << log;
            // Each refusal line must also say that the level keeps its earlier value.
            EXPECT_NE(log.find("keeps"), std::string::npos) << log;
        }
        else
            EXPECT_EQ(log.find("outside"), std::string::npos) << log;
    }
}

// Times that are NaN, 1e30 or negative, an infinite duration, and times or durations that are not
// whole numbers each drop their event. A time of 1000000 s with a 20 s duration is still reachable
// and stays.
TEST_F(LevelSettingsReader, EventsAtMomentsTheClockNeverReachesAreDropped)
{
    testing::internal::CaptureStderr();
    ReadText(R"(<s><events><e time="nan" type="breakdown" target="a"/><e time="1e30" type="breakdown" target="b"/>
             <e time="-5" type="breakdown" target="c"/><e time="30" duration="inf" type="building_sale" target="1"/>
             <e time="1000000" duration="20" type="drown_tourist" target="1"/>
             <e time="300abc" type="breakdown" target="d"/><e time="0x1A4" type="breakdown" target="e"/>
             <e time="60" duration="600 700" type="building_sale" target="1"/></events></s>)");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(level.events.size(), 1u);
    // The single survivor is the drowning at 1000000 s.
    EXPECT_EQ(level.events[0]->GetKind(), "drown_tourist");
    for (const char* field : {"events/e/time is nan", "events/e/time is 1e+30", "events/e/time is -5",
                              "events/e/duration is inf", "events/e/time is \"300abc\", which is no number",
                              "events/e/time is \"0x1A4\", which is no number",
                              "events/e/duration is \"600 700\", which is no number"})
        EXPECT_NE(log.find(field), std::string::npos) << field << "\n" << log;
    // Besides the field lines, the log says that events were dropped.
    EXPECT_NE(log.find("the event is dropped"), std::string::npos);
}

// A second read clears only events and offered types. Grid changes from the first read stay, since
// no clearing call for cells or buildings appears.
TEST_F(LevelSettingsReader, ASecondReadReplacesEventsAndOfferedTypesAndAddsToTheGrid)
{
    ReadFixture("every_element.xml");
    ASSERT_EQ(level.events.size(), 5u);
    level.calls.clear();
    ReadFixture("only_events.xml");
    // The five events of the first file are gone; only the second file's one event remains.
    ASSERT_EQ(level.events.size(), 1u);
    EXPECT_EQ(level.events[0]->GetKind(), "drown_tourist");
    // Nothing of the grid is cleared: only the events and the offered types are.
    EXPECT_EQ(level.calls, (Calls{"clear events", "clear offered", "offer shop", "show resources", "refresh roads"}));
}

// Offered types the building configuration lacks, or without a name: each is named with the file and left out,
// and the rest of the list is offered.
TEST_F(LevelSettingsReader, OfferedTypesThatDoNotExistAreNamedAndLeftOut)
{
    // The level reports "nope_9" as a type the building configuration lacks.
    level.missingTypes = {"nope_9"};
    testing::internal::CaptureStderr();
    ReadText(R"(<s><available_building_types><building name="shop"/><building name="nope_9"/>
        <building name=""/><building/><building name="hotel"/></available_building_types></s>)");
    const std::string log = testing::internal::GetCapturedStderr();
    // The refused names are left out, and the names after them in the list are still offered.
    EXPECT_EQ(Body(), (Calls{"offer shop", "offer hotel"}));
    for (const char* refused : {R"(test_settings.xml: available_building_types/building name "nope_9" is no building type)",
                                R"(test_settings.xml: available_building_types/building name "" is no building type)"})
        EXPECT_NE(log.find(refused), std::string::npos) << refused << "\n" << log;
    // Three refusals: the unknown name, the empty name and the element with no name attribute.
    EXPECT_EQ(CountOf(log, "is no building type; it is not offered"), 3u) << log;
}

TEST_F(LevelSettingsReader, AMissingFileOnlyClearsAndRefreshes)
{
    ReadFixture("every_element.xml");
    level.calls.clear();
    // A null root stands for a file that could not be read: the earlier events are cleared, but
    // nothing new is read.
    ReadLevelSettings(nullptr, level, "missing_settings");
    EXPECT_TRUE(level.events.empty());
    EXPECT_EQ(level.calls, (Calls{"clear events", "clear offered", "show resources", "refresh roads"}));
}

TEST_F(LevelSettingsReader, TheSecondLocationsContentFiresEveryEventKind)
{
    // The second location's grid is 24 by 16, so every index in its file lies on the grid.
    level.width = 24;
    level.cellCount = 24 * 16;
    ReadFile("content/data/location2_settings.xml");
    Calls kinds;
    for (const std::unique_ptr<cScenarioAction>& event : level.events)
        kinds.push_back(event->GetKind());
    EXPECT_EQ(kinds, (Calls{"run_out_of_stock", "building_sale", "breakdown", "drown_tourist", "sale_by_type",
                            "drown_tourist"}));
    ASSERT_EQ(level.events.size(), 6u);
    EXPECT_EQ(level.events[1]->m_offerDuration, 30.0f);
    EXPECT_EQ(level.events[2]->m_params, (Calls{"hotel_button_0", "income_button_0"}));
    // Every building and cell lies on the grid: nothing was refused.
    const auto count = [this](const std::string& prefix) {
        // rfind with a start position of 0 matches only at the front, so this counts the calls
        // that start with the prefix.
        return std::count_if(level.calls.begin(), level.calls.end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("place "), 3);
    // 171 "available" calls, one per cell element, show no cell was refused.
    EXPECT_EQ(count("available "), 171) << "every cell element of the file";
}

} // namespace
