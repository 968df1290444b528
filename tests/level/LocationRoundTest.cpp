#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::string ContentScript(const std::string& name)
{
    std::ifstream file(std::string(FM_SOURCE_DIR) + "/content/data/scripts/" + name + ".lua");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The round the location scripts share (content/data/scripts/location_round.lua) in a script state of its own, with
// the level's functions it calls recorded as "name arg arg ..." and answered from the test's resort.
class LocationRoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string round = ContentScript("location_round");
        ASSERT_FALSE(round.empty());
        kit.WriteScript("location_round", round);
    }

    // Starts the kit with the script "probe" and loads it; its log is kept.
    cScriptInterface* Load(const std::string& lua)
    {
        kit.WriteScript("probe", lua);
        kit.Start();
        for (const char* name : {"load_xml", "set_task", "modify_task", "level_complete", "material_config",
                                 "worker_config", "get_param", "building_count", "is_level_completed", "worker_speed",
                                 "start_random_at", "setupColor"})
            cScriptServer::GetInstance()->RegisterFunction(name, MakeFunctor(this, &LocationRoundTest::Record));
        CaptureStderr();
        probe.Assign("probe");
        log = GetCapturedStderr();
        return probe ? probe->GetInterface() : nullptr;
    }

    void Record(cScriptStack* stack)
    {
        std::string call = stack->GetName();
        for (int i = 1; i <= stack->GetCount(); ++i)
        {
            call += ' ';
            call += stack->StringAt(i);
        }
        if (stack->GetName() == "get_param")
            stack->PushInt(params[stack->StringAt(1)]);
        else if (stack->GetName() == "building_count")
            stack->PushInt(buildings[stack->StringAt(1)]);
        else if (stack->GetName() == "is_level_completed")
            stack->PushBool(allGoalsMet);
        calls.push_back(call);
    }

    // The calls since the last look.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> seen;
        seen.swap(calls);
        return seen;
    }

    cGameLogicKit kit;
    cScriptHandle probe;
    std::string log;
    std::vector<std::string> calls;
    std::map<std::string, int32_t> params;
    std::map<std::string, int32_t> buildings;
    bool allGoalsMet = false;
};

constexpr const char* kRockGarden = R"(using("location_round").play{
    location = "location4",
    supply_percent = 130,
    goals = {
        {name = "lifts", icon = "icon_worker", target = 2},
        {name = "repairs", icon = "icon_material", target = 2},
        {name = "money", icon = "icon_coin", target = 18000},
    },
})";

TEST_F(LocationRoundTest, EachStartReadsTheSettingsSetsTheGoalsAndPricesTheLots)
{
    cScriptInterface* script = Load(kRockGarden);
    ASSERT_NE(script, nullptr) << log;
    ASSERT_TRUE(script->CallFunction("Initialize")) << log;
    const std::vector<std::string> expected = {
        "load_xml location4_settings",
        "setupColor 1 1 1 1 1 1 0.45 0.35 1 0.7 1 0.7",
        "set_task lifts icon_worker 2 1 goals/location4/lifts",
        "set_task repairs icon_material 2 1 goals/location4/repairs",
        "set_task money icon_coin 18000 1 goals/location4/money",
        // Each lot twice: the plain one, and the one "mat_3" offers (half as much again, a boolean last).
        "material_config 0 10 130 6",
        "material_config 0 15 130 6 ",
        "material_config 1 25 286 10",
        "material_config 1 37 286 10 ",
        "material_config 2 60 624 16",
        "material_config 2 90 624 16 ",
        "material_config 3 90 650 12",
        "material_config 3 135 650 12 ",
        "worker_config 0 1 195 5",
        "worker_config 1 2 364 8",
        "worker_config 2 4 676 12",
    };
    EXPECT_EQ(Calls(), expected);
}

// The cars a level's start makes take the speed as it stands: the round sets it as the level loads, the location's
// own or the plain one, so a slow location's speed does not follow the player to the next.
TEST_F(LocationRoundTest, TheLevelsLoadingSetsTheWorkCarsSpeed)
{
    cScriptInterface* script = Load(R"(using("location_round").play{
        location = "location4", supply_percent = 130, car_speed = 70,
        goals = {{name = "lifts", icon = "icon_worker", target = 2}},
    }
    local plain = using("location_round").new("location1", {{name = "hotels", icon = "icon_worker", target = 1}})
    function LoadPlain() plain:load() end)");
    ASSERT_NE(script, nullptr) << log;
    ASSERT_TRUE(script->CallFunction("OnLoading")) << log;
    EXPECT_EQ(Calls(), std::vector<std::string>{"worker_speed 70"});
    ASSERT_TRUE(script->CallFunction("LoadPlain"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"worker_speed 100"});
}

