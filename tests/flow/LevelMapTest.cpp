/*
 * Tests how location descriptions are read from XML and how the level map, its route buttons, its
 * requirement pop-up and its scripts behave. The fixtures write data and scene files through
 * `kit`, start the world, and then either read descriptions into a `cLocationDescTable` or build a
 * `cLevelMap` on the scene root. Event handlers on the map record the names of the objects that
 * start a level or report a closed one. Frames are stepped until the map reaches the state a check
 * needs. `LevelMapTest::Build` must come after `availability`, `places` and `mapChildren` are set,
 * and before any access to `map`.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/popups/cHintController.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelStarter.h"
#include "game/flow/map/cLocationCriteriaPopup.h"
#include "game/level/cLocationDesc.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/forms/FormTestSupport.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Research points per rank for location1. "x20" has no leading digits, so silver reads 0, while "
// 30" with a leading space still reads 30. Slot 0 of the reward array gets no attribute here.
constexpr const char* kLevelsDesc = R"(<levels_desc><locations_desc>
    <location1 common="10" bronze="15" silver="x20" gold=" 30"/>
</locations_desc></levels_desc>)";

// --- reading the descriptions

class LocationDescTest : public MapTestBase
{
protected:
    // Every file is written before `StartWorld`. The levels description is then opened as a
    // handle, and `Read` passes its root on.
    void SetUp() override
    {
        // Read by `Read` for each location's research rewards.
        kit.WriteData("levels_desc.xml", kLevelsDesc);
        // Covers every element. The settings' plain `money` attribute is not among the fields the
        // test expects to be filled. The building list holds an element not named "building", a
        // repeated name and an entry without a name.
        kit.WriteData("locations/location1.xml", R"(<location1>
            <settings none_money="5" bronze_money="6" silver_money="7" gold_money="8" money="999"/>
            <availability island="2" money="300" tourist="4" income="50" level="3" quest="7"/>
            <available_building_types><building name="hotel"/><x name="cafe"/><building name="hotel"/><building/>
            </available_building_types></location1>)");
        // Only a money requirement is given, so every other field must fall back to its default.
        kit.WriteData("locations/location2.xml", "<location2><availability money=\"1\"/></location2>");
        // A truncated document stands for a damaged file; location4 is never written and stands
        // for a missing one.
        kit.WriteData("locations/location3.xml", "<location3><settings");
        // Rewritten by the cases that damage it.
        kit.WriteData("locations/location6.xml", "<location6><settings/></location6>");
        // Rewards on both sides of the research range. The test expects 1000000 to be kept and -5,
        // 1000001 and 2147483647 to be refused.
        kit.WriteData("levels_desc_damaged.xml", R"(<levels_desc><locations_desc>
            <location1 common="-5" bronze="1000000" silver="1000001" gold="2147483647"/>
            </locations_desc></levels_desc>)");
        StartWorld();
        // Resources are opened by name without the ".xml" extension.
        levels = cXmlHandle("levels_desc");
        ASSERT_TRUE(levels);
    }
    // Returns a reference into `table`, which becomes invalid once the table is cleared. Cases
    // that clear it therefore copy the result first.
    cLocationDesc& Read(const std::string& name)
    {
        // The last argument is the file name that log lines carry. A later case passes a different
        // one and expects that text as the prefix.
        ReadLocationDesc(table, name, &levels->GetRoot(), "levels_desc.xml");
        return table[name];
    }

    cXmlHandle levels;
    cLocationDescTable table;
};

TEST_F(LocationDescTest, EveryElementOfTheFileFillsItsFields)
{
    const cLocationDesc& desc = Read("location1");
    EXPECT_TRUE(desc.HasFile());
    // `none_money` lands in slot 1 and bronze, silver and gold in slots 2 to 4; slot 0 stays 0.
    EXPECT_EQ(desc.m_money, (std::array<int32_t, 5>{0, 5, 6, 7, 8}));
    EXPECT_EQ(desc.m_researchReward, (std::array<int32_t, 5>{0, 10, 15, 0, 30})) << "\"x20\" has no digits";
    EXPECT_EQ(desc.m_island, 2);
    EXPECT_EQ(desc.m_moneyRequired, 300);
    EXPECT_EQ(desc.m_tourist, 4);
    EXPECT_EQ(desc.m_income, 50);
    EXPECT_EQ(desc.m_level, 3);
    EXPECT_EQ(desc.m_quest, 7);
    EXPECT_EQ(desc.m_buildingTypes, (std::vector<std::string>{"hotel", "cafe", "hotel", ""}))
        << "the element's own name is not examined; a repeated name comes twice";
}

// A file that exists but lacks attributes gives island 0. A missing file gives -1, as the next
// test checks.
TEST_F(LocationDescTest, MissingElementsAndAttributesTakeTheirDefaults)
{
    const cLocationDesc& desc = Read("location2");
    EXPECT_EQ(desc.m_island, 0) << "no island: no route needed";
    EXPECT_EQ(desc.m_level, -1) << "no level: none required";
    EXPECT_EQ(desc.m_quest, -1);
    EXPECT_EQ(desc.m_moneyRequired, 1);
    EXPECT_EQ(desc.m_researchReward, (std::array<int32_t, 5>{})) << "no entry in levels_desc";
    EXPECT_EQ(desc.m_money, (std::array<int32_t, 5>{}));
    EXPECT_TRUE(desc.m_buildingTypes.empty());
}

// Both a file that fails to parse and one that does not exist must leave the record as
// constructed.
TEST_F(LocationDescTest, AMissingOrDamagedFileKeepsTheDefaultRecordAndTheLocationClosed)
{
    for (const char* name : {"location3", "location4"})
    {
        SCOPED_TRACE(name);
        const cLocationDesc& desc = Read(name);
        EXPECT_FALSE(desc.HasFile());
        EXPECT_EQ(desc.m_island, -1);
        EXPECT_EQ(desc.m_moneyRequired, -1);
        EXPECT_EQ(desc.m_level, -1);
        EXPECT_EQ(desc.m_money, (std::array<int32_t, 5>{}));
        EXPECT_FALSE(desc.IsOpen(*state)) << "nothing else would have kept it closed";
    }
}

// Ranks index the five-slot arrays. Slot 0 holds nothing, slot 4 holds gold's 8, and 5 or -1 fall
// outside and give 0 rather than reading past the array.
TEST_F(LocationDescTest, ResultsOutsideTheRanksEarnNothing)
{
    const cLocationDesc& desc = Read("location1");
    EXPECT_EQ(desc.GetMoneyFor(0), 0);
    EXPECT_EQ(desc.GetMoneyFor(4), 8);
    EXPECT_EQ(desc.GetMoneyFor(5), 0);
    EXPECT_EQ(desc.GetResearchPointsFor(-1), 0);
}

// --- openness

TEST_F(LocationDescTest, OpennessAndReachabilityFollowEachRequirement)
{
    // Starts from location2 with its money requirement of 1 cleared, so the first row is open with
    // no requirement at all.
    cLocationDesc base = Read("location2");
    base.m_moneyRequired = 0;
    struct Row
    {
        const char* rule;
        // The captureless lambdas in `rows` convert to this plain function pointer.
        void (*setup)(cLocationDesc&, cGameState&);
        bool open;
        bool reachable;
    };
    // Each requirement compares with "at least", so an equal value meets it. Only the level
    // requirement changes reachability as well as openness. A stored result of 2 for location3
    // counts as passed. A building type written "alpha#1" is checked against the research level
    // stored under "alpha": 0 keeps the location closed and 1 opens it.
    const Row rows[] = {
        {"no requirement", [](cLocationDesc&, cGameState&) {}, true, true},
        {"money equal to the requirement is enough",
         [](cLocationDesc& d, cGameState& s) {
             d.m_moneyRequired = 500;
             s.GetPurse().Set(cPurse::eItem::Wealth, 500);
         },
         true, true},
        {"money below",
         [](cLocationDesc& d, cGameState& s) {
             d.m_moneyRequired = 500;
             s.GetPurse().Set(cPurse::eItem::Wealth, 499);
         },
         false, true},
        {"tourists below", [](cLocationDesc& d, cGameState& s) { d.m_tourist = 10, s.m_nPeopleTotal = 9; }, false,
         true},
        {"income equal", [](cLocationDesc& d, cGameState& s) { d.m_income = 40, s.m_nIncomeTotal = 40; }, true, true},
        {"income below", [](cLocationDesc& d, cGameState& s) { d.m_income = 40, s.m_nIncomeTotal = 39; }, false, true},
        {"previous location not passed", [](cLocationDesc& d, cGameState&) { d.m_level = 3; }, false, false},
        {"previous location passed",
         [](cLocationDesc& d, cGameState& s) { d.m_level = 3, s.m_locations["location3"] = {2, 0}; }, true, true},
        {"a locked building type",
         [](cLocationDesc& d, cGameState& s) { d.m_buildingTypes = {"alpha#1"}, s.m_researchLevels["alpha"] = 0; },
         false, true},
        {"an unlocked building type",
         [](cLocationDesc& d, cGameState& s) { d.m_buildingTypes = {"alpha#1"}, s.m_researchLevels["alpha"] = 1; },
         true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.rule);
        // Each row gets a fresh copy of `base` and a reset state, so one row's setup never leaks
        // into the next.
        cLocationDesc desc = base;
        state->Reset();
        row.setup(desc, *state);
        EXPECT_EQ(desc.IsOpen(*state), row.open);
        EXPECT_EQ(desc.IsReachable(*state), row.reachable);
    }
}

// A damaged description: a reward or income outside what the map serves (or no number) reads as 0, a requirement
// outside its range (or no number) keeps the location closed; each is logged with the file, the field and the value.
TEST_F(LocationDescTest, NumbersOutsideWhatTheMapServesAreRefusedWithTheFileAndField)
{
    // `settings` and `availability` are attribute texts spliced into the two elements. A null
    // `logged` means no line containing "outside" may appear.
    struct Case
    {
        const char* why;
        const char* settings;
        const char* availability;
        bool open;
        int32_t goldMoney;
        const char* logged;
    };
    // The bounds the cases pin down: an income of 1000000000 is kept and 1000000001 refused, and
    // negatives are refused. A refused income reads 0 and leaves the location open, while a
    // refused requirement closes it. "inf" and "nan" count as no number.
    const Case cases[] = {
        {"every number in range", R"(gold_money="1000000000")", R"(money="0" level="-1" island="0")", true,
         1000000000, nullptr},
        {"an income past the bound", R"(gold_money="1000000001")", "", true, 0,
         "settings/gold_money is 1000000001"},
        {"a negative income", R"(gold_money="-8")", "", true, 0, "settings/gold_money is -8"},
        {"a negative money requirement", "", R"(money="-1")", false, 0, "availability/money is -1"},
        {"a location to pass first past the last", "", R"(level="2147483645")", false, 0,
         "availability/level is 2147483645"},
        {"a negative tourist requirement", "", R"(tourist="-2147483648")", false, 0,
         "availability/tourist is -2147483648"},
        {"an island past the routes", "", R"(island="1001")", false, 0, "availability/island is 1001"},
        // A text that is no number would read as 0: an income for nothing, a requirement met by anyone.
        {"an income that is no number", R"(gold_money="lots")", "", true, 0,
         "settings/gold_money is \"lots\", which is no number"},
        {"a money requirement that is no number", "", R"(money="inf")", false, 0,
         "availability/money is \"inf\", which is no number"},
        {"a location to pass first that is no number", "", R"(level="nan")", false, 0,
         "availability/level is \"nan\", which is no number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Replaces the placeholder location6 written in SetUp with this case's attributes.
        kit.WriteData("locations/location6.xml", std::string("<location6><settings ") + c.settings +
                                                     "/><availability " + c.availability + "/></location6>");
        testing::internal::CaptureStderr();
        // Copied by value, because the table is cleared before the checks and each case then
        // starts from an empty table.
        const cLocationDesc desc = Read("location6");
        const std::string log = testing::internal::GetCapturedStderr();
        table.clear();
        EXPECT_EQ(desc.m_money[4], c.goldMoney);
        EXPECT_EQ(desc.IsOpen(*state), c.open);
        if (c.logged)
            EXPECT_NE(log.find(std::string("location6.xml: ") + c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("outside"), std::string::npos) << log;
    }
}

// Research points are kept up to 1000000 inclusive, so bronze survives and common, silver and gold
// read 0, each named with the file passed in.
TEST_F(LocationDescTest, ResearchPointsOutsideTheirRangeReadAsZeroNamingLevelsDesc)
{
    const cXmlHandle damaged("levels_desc_damaged");
    ASSERT_TRUE(damaged);
    testing::internal::CaptureStderr();
    // The log prefix comes from this argument, not from the handle's own name.
    ReadLocationDesc(table, "location1", &damaged->GetRoot(), "data/levels_desc.xml");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(table["location1"].m_researchReward, (std::array<int32_t, 5>{0, 0, 1000000, 0, 0}));
    for (const char* field : {"location1/common is -5", "location1/silver is 1000001", "location1/gold is 2147483647"})
        EXPECT_NE(log.find(std::string("data/levels_desc.xml: ") + field), std::string::npos) << field << "\n" << log;
}

// Copying a description copies its file handle, so both records point at one object.
TEST_F(LocationDescTest, ACopySharesTheFile)
{
    cLocationDesc copy = Read("location1");
    EXPECT_EQ(copy.m_file.Get(), table["location1"].m_file.Get());
    table.clear();
    EXPECT_TRUE(copy.HasFile()) << "the copy keeps the file alive";
}

// --- the map

class LevelMapTest : public MapTestBase
{
protected:
    // Builds the map scene with `extra` children, places the locations listed in `places`, and
    // writes one location file per number with its `availability` attributes. It then starts the
    // world and creates the map. One frame is stepped before the caller continues.
    void Build(int locations, const std::string& extra = "")
    {
        std::string scene = MapScene(locations, extra);
        for (const auto& [number, place] : places)
        {
            // The closing quote keeps "location1" from matching "location10" and later tags.
            const std::string tag = "<object name=\"location" + std::to_string(number) + "\"";
            // The local matrix is nine rotation-and-scale entries followed by the translation, so
            // "x y" plus " 0" sets the position. For example, "100.7 -200.2" puts the location at
            // x 100.7 and y -200.2.
            scene.replace(scene.find(tag), tag.size(), tag + " local=\"1 0 0 0 1 0 0 0 1 " + place + " 0\"");
        }
        // `rfind` picks the last closing tag, so the route buttons become direct children of the
        // map's own object.
        scene.insert(scene.rfind("</map>"), mapChildren);
        kit.WriteScene("map", scene);
        kit.WriteData("levels_desc.xml", kLevelsDesc);
        for (int i = 1; i <= locations; ++i)
        {
            const std::string name = "location" + std::to_string(i);
            const auto found = availability.find(i);
            kit.WriteData("locations/" + name + ".xml",
                          LocationFile(name, found == availability.end() ? "" : found->second));
        }
        StartWorld();
        map = new cLevelMap(&GetSceneManager()->GetRoot());
        // The sender arrives as an integer and is cast back to the object whose name is recorded.
        // `started` collects level starts and `disabled` collects clicks on closed locations.
        map->SetEventHandler("on_level_run", TestHandler([this](uintptr_t sender) {
                                 started.push_back(reinterpret_cast<cGameObject*>(sender)->GetName());
                             }));
        map->SetEventHandler("on_click_disabled_level", TestHandler([this](uintptr_t sender) {
                                 disabled.push_back(reinterpret_cast<cGameObject*>(sender)->GetName());
                             }));
        kit.Step();
    }
    // Location numbers start at 1, while the map's list starts at 0.
    cGameObject* Location(int i) const { return map->GetLocations()[size_t(i - 1)]; }
    cGameObject* Shadow(int i) const { return map->GetShadow()->FindChild("location" + std::to_string(i)); }
    // Returns the 1-based numbers of the locations whose objects are visible.
    std::vector<int> VisibleLocations() const
    {
        std::vector<int> out;
        for (size_t i = 0; i < map->GetLocations().size(); ++i)
            if (map->GetLocations()[i]->IsVisible())
                out.push_back(int(i + 1));
        return out;
    }
    // Frames until the map's state is the one asked for, at most a second's worth.
    void StepUntilState(uint32_t wanted)
    {
        // Stops as soon as the state matches, or after 60 frames, where the assertion then fails.
        for (int i = 0; i < 60 && map->GetState() != wanted; ++i)
            kit.Step();
        ASSERT_EQ(map->GetState(), wanted);
    }

    // Location number mapped to extra attribute text for that location's availability element.
    std::map<int, std::string> availability;
    // "x y" of a location in the map's scene; the others stand at the origin.
    std::map<int, std::string> places;
    // Direct children of the map in its scene (the routes' buy buttons).
    std::string mapChildren;
    cLevelMap* map = nullptr;
    std::vector<std::string> started;
    std::vector<std::string> disabled;
};

// One to four passed locations show the first five. Passing the fifth reveals the next group, and
// passing the tenth shows all twelve, not fifteen. The fifth shadow always shows, and the sixth
// only with the second group.
TEST_F(LevelMapTest, LocationsComeIntoViewInGroupsOfFive)
{
    Build(12);
    struct Row
    {
        int lastPassed;
        size_t visible;
    };
    for (const Row row : {Row{0, 5}, Row{4, 5}, Row{5, 10}, Row{7, 10}, Row{9, 10}, Row{10, 12}})
    {
        SCOPED_TRACE(row.lastPassed);
        state->m_locations.clear();
        if (row.lastPassed > 0)
            Pass(row.lastPassed, 1);
        map->Refresh();
        EXPECT_EQ(VisibleLocations().size(), row.visible);
        EXPECT_EQ(Shadow(5)->IsVisible(), true);
        EXPECT_EQ(Shadow(6)->IsVisible(), row.visible > 5);
    }
}

// Names compare as bytes, so the order is location1, location10, location11, location12, location2
// up to location9. When location10 is judged, only location1's income of 100 has been added, which
// is below 150. When location9 is judged, eight passed locations give 800. The end totals are 8 ×
// 100 income and 8 × 3 tourists.
TEST_F(LevelMapTest, TheTotalsGrowInTheTablesByteOrder)
{
    // location10 comes right after location1 in the table; location9 after every two-digit one.
    availability = {{9, "income=\"150\""}, {10, "income=\"150\""}};
    Build(12);
    for (int i = 1; i <= 8; ++i)
        Pass(i, 1, 3);
    map->Refresh();
    EXPECT_FALSE(Location(10)->IsEnabled()) << "judged with location1's 100 alone";
    EXPECT_TRUE(Location(9)->IsEnabled()) << "judged with locations 1 to 8: 800";
    // A shadow is enabled exactly when its location is closed, as location9's shadow shows.
    EXPECT_TRUE(Shadow(10)->IsEnabled()) << "the shadow of a closed location answers clicks";
    EXPECT_FALSE(Shadow(9)->IsEnabled());
    EXPECT_EQ(state->m_nIncomeTotal, 800);
    EXPECT_EQ(state->m_nPeopleTotal, 24);
}

// Location3 asks for location9 to be passed first. The scene has only three locations, so that can
// never happen.
TEST_F(LevelMapTest, CupsGlowAndRouteMarksFollowTheResult)
{
    availability = {{3, "level=\"9\""}};
    Build(3);
    Pass(1, 3);
    map->Refresh();
    // A result of 3 must show only the third cup, silver.
    const char* cups[] = {"cups/passed", "cups/bronze", "cups/silver", "cups/gold"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Location(1)->FindByPath(cups[i])->IsVisible(), i == 2) << cups[i];
    EXPECT_EQ(Location(1)->GetPropertyString("passed"), "true");
    EXPECT_FALSE(Location(1)->FindChild("sfx")->IsVisible()) << "passed: no glow";
    EXPECT_TRUE(Location(1)->FindByPath("route/complete")->IsVisible());
    EXPECT_FALSE(Location(1)->FindByPath("route/available")->IsVisible());
    EXPECT_TRUE(Location(2)->FindChild("sfx")->IsVisible()) << "reachable and not passed";
    EXPECT_EQ(Location(2)->GetPropertyString("passed"), "false");
    EXPECT_TRUE(Location(2)->FindByPath("route/available")->IsVisible());
    EXPECT_FALSE(Location(3)->FindChild("sfx")->IsVisible()) << "location9 is not passed: not reachable";
    EXPECT_FALSE(Location(3)->FindChild("route")->IsVisible());
}

// Children given as `extra` land under the zoom parents, which is where the button is looked up.
TEST_F(LevelMapTest, ABonusButtonShowsExactlyWhenItsBonusIsApplied)
{
    Build(2, R"(<object name="bonus"><object name="snow_bonus"/></object>)");
    cGameObject* button = map->FindByPath("zoom_parent/zoom_parent_scale/bonus/snow_bonus");
    ASSERT_NE(button, nullptr);
    map->Refresh();
    // Bonus buttons change only when `Refresh` runs after `m_bonuses` changes.
    EXPECT_FALSE(button->IsVisible()) << "not applied";
    state->m_bonuses = {"snow_bonus"};
    map->Refresh();
    EXPECT_TRUE(button->IsVisible());
}

// The map states where each open location and each offered bonus stands, for players' tools to click. A place past
// the integers cannot be stated (a cast of it is undefined): the scene's file and the button are named instead, and
// the map goes on working.
TEST_F(LevelMapTest, APlacePastTheIntegersIsNamedWithTheScenesFileAndTheMapStillStartsTheLocation)
{
    // Location1's place lies within the integers and is logged truncated toward zero: 100.7
    // becomes 100 and -200.2 becomes -200. The other places overflow a 32-bit integer or are not
    // finite numbers, and so are the bonus's 3e9.
    places = {{1, "100.7 -200.2"}, {2, "1e20 5"}, {3, "nan 300"}, {4, "inf -inf"}, {5, "7 -1e20"}};
    Build(5, R"(<object name="bonus"><object name="far_bonus" local="1 0 0 0 1 0 0 0 1 3e9 1 0"/></object>)");
    state->m_bonuses = {"far_bonus"};
    testing::internal::CaptureStderr();
    // The positions are stated while the map shows, so the log is captured over the show and one
    // frame.
    map->Show();
    kit.Step();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"location1\" (result 0) at (100, -200)"), std::string::npos) << log;
    for (const char* name : {"location2", "location3", "location4", "location5"})
        EXPECT_NE(log.find(std::string("\"") + name + "\" (result 0) at no place on the screen"), std::string::npos)
            << name << "\n" << log;
    EXPECT_NE(log.find("The level map offers \"far_bonus\" at no place on the screen"), std::string::npos) << log;
    const struct
    {
        const char* name;
        const char* place;
    } named[] = {{"location2", "(1e+20, 5), where no screen reaches"}, {"location3", "("}, {"location4", "("}, // NaN reaches both axes
                 {"location5", "(7, -1e+20)"}, {"far_bonus", "(3e+09, 1)"}};
    for (const auto& n : named)
        EXPECT_NE(log.find(std::string("scenes/map.rscene: \"") + n.name + "\" stands at " + n.place),
                  std::string::npos)
            << n.name << "\n" << log;
    // A location whose place cannot be stated must still start from a click.
    StepUntilState(cGameForm::STATE_WORKING);
    map->OnLocationClick(Location(2));
    StepUntilState(cGameForm::STATE_CLOSED);
    EXPECT_EQ(started, (std::vector<std::string>{"location2"}));
}

// A route whose buy button can never work, because its research is missing or needs what cannot be bought, is named
// with the configuration's file when the map first shows (once, not at every showing).
struct RouteResearchCase
{
    // `researches` is spliced into the configuration's researches element. A null `logged` means
    // no "can never be bought" line may appear.
    const char* why;
    const char* researches;
    const char* logged;
};
// The self-dependent research and both researches on the cycle are left out of the table. So
// "itself" reads as no entry at all, and the cycle reads as a need for a missing "a".
const RouteResearchCase kRouteResearchCases[] = {
    {"no route entries", "", "building_config.xml: no research \"route_1\" in researches"},
    {"a research that does not exist", R"(<research building="route_1" money_fast="10" building_0="ghost"/>)",
     "building_config.xml: researches/research[route_1] needs \"ghost\", which is no research"},
    // The table leaves a research that needs itself out; the route then has none.
    {"itself", R"(<research building="route_1" money_fast="10" building_0="route_1"/>)",
     "building_config.xml: no research \"route_1\" in researches"},
    {"a research on a cycle", R"(<research building="route_1" money_fast="10" building_0="a"/>
        <research building="a" building_0="b"/><research building="b" building_0="a"/>)",
     "building_config.xml: researches/research[route_1] needs \"a\", which is no research"},
    {"a sound route", R"(<research building="route_1" money_fast="10" building_0="a"/><research building="a"/>)",
     nullptr},
};

class RouteResearchTest : public LevelMapTest, public ::testing::WithParamInterface<RouteResearchCase>
{
};

TEST_P(RouteResearchTest, ARouteThatCanNeverBeBoughtIsNamedWithTheConfigurationsFile)
{
    const RouteResearchCase& c = GetParam();
    // The buy button is a direct child of the map, next to the route object added through `extra`.
    mapChildren = R"(<object name="buy_route_1"/>)";
    kit.WriteData("building_config.xml",
                  std::string("<config><building_config/><researches>") + c.researches + "</researches></config>");
    Build(1, R"(<object name="route_1"/>)");
    // The library is created before capture starts, so every expected line must come from the two
    // showings.
    cBuildingLibrary::GetInstance();
    testing::internal::CaptureStderr();
    map->Show();
    // A second showing must not repeat the report.
    map->Show();
    const std::string log = testing::internal::GetCapturedStderr();
    if (!c.logged)
    {
        EXPECT_EQ(log.find("can never be bought"), std::string::npos) << log;
        return;
    }
    // The configuration's line must come first, and the route's line must follow it, exactly once.
    const size_t line = log.find(c.logged);
    ASSERT_NE(line, std::string::npos) << log;
    const std::string routeLine = "; the route \"route_1\" can never be bought";
    const size_t route = log.find(routeLine, line);
    ASSERT_NE(route, std::string::npos) << log;
    EXPECT_EQ(log.find(routeLine, route + routeLine.size()), std::string::npos) << log;
}

// Parameter names may hold only letters, digits and underscores, so each case's description has
// its spaces replaced.
INSTANTIATE_TEST_SUITE_P(Routes, RouteResearchTest, ::testing::ValuesIn(kRouteResearchCases),
                         [](const ::testing::TestParamInfo<RouteResearchCase>& info) {
                             std::string name = info.param.why;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A working map's click selects location1 and zooms with "zoom_0". It disables the map and has the
// quests hide everything. The start sound comes one frame later, and the start event only once the
// map is closed. Selection and zoom are then cleared.
TEST_F(LevelMapTest, AClickZoomsPlaysTheStartSoundAndHandsTheLocationOverOnceTheMapHasGone)
{
    Build(3);
    map->Show();
    StepUntilState(cGameForm::STATE_WORKING);
    map->OnLocationClick(Location(1));
    EXPECT_EQ(map->GetSelectedLocation(), "location1");
    EXPECT_EQ(map->GetZoomName(), "zoom_0");
    EXPECT_FALSE(map->IsEnabled());
    EXPECT_EQ(quests.calls.back(), "hide all");
    kit.Step();
    EXPECT_NE(std::find(sound.calls.begin(), sound.calls.end(), "sound level_start 0 0.000000 1.000000"),
              sound.calls.end());
    EXPECT_TRUE(started.empty()) << "not before the map has disappeared";
    StepUntilState(cGameForm::STATE_CLOSED);
    EXPECT_EQ(started, (std::vector<std::string>{"location1"}));
    EXPECT_TRUE(map->GetSelectedLocation().empty());
    EXPECT_TRUE(map->GetZoomName().empty());
}

TEST_F(LevelMapTest, AClickWhileTheMapAppearsIsIgnoredAndALaterOneStillStartsTheLocation)
{
    Build(3);
    map->Show();
    // `Show` leaves the map appearing, and a click in that state selects nothing and keeps the map
    // enabled.
    ASSERT_EQ(map->GetState(), cGameForm::STATE_APPEAR);
    map->OnLocationClick(Location(1));
    EXPECT_TRUE(map->GetSelectedLocation().empty());
    EXPECT_TRUE(map->IsEnabled());
    StepUntilState(cGameForm::STATE_WORKING);
    map->OnLocationClick(Location(1));
    StepUntilState(cGameForm::STATE_CLOSED);
    EXPECT_EQ(started, (std::vector<std::string>{"location1"}));
}

// Records each started location with its description's money for rank 1.
class cRecordingStarter : public cLevelStarter
{
public:
    void StartLevel(const std::string& location, const cLocationDesc& description) override
    {
        calls.push_back(location + " " + std::to_string(description.GetMoneyFor(1)));
    }
    std::vector<std::string> calls;
};

TEST_F(LevelMapTest, PlayOpensTheMapAndAChosenLocationReachesTheLevelStarterWithItsDescription)
{
    Build(2);
    cRecordingStarter starter;
    map->SetLevelStarter(&starter);
    // Routes the map's own start event to `StartLevelOf`, which hands the location to the starter
    // set above.
    map->SetEventHandler("on_level_run", MakeFunctor(map, &cLevelMap::StartLevelOf));
    auto* menu = new cGameForm("menu", &GetSceneManager()->GetRoot());
    menu->Show();
    kit.Step();
    // Hides the menu, which is left disappearing, and brings up the map.
    map->OnPlay(menu);
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_DISAPPEAR);
    StepUntilState(cGameForm::STATE_WORKING);
    map->OnLocationClick(Location(2));
    EXPECT_TRUE(starter.calls.empty());
    StepUntilState(cGameForm::STATE_CLOSED);
    EXPECT_EQ(starter.calls, (std::vector<std::string>{"location2 100"}));
    // The starter lives on the stack, so the map's pointer to it is cleared before it goes out of
    // scope.
    map->SetLevelStarter(nullptr);
}

// When a quest takes the start, the map keeps no selection and stays usable. The start is reported
// to the quests instead.
TEST_F(LevelMapTest, AQuestThatTakesTheStartKeepsTheMap)
{
    Build(2);
    quests.m_bHandlesLevelStart = true;
    map->OnLocationClick(Location(1));
    EXPECT_TRUE(map->GetSelectedLocation().empty());
    EXPECT_TRUE(map->IsEnabled());
    EXPECT_EQ(quests.calls.back(), "level start location1");
}

// The start button aims at the location after the last one passed. Location2 needs 1000 while the
// wealth is below that, so its name goes to the disabled handler. Once the wealth is raised to
// 1000, the same click selects it.
TEST_F(LevelMapTest, TheStartButtonStartsTheNextLocationOrPointsAtItsShadow)
{
    availability = {{2, "money=\"1000\""}};
    Build(3);
    Pass(1, 1);
    map->Refresh();
    map->OnStartClick(nullptr);
    EXPECT_EQ(disabled, (std::vector<std::string>{"location2"})) << "location2 needs 1000";
    EXPECT_TRUE(map->GetSelectedLocation().empty());
    state->GetPurse().Set(cPurse::eItem::Wealth, 1000);
    map->OnStartClick(nullptr);
    EXPECT_EQ(map->GetSelectedLocation(), "location2");
}

// The player's wealth as the map finds it once their file is read again, with the first location passed (an
// income of 100 a period) and the second asking for nothing. A debt no play leaves is named with the player's file
// and read as 0, so the map opens both; a debt a script's charge can leave keeps its meaning: both stay closed
// until the income pays it back.
TEST_F(LevelMapTest, ASavedDebtNoPlayLeavesIsNamedWithThePlayersFileAndTheMapStillOpensALocation)
{
    // Location1 is passed with result 1. A second profile is created so that switching away and
    // back saves and rereads the first profile's file.
    Build(2);
    Pass(1, 1);
    ASSERT_TRUE(Profiles()->CreateProfile(u"Bo"));
    struct Row
    {
        int32_t saved;
        int32_t read;
        bool open;
        const char* logged;
    };
    // The bound lies at -1000000000. Anything lower is logged and read as 0, which opens both
    // locations. The bound itself and -500 are kept and keep both closed, and 0 opens both without
    // a line.
    const Row rows[] = {
        {std::numeric_limits<int32_t>::min(), 0, true, "65110110.profile: wealth is -2147483648"},
        {-1'000'000'001, 0, true, "65110110.profile: wealth is -1000000001"},
        {-1'000'000'000, -1'000'000'000, false, nullptr},
        {-500, -500, false, nullptr},
        {0, 0, true, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.saved);
        state->GetPurse().Set(cPurse::eItem::Wealth, row.saved);
        // Choosing another player saves Ann's file; choosing her again reads it as the next run would.
        ASSERT_TRUE(Profiles()->SelectProfile(u"Bo"));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Profiles()->SelectProfile(u"Ann"));
        const std::string log = testing::internal::GetCapturedStderr();
        // The current state is fetched again after the reselection, and every later check in the
        // row uses it.
        state = cGameState::GetCurrent();
        ASSERT_NE(state, nullptr);
        map->Refresh();
        EXPECT_EQ(state->GetPurse().GetWealth(), row.read);
        // The passed result must survive the save and reread.
        EXPECT_EQ(state->m_locations["location1"].result, 1);
        EXPECT_EQ(Location(1)->IsEnabled(), row.open);
        EXPECT_EQ(Location(2)->IsEnabled(), row.open);
        if (row.logged)
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("wealth is"), std::string::npos) << log;
    }
}

// "nowhere" is no child of the map and starts nothing. "stage" is added as a direct child after
// `Build` and is the only name recorded.
TEST_F(LevelMapTest, RunLevelFiresOnlyForADirectChild)
{
    kit.WriteScript("main", R"(function go() run_level("nowhere") run_level("stage") end)");
    Build(1, "");
    new cGameObject("stage", map);
    cScriptHandle script("main");
    ASSERT_TRUE(script);
    script->GetInterface()->CallFunction("go");
    EXPECT_EQ(started, (std::vector<std::string>{"stage"}));
}

// Removing a bonus that is absent leaves the hand-set income of 77 untouched, so no refresh ran.
// Removing a present one recomputes the income to 0, since no location is passed.
TEST_F(LevelMapTest, ApplyBonusTwiceAddsItOnceAndRemovingAnAbsentOneChangesNothing)
{
    kit.WriteScript("main", R"(function add() apply_bonus("snow") apply_bonus("snow") end
        function drop_other() remove_bonus("rain") end
        function drop() remove_bonus("snow") end)");
    Build(1);
    cScriptHandle script("main");
    ASSERT_TRUE(script);
    script->GetInterface()->CallFunction("add");
    EXPECT_EQ(state->m_bonuses, (std::vector<std::string>{"snow"}));
    state->m_nIncomeTotal = 77;
    script->GetInterface()->CallFunction("drop_other");
    EXPECT_EQ(state->m_nIncomeTotal, 77) << "no refresh";
    script->GetInterface()->CallFunction("drop");
    EXPECT_TRUE(state->m_bonuses.empty());
    EXPECT_EQ(state->m_nIncomeTotal, 0) << "refreshed";
}

// The award counts entries in the results, not locations in the scene: 39 are not enough and the
// fortieth grants award 10.
TEST_F(LevelMapTest, TheAllGoldAwardNeedsFortyResults)
{
    Build(1);
    for (int i = 1; i <= 39; ++i)
        Pass(i, 1);
    map->CheckAllGoldAward();
    EXPECT_FALSE(state->HasAward(10));
    Pass(40, 1);
    map->CheckAllGoldAward();
    EXPECT_TRUE(state->HasAward(10));
}

// The map looks for the award itself once it works, and not while the game panel still shows over it.
TEST_F(LevelMapTest, TheMapGrantsTheAllGoldAwardOnceItWorksAndTheGamePanelHasGone)
{
    Build(1);
    for (int i = 1; i <= 40; ++i)
        Pass(i, 1);
    auto* panel = new cGameObject("game_panel", &GetSceneManager()->GetRoot());
    map->SetGamePanel(panel);
    map->Show();
    StepUntilState(cGameForm::STATE_WORKING);
    // The map works, but while the panel is visible a further frame must still grant nothing.
    kit.Step();
    EXPECT_FALSE(state->HasAward(10)) << "the game panel still shows";
    panel->SetVisible(false);
    kit.Step();
    EXPECT_TRUE(state->HasAward(10));
}

// --- the requirement pop-up

// The window of three slots 40 apart to the right of its location, as the shipped pop-up has it.
constexpr const char* kWindowHint = R"(<wide_hint><object name="root" local="1 0 0 0 1 0 0 0 1 150 0 -300">
    <object name="frame" local="210 0 0 0 130 0 0 0 1 0 0 0"/><object name="back" local="202 0 0 0 122 0 0 0 1 0 0 -1"/>
    <object name="slot_1" local="1 0 0 0 1 0 0 0 1 0 40 -2"><object name="criteria"><object name="money"/></object></object>
    <object name="slot_2" local="1 0 0 0 1 0 0 0 1 0 0 -2"><object name="criteria"><object name="money"/></object></object>
    <object name="slot_3" local="1 0 0 0 1 0 0 0 1 0 -40 -2"><object name="criteria"><object name="money"/></object></object>
</object></wide_hint>)";

// The one-slot hint holds a money row and a building row with two type children. Location1 asks
// for 500 money, and its "hint" property names the scene the pop-up reads.
class CriteriaPopupTest : public LevelMapTest
{
protected:
    void SetUp() override
    {
        kit.WriteScene("hint", R"(<hint><object name="root"><object name="slot_1"><object name="complete_back"/>
            <object name="check"/><object name="criteria"><object name="money"><object name="text"/></object>
            <object name="building"><object name="hotel"/><object name="cafe"/></object></object></object>
            </object></hint>)");
        kit.WriteScene("wide_hint", kWindowHint);
        availability = {{1, "money=\"500\""}};
        Build(1);
        Location(1)->SetProperty("hint", "hint");
    }
};

// Text after the comma is trimmed of its space to name the type, so only "hotel" shows in the
// building row. The money row stays hidden, and both marks show.
TEST_F(CriteriaPopupTest, ABuildingCheckShowsOnlyItsTypeTrimmed)
{
    auto* popup = new cLocationCriteriaPopup("hint", Location(1), map);
    ASSERT_EQ(popup->GetSlots().size(), 1u);
    Location(1)->SetProperty("check1", "building, hotel");
    popup->UpdatePosition(Location(1));
    const cLocationCriteriaPopup::cSlot& slot = popup->GetSlots()[0];
    cGameObject* building = slot.rows[1];
    EXPECT_TRUE(building->IsVisible());
    EXPECT_FALSE(slot.rows[0]->IsVisible());
    EXPECT_TRUE(building->FindChild("hotel")->IsVisible());
    EXPECT_FALSE(building->FindChild("cafe")->IsVisible());
    EXPECT_TRUE(slot.check->IsVisible()) << "a type without research is unlocked";
    EXPECT_TRUE(slot.complete->IsVisible());
}

// The pop-up marks money as met only above the requirement: 500 leaves the check hidden and 501
// shows it. `IsOpen` already counts an equal amount as enough.
TEST_F(CriteriaPopupTest, MoneyEqualToTheRequirementShowsUnmet)
{
    auto* popup = new cLocationCriteriaPopup("hint", Location(1), map);
    Location(1)->SetProperty("check1", "money");
    state->GetPurse().Set(cPurse::eItem::Wealth, 500);
    popup->UpdatePosition(Location(1));
    const cLocationCriteriaPopup::cSlot& slot = popup->GetSlots()[0];
    EXPECT_EQ(slot.rows[0]->FindChild("text")->GetPropertyString("text"), "500");
    EXPECT_FALSE(slot.check->IsVisible());
    state->GetPurse().Set(cPurse::eItem::Wealth, 501);
    popup->UpdatePosition(Location(1));
    EXPECT_TRUE(slot.check->IsVisible());
}

// A kind that matches no row hides every row and the check mark.
TEST_F(CriteriaPopupTest, AnUnknownKindHidesEveryRowAndTheMarks)
{
    auto* popup = new cLocationCriteriaPopup("hint", Location(1), map);
    Location(1)->SetProperty("check1", "weather");
    popup->UpdatePosition(Location(1));
    const cLocationCriteriaPopup::cSlot& slot = popup->GetSlots()[0];
    for (cGameObject* row : slot.rows)
        EXPECT_FALSE(row->IsVisible()) << row->GetName();
    EXPECT_FALSE(slot.check->IsVisible());
}

// The frame's height is 130 for three requirements and 40 less for each one missing. It moves down
// 20 per missing one so its top edge stays at 65: 0 + 130/2, 20 + 90/2, 40 + 50/2. The back is
// always 8 shorter. The window stands 150 to the right unless location, offset and half of the 210
// width pass 1024. At 820 that gives 1075, and the window flips to -150.
TEST_F(CriteriaPopupTest, TheWindowStandsLeftOfALocationNearTheRightEdgeAndEndsUnderItsLastRequirement)
{
    auto* popup = new cLocationCriteriaPopup("wide_hint", Location(1), map);
    cGameObject* window = popup->FindChild("root");
    cGameObject* frame = window->FindChild("frame");
    cGameObject* back = window->FindChild("back");
    struct cCase
    {
        float locationX;
        int checks;
        float windowX;
        float frameHeight;
        float frameY; // the top edge stays at 65
    };
    const cCase cases[] = {
        {100.0f, 3, 150.0f, 130.0f, 0.0f},
        {100.0f, 1, 150.0f, 50.0f, 40.0f},
        {660.0f, 2, 150.0f, 90.0f, 20.0f},   // 660 + 150 + 105 still within 1024
        {820.0f, 1, -150.0f, 50.0f, 40.0f},  // the sixth location's place: past the edge on the right
    };
    for (const cCase& each : cases)
    {
        SCOPED_TRACE(std::to_string(each.locationX) + " with " + std::to_string(each.checks));
        // The hierarchy is updated after moving the location, so the pop-up reads its new world
        // position.
        Location(1)->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(each.locationX, 300.0f, 0.0f)));
        GetSceneManager()->UpdateHierarchy(Location(1));
        for (int i = 1; i <= 3; ++i)
            Location(1)->SetProperty("check" + std::to_string(i), i <= each.checks ? "money" : "");
        popup->UpdatePosition(Location(1));
        EXPECT_FLOAT_EQ(window->GetNode().GetLocalMatrix().GetTranslation().x, each.windowX);
        EXPECT_FLOAT_EQ(frame->GetNode().GetLocalMatrix().m[1][1], each.frameHeight);
        EXPECT_FLOAT_EQ(frame->GetNode().GetLocalMatrix().GetTranslation().y, each.frameY);
        EXPECT_FLOAT_EQ(back->GetNode().GetLocalMatrix().m[1][1], each.frameHeight - 8.0f);
        EXPECT_FLOAT_EQ(frame->GetNode().GetLocalMatrix().m[0][0], 210.0f) << "the width stays";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(popup->GetSlots()[size_t(i)].object->IsVisible(), i < each.checks) << "slot " << i + 1;
    }
}

} // namespace
