/*
 * Runs the task script's Lua functions from a real script interface with no level loaded, and
 * checks what they do to the game state, the resources panel, the script object registry and the
 * level loader. SetUp writes the data files, starts the kit, makes a cGameState current, builds
 * the panel's counter objects under a "game_panel" owner, installs the resources panel as the game
 * panel service and registers "record", whose texts ScriptRecords collects. cTaskScript is created
 * before the "quest" interface, so that interface gets the task functions as globals. Scripts run
 * through Run, and refusals are read from captured stderr.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cTaskScript.h"
#include "game/level/cWorkCar.h"
#include "game/progress/cGameState.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/level/cHotelField.h"
#include "tests/support/ScriptRecords.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The control panel as the task functions see it: only its real resources panel.
class cResourcesPanel : public cSilentGamePanel
{
public:
    // The resources part is built on owner; SetUp creates the worker and material counter objects
    // under owner before constructing this panel.
    explicit cResourcesPanel(cGameObject& owner) : resources(owner) {}
    cResourcePanelPart& GetResources() override { return resources; }

    cResourcePanel resources;
};

// A level's function as the dispatcher holds it: counts its calls and answers 7.
int g_levelProbeCalls = 0;
// Counts calls so a test can show the dispatcher never reached it; a script would see the 7 only
// if it were called.
void OnLevelProbe(cScriptStack* stack)
{
    ++g_levelProbeCalls;
    stack->PushInt(7);
}

// The task functions from a real Lua state, with no level made: a script speaks through "record"(text).
class TaskScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The phrase holds non-ASCII characters so that get_text's UTF-8 output can be compared
        // byte for byte.
        kit.WriteData("texts.xml", R"(<root><group><list name="texts"><group name="common">
            <group name="default"><group name="default"><phrase name="building0" text="A café on the peak ✓"/>
            </group></group></group></list></group></root>)");
        kit.WriteScene("chalet", "<chalet><object name=\"roof\"/></chalet>");
        for (const char* hotel : {"hotel_button_0", "hotel_button_1"})
            kit.WriteScene(hotel, std::string("<") + hotel + "/>");
        // Two hotel types of 4 and 6 places; the max_tourist test sums them to 10.
        kit.WriteData("building_config.xml", R"(<config><building_config>
            <building name="hotel_button_0" size="1, 1" worker="0" max_people="4" periodicity_buy_time="0"/>
            <building name="hotel_button_1" size="1, 1" worker="0" max_people="6" periodicity_buy_time="0"/>
            </building_config></config>)");
        kit.WriteScene(cWorkCar::kModel, "<car_work><object name=\"body\"/></car_work>");
        // Data and scenes are written before the kit starts; the records are cleared so each test
        // sees only its own script output.
        kit.Start();
        ScriptRecords().clear();
        state.MakeCurrent();
        owner = new cGameObject("game_panel", &GetSceneManager()->GetRoot());
        // The worker and material counters of the panel's top bar.
        new cGameObject("worker", new cGameObject("worker_icon", new cGameObject("back_5", owner)));
        new cGameObject("material", new cGameObject("material_icon", new cGameObject("back_4", owner)));
        panel = std::make_unique<cResourcesPanel>(*owner);
        // Held in an optional and declared last, so it is destroyed first, taking the panel out of
        // the service before the panel itself is freed.
        installedPanel.emplace(GamePanelSlot(), panel.get());
        cScriptServer::GetInstance()->RegisterFunction("record", MakeFunctor(&RecordScriptText));
        // The task script must exist before CreateInterface so the "quest" state is made with its
        // functions as globals; the last test relies on this order.
        cTaskScript::GetInstance();
        script = cScriptServer::GetInstance()->CreateInterface("quest");
    }
    void TearDown() override
    {
        cScriptServer::DestroyInterface(script);
    }

    // ASSERT_TRUE inside a helper ends only this call, not the test; the failing chunk is printed
    // with the failure.
    void Run(const std::string& lua) { ASSERT_TRUE(script->RunChunk(StreamOf(lua))) << lua; }
    cResourcePanel& Resources() { return panel->resources; }

    cGameLogicKit kit;
    cGameState state;
    cGameObject* owner = nullptr;
    std::unique_ptr<cResourcesPanel> panel;
    cScriptInterface* script = nullptr;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
};

TEST_F(TaskScriptTest, AddParamChangesEachResourceAndTheUnknownOnesNothing)
{
    struct Row
    {
        const char* call;
        int32_t money, workers, materials, wealth, capacity;
        bool changed; // the open page refreshes
    };
    // From money 100, workers 5 (1 busy), materials 10, wealth 0, capacity 2.
    const Row rows[] = {
        {"add_param('money', 50)", 150, 5, 10, 0, 2, true},
        {"add_param('money', -130)", -30, 5, 10, 0, 2, true},
        {"add_param('money', 2147483647)", INT_MAX, 5, 10, 0, 2, true}, // stops at the limit
        {"add_param('workers', -3)", 100, 2, 10, 0, 2, true},
        {"add_param('materials', 7)", 100, 5, 17, 0, 2, true},
        {"add_param('wealth', -20)", 100, 5, 10, -20, 2, false},
        {"add_param('tourists', 4)", 100, 5, 10, 0, 6, false},
        {"add_param('tourists', -9)", 100, 5, 10, 0, 0, false}, // capacity never below 0
        {"add_param('gold', 99)", 100, 5, 10, 0, 2, false},
        {"add_param('money')", 100, 5, 10, 0, 2, true}, // a missing amount is 0
    };
    // Every row starts from the same values, reset below, so rows are independent: money -130
    // gives 100 - 130 = -30, so money may go negative, while tourists -9 from capacity 2 stops at
    // 0 instead of -7.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        state.GetLedger().Set(cLedger::eItem::Money, 100);
        state.GetLedger().Set(cLedger::eItem::Workers, 5);
        state.GetLedger().Set(cLedger::eItem::BusyWorkers, 1);
        state.GetLedger().Set(cLedger::eItem::Materials, 10);
        state.GetPurse().Set(cPurse::eItem::Wealth, 0);
        Resources().SetCapacity(2);
        // Cleared so IsResourcesChanged reflects only this row's call: money, workers and
        // materials set it, while wealth, tourists and unknown names do not.
        Resources().ClearResourcesChanged();
        Run(row.call);
        EXPECT_EQ(state.GetLedger().GetMoney(), row.money);
        EXPECT_EQ(state.GetLedger().GetWorkers(), row.workers);
        // No row touches busy workers; 'workers' changes only the total.
        EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 1);
        EXPECT_EQ(state.GetLedger().GetMaterials(), row.materials);
        EXPECT_EQ(state.GetPurse().GetWealth(), row.wealth);
        EXPECT_EQ(Resources().GetCapacity(), row.capacity);
        EXPECT_EQ(Resources().IsResourcesChanged(), row.changed);
    }
}

// Numbers a script hands over are checked before they are narrowed: past 32 bits, NaN and infinities are refused
// with a line naming the script, the function and the argument; workers stop at the most a level keeps cars for,
// with a line naming the script and the function that went past it.
TEST_F(TaskScriptTest, ScriptNumbersTheGameCannotServeAreRefusedWithTheFunctionAndArgument)
{
    struct Row
    {
        const char* call;
        int32_t money, workers, capacity;
        const char* logged;
    };
    // From money 100, workers 5, capacity 2.
    const Row rows[] = {
        {"add_param('money', 1e30)", 100, 5, 2, "script quest.lua, function add_param: argument 2 is 1e+30"},
        {"add_param('money', 0/0)", 100, 5, 2, "script quest.lua, function add_param: argument 2 is"},
        {"add_param('money', -1/0)", 100, 5, 2, "script quest.lua, function add_param: argument 2 is -inf"},
        {"add_param('money', 2147483648)", 100, 5, 2, "script quest.lua, function add_param: argument 2 is 2.14748e+09"},
        {"add_param('money', -2147483648)", INT_MIN + 100, 5, 2, nullptr},
        {"add_param('workers', 195)", 100, 200, 2, nullptr},
        // The line names the script and the call, not only the counter.
        {"add_param('workers', 2147483647)", 100, 200, 2,
         "script quest.lua, function add_param: workers is 2147483652, outside 0 to 200"},
        {"for i = 1, 3 do add_param('workers', 2147483647) end", 100, 200, 2,
         "script quest.lua, function add_param: workers is 2147483847, outside 0 to 200"},
        {"add_param('workers', -9)", 100, 0, 2, "script quest.lua, function add_param: workers is -4, outside 0 to 200"},
        {"add_param('tourists', 1/0)", 100, 5, 2, "script quest.lua, function add_param: argument 2 is inf"},
        {"add_people(1e12)", 100, 5, 2, "script quest.lua, function add_people: argument 1 is 1e+12"},
    };
    // Rows share the state, so it is reset each time. Worked cases: workers 5 + 195 = 200 is
    // exactly the limit and logs nothing; 5 + 2147483647 = 2147483652 is logged and stops at 200;
    // in the loop the later calls start from 200, so 200 + 2147483647 = 2147483847 is logged; 5 -
    // 9 = -4 stops at 0; -2147483648 still fits 32 bits and gives INT_MIN + 100.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        state.GetLedger().Set(cLedger::eItem::Money, 100);
        state.GetLedger().Set(cLedger::eItem::Workers, 5);
        state.GetLedger().Set(cLedger::eItem::BusyWorkers, 0);
        Resources().SetCapacity(2);
        // Only the row's own call is captured; the NaN row is matched only up to "is", leaving its
        // printed value unchecked.
        testing::internal::CaptureStderr();
        Run(row.call);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(state.GetLedger().GetMoney(), row.money);
        EXPECT_EQ(state.GetLedger().GetWorkers(), row.workers);
        EXPECT_EQ(Resources().GetCapacity(), row.capacity);
        // A row without an expected line must log nothing containing "outside", the word the range
        // refusals use.
        if (row.logged)
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("outside"), std::string::npos) << log;
    }
}

TEST_F(TaskScriptTest, ALocationNumberPastTheMapMarksNothingAndASpeedOfNoNumberKeepsTheCars)
{
    const float speed = panel->resources.GetWorkCarSpeed();
    testing::internal::CaptureStderr();
    // All three numbers fall outside 1 to 40, so no location is marked, and only the first is
    // checked with its value; worker_speed(0/0) is refused and the car speed kept.
    Run("set_level_complete(2147483645) set_level_complete(0) set_level_complete(41) worker_speed(0/0)");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(state.m_locations.empty());
    EXPECT_EQ(panel->resources.GetWorkCarSpeed(), speed);
    EXPECT_NE(log.find("set_level_complete: argument 1 is 2.14748e+09, outside 1 to 40"), std::string::npos) << log;
    EXPECT_NE(log.find("worker_speed: argument 1 is"), std::string::npos) << log;
    Run("set_level_complete(40)");
    // 40, the upper bound, is accepted and marks location40 with result 1.
    EXPECT_EQ(state.m_locations["location40"].result, 1);
}

TEST_F(TaskScriptTest, AddParamShowsTheNewWorkersAndMaterialsOnThePanel)
{
    state.GetLedger().Set(cLedger::eItem::Workers, 5);
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 1);
    state.GetLedger().Set(cLedger::eItem::Materials, 10);
    // From workers 5 with 1 busy: 5 - 3 = 2 total and 1 free, shown as "1/2"; materials 10 + 7 =
    // 17.
    Run("add_param('workers', -3) add_param('materials', 7)");
    EXPECT_EQ(owner->FindByPath("back_5/worker_icon/worker")->GetPropertyString("text"), "1/2") << "free of total";
    EXPECT_EQ(owner->FindByPath("back_4/material_icon/material")->GetPropertyString("text"), "17");
    EXPECT_EQ(Resources().GetCars().size(), 2u) << "one work car per worker";
}

TEST_F(TaskScriptTest, GetParamReadsTheGameStateAndTheResourcesPanel)
{
    state.GetLedger().Set(cLedger::eItem::Money, 1200);
    state.GetLedger().Set(cLedger::eItem::Workers, 4);
    state.GetLedger().Set(cLedger::eItem::Materials, 35);
    state.GetPurse().Set(cPurse::eItem::Wealth, -7);
    Resources().SetIncome(80);
    Resources().AddArrivals(3);
    // Unknown and empty names read as 0, not nil; income and cur_tourist come from the panel, the
    // rest from the state.
    Run("for _, name in ipairs({'money', 'workers', 'materials', 'wealth', 'income', 'cur_tourist', 'gold', ''}) do "
        "record(name .. '=' .. tostring(get_param(name))) end");
    EXPECT_EQ(ScriptRecords(), (std::vector<std::string>{"money=1200", "workers=4", "materials=35", "wealth=-7",
                                                         "income=80", "cur_tourist=3", "gold=0", "=0"}));
}

TEST_F(TaskScriptTest, MaxTouristIsThePlacesOfTheWorkingHotels)
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    library->LoadConfig();
    Run("record(tostring(get_param('max_tourist')))");
    cHotelField field(GetSceneManager()->GetRoot());
    CaptureStderr(); // the hotels' models hold none of their parts
    for (const char* type : {"hotel_button_0", "hotel_button_1"})
        library->PreloadModel(type);
    field.Place(0, "hotel_button_0");
    field.Place(1, "hotel_button_1");
    cHotelBuilding* building = field.Place(2, "hotel_button_1");
    building->StartBuild();
    GetCapturedStderr();
    ASSERT_EQ(building->GetState(), cBuilding::BUILDING);
    Run("record(tostring(get_param('max_tourist')))");
    // Only once the panel has the field's ground do the hotels count: 4 + 6 = 10, the third hotel
    // adding none of its 6.
    Resources().SetGround(&field.ground);
    Run("record(tostring(get_param('max_tourist')))");
    EXPECT_EQ(ScriptRecords(), (std::vector<std::string>{"0", "0", "10"}))
        << "no level, then a field no level shows, then the working hotels; the one under construction offers "
           "nothing";
    // The field is a local destroyed at the end of the test while the panel lives on in the
    // fixture, so the panel is left with no ground.
    Resources().SetGround(nullptr);
}

TEST_F(TaskScriptTest, GetTextGivesTheLocalizedTextAsUtf8AndAnUnknownIdAsEmpty)
{
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    // The second call is bracketed so that an empty result is seen as "[]".
    Run("record(get_text('building0')) record('[' .. get_text('building9') .. ']')");
    EXPECT_EQ(ScriptRecords(), (std::vector<std::string>{"A café on the peak ✓", "[]"}));
}

TEST_F(TaskScriptTest, SetLevelCompleteMarksTheLocationPassedWhateverItsResultWas)
{
    state.m_locations["location7"].result = 4; // gold
    Run("set_level_complete(7) set_level_complete(12)");
    EXPECT_EQ(state.m_locations["location7"].result, 1) << "a gold result is lowered to passed";
    EXPECT_EQ(state.m_locations["location12"].result, 1) << "an absent record is entered";
}

TEST_F(TaskScriptTest, AddPeopleChangesThePeopleAndTheCapacityNeitherBelowZero)
{
    state.m_nPeople = 30;
    Resources().SetCapacity(50);
    // 30 - 100 and 50 - 100 both stop at 0; the following +6 then gives 6 for each.
    Run("add_people(-100)");
    EXPECT_EQ(state.m_nPeople, 0);
    EXPECT_EQ(Resources().GetCapacity(), 0);
    Run("add_people(6)");
    EXPECT_EQ(state.m_nPeople, 6);
    EXPECT_EQ(Resources().GetCapacity(), 6);
}

TEST_F(TaskScriptTest, SetVarSetsAPropertyOfTheBuildingOrItsChildThroughTheHandle)
{
    auto* building = new cBuilding("chalet", &GetSceneManager()->GetRoot());
    auto* sign = new cGameObject("sign", new cGameObject("roof_part", building));
    // The registry hands out an integer handle, which the scripts use in place of the building.
    const int32_t handle = cScriptObjectRegistry::GetInstance()->Register(building);
    const std::string h = std::to_string(handle);
    // The optional fourth argument is a path below the building; the property goes to the object
    // found there.
    Run("set_var(" + h + ", 'min_cost', '250') set_var(" + h + ", 'marker', 'north', 'roof_part/sign')");
    EXPECT_EQ(building->GetPropertyString("min_cost"), "250");
    EXPECT_EQ(sign->GetPropertyString("marker"), "north");
    EXPECT_EQ(building->GetPropertyString("marker"), "") << "the path's object took it, not the building";

    struct Row
    {
        std::string call;
        const char* logged;
    };
    const Row refused[] = {
        {"set_var(" + h + ", 'marker', 'south', 'roof_part/chimney')", "has no child \"roof_part/chimney\""},
        {"set_var(987654, 'marker', 'south')", "Script object 987654 is unknown"},
        {"set_var(0, 'marker', 'south')", ""},
    };
    // The last row's empty expected text matches any output, so for handle 0 only the unchanged
    // properties are checked.
    for (const Row& row : refused)
    {
        SCOPED_TRACE(row.call);
        CaptureStderr();
        Run(row.call);
        EXPECT_NE(GetCapturedStderr().find(row.logged), std::string::npos);
        EXPECT_EQ(sign->GetPropertyString("marker"), "north");
        EXPECT_EQ(building->GetPropertyString("marker"), "");
    }
    // After delete, the handle must be reported as gone rather than followed to the freed object.
    delete building;
    CaptureStderr();
    Run("set_var(" + h + ", 'min_cost', '1')"); // under ASan a write to the freed building would fail here
    EXPECT_NE(GetCapturedStderr().find("unknown or gone"), std::string::npos);
}

TEST_F(TaskScriptTest, LoadLevelGoesToTheGamesLoaderAndWithoutOneOnlyLogs)
{
    CaptureStderr();
    Run("load_level('location3')");
    EXPECT_NE(GetCapturedStderr().find("load_level(\"location3\")"), std::string::npos);
    std::vector<std::string> loaded;
    // The lambda captures a local, so the loader is reset to nullptr before the test ends; the
    // task script is a singleton that outlives it.
    cTaskScript::GetInstance()->SetLevelLoader([&loaded](const std::string& name) { loaded.push_back(name); });
    Run("load_level('location3') load_level('location4')");
    EXPECT_EQ(loaded, (std::vector<std::string>{"location3", "location4"}));
    cTaskScript::GetInstance()->SetLevelLoader(nullptr);
}

TEST_F(TaskScriptTest, AddBuildingPreloadsTheTypesModelAndWorkerSpeedSetsTheNextCarsSpeed)
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    ASSERT_EQ(library->FindModel("chalet"), nullptr);
    // An unknown type preloads nothing and the chunk still runs on to worker_speed.
    Run("add_building('chalet') add_building('no_such_type') worker_speed(150)");
    EXPECT_NE(library->FindModel("chalet"), nullptr);
    EXPECT_EQ(library->FindModel("no_such_type"), nullptr);
    EXPECT_FLOAT_EQ(panel->resources.GetWorkCarSpeed(), 150.0f) << "no level is needed";
}

TEST_F(TaskScriptTest, ALevelFunctionReachesNothingWhileNoLevelIsCurrent)
{
    g_levelProbeCalls = 0;
    // Registered after "quest" was created; the later interface is made afterwards, so it has
    // level_probe as a global.
    cTaskScript::GetInstance()->RegisterFunction("level_probe", MakeFunctor(&OnLevelProbe));
    // A state made after the registration has the global; with no level it does nothing and returns nothing.
    cScriptInterface* later = cScriptServer::GetInstance()->CreateInterface("later");
    // With no level current the call returns no value, so answer is nil and OnLevelProbe's counter
    // stays 0.
    ASSERT_TRUE(later->RunChunk(StreamOf("local answer = level_probe() record(tostring(answer))")));
    cScriptServer::DestroyInterface(later);
    EXPECT_EQ(g_levelProbeCalls, 0);
    EXPECT_EQ(ScriptRecords(), std::vector<std::string>{"nil"});
    EXPECT_TRUE(cTaskScript::GetInstance()->HasHandler("level_probe"));
    // Registering an empty functor removes the handler.
    cTaskScript::GetInstance()->RegisterFunction("level_probe", cFunctorRef());
    EXPECT_FALSE(cTaskScript::GetInstance()->HasHandler("level_probe"));
}

TEST_F(TaskScriptTest, TheLevelsFunctionsAreGlobalsOfAStateMadeBeforeAnyLevelAndAnswerNothing)
{
    // "script" was made in SetUp, after the task script and before any level: a quest started from the main menu.
    Run("local count = building_count('hotel_button_0') record(tostring(count)) level_complete() record('called')");
    // Both functions answer nothing, so count is nil, and the script keeps running to record
    // "called".
    EXPECT_EQ(ScriptRecords(), (std::vector<std::string>{"nil", "called"}));
}

} // namespace