// The prices each location's script listed before the locations shared the round: the round's percentage of the
// first location's prices gives the same coins, with no price a coin off through rounding.
TEST_F(LocationRoundTest, TheLotsCostTheLocationsOwnPrices)
{
    const struct
    {
        int percent;
        std::vector<int> materials;
        std::vector<int> workers;
    } cases[] = {
        {100, {100, 220, 480, 500}, {150, 280, 520}}, {110, {110, 242, 528, 550}, {165, 308, 572}},
        {120, {120, 264, 576, 600}, {180, 336, 624}}, {130, {130, 286, 624, 650}, {195, 364, 676}},
        {140, {140, 308, 672, 700}, {210, 392, 728}}, {150, {150, 330, 720, 750}, {225, 420, 780}},
    };
    cScriptInterface* script = Load(R"(local round = using("location_round")
        function Price(percent) round.configure_supplies(percent) end)");
    ASSERT_NE(script, nullptr) << log;
    for (const auto& c : cases)
    {
        script->AddIntArg(c.percent);
        ASSERT_TRUE(script->CallFunction("Price"));
        std::vector<int> materials;
        std::vector<int> workers;
        for (const std::string& call : Calls())
        {
            std::istringstream words(call);
            std::string name;
            int index = 0;
            int count = 0;
            int price = 0;
            words >> name >> index >> count >> price;
            // The bonus lots (a fifth argument) cost what the plain ones do; the plain ones are counted.
            if (std::count(call.begin(), call.end(), ' ') > 4)
                continue;
            (name == "material_config" ? materials : workers).push_back(price);
        }
        EXPECT_EQ(materials, c.materials) << c.percent;
        EXPECT_EQ(workers, c.workers) << c.percent;
    }
}

TEST_F(LocationRoundTest, TheGoalsFollowTheResortAndTheLevelCompletesOncePerStart)
{
    cScriptInterface* script = Load(kRockGarden);
    ASSERT_NE(script, nullptr) << log;
    script->CallFunction("Initialize");
    Calls();
    buildings["raiting_button_0"] = 1;
    params["money"] = 9000;
    script->AddFloatArg(1.0f);
    script->CallFunction("OnTimer");
    std::vector<std::string> expected = {"building_count raiting_button_0", "modify_task lifts 1",
                                         "modify_task repairs 0",           "get_param money",
                                         "modify_task money 9000",          "is_level_completed"};
    EXPECT_EQ(Calls(), expected);

    // A repair counts at once, not at the next second.
    script->CallFunction("OnRepairComplete");
    EXPECT_EQ(Calls()[2], "modify_task repairs 1");

    allGoalsMet = true;
    script->CallFunction("OnTimer");
    EXPECT_EQ(Calls().back(), "level_complete");
    script->CallFunction("OnTimer");
    EXPECT_EQ(Calls().back(), "modify_task money 9000") << "completed once, not every second after";

    // A restart counts from nothing and may complete again.
    script->CallFunction("Initialize");
    Calls();
    script->CallFunction("OnTimer");
    const std::vector<std::string> restarted = Calls();
    EXPECT_EQ(restarted[2], "modify_task repairs 0");
    EXPECT_EQ(restarted.back(), "level_complete");
}

TEST_F(LocationRoundTest, AGoalTheRoundCannotMeasureFailsTheScriptWithALogLine)
{
    cScriptInterface* script = Load(R"(using("location_round").play{
        location = "location9", supply_percent = 100, goals = {{name = "castles", icon = "icon_coin", target = 1}},
    })");
    EXPECT_NE(log.find("location9: the goal \"castles\" is none the locations can measure"), std::string::npos)
        << log;
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->CallFunction("Initialize"));
    EXPECT_TRUE(Calls().empty()) << "no Initialize was defined: the level runs without goals";
}

// A location's own script says so when the shared round is missing, instead of failing on its first use.
TEST_F(LocationRoundTest, ALocationWithoutTheSharedRoundSaysSo)
{
    kit.WriteScript("location_round", "");
    Load(ContentScript("location2"));
    EXPECT_NE(log.find("location2: the shared round did not load"), std::string::npos) << log;
}

} // namespace
