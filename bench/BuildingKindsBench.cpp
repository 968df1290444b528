// One frame of a level with 150 buildings of the kinds on the recording graphics device: 100 hotels with guests,
// 40 cafes whose reach each covers a part of the hotels, 10 lifts; every building earns, counts its guests and
// steps its signs as in a running level. Compare the time per frame with the goal of under 2 ms of CPU for a level
// with 150 buildings and 400 walkers (the walkers are not part of this program).

#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cIncomeBuilding.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kHotels = 100;
constexpr int kCafes = 40;
constexpr int kLifts = 10;
constexpr int kColumns = 15;
constexpr float kSpacing = 120.0f;

constexpr const char* kConfig = R"(<config><building_config>
    <building name="hotel_button_0" pad_type="land" size="2, 2" income="0" materials="1" worker="1"
        periodicity_buy_time="0" max_people="6"/>
    <building name="income_button_0" pad_type="land" size="2, 1" income="5" materials="1" worker="1"
        periodicity_buy_time="0"/>
    <building name="raiting_button_0" pad_type="land" size="2, 2" income="0" materials="1" worker="1"
        periodicity_buy_time="0" people="10"/>
</building_config></config>)";

std::string Model(const std::string& name)
{
    return "<" + name + R"(>
    <object name="parent"><object name="repair"/><object name="area"/></object>
    <object name="light"/><object name="workers"/><object name="not_owned"/><object name="income"/>
    <object name="pb"/><object name="no_tourist"/><object name="quantity"/>
    <object name="info"><object name="level_1"/><object name="level_2"/><object name="level_3"/></object>
    <object name="range_0"><object name="reach"/></object><object name="range_1"><object name="reach"/></object>
    <object name="range_2"><object name="reach"/></object><object name="range_3"><object name="reach"/></object>
</)" + name + ">";
}

cBoundingBox Square(float half)
{
    cBoundingBox box;
    box.m_min = cVector3(-half, -half, -1.0f);
    box.m_max = cVector3(half, half, 1.0f);
    return box;
}

struct cBenchLevel
{
    cBenchLevel()
    {
        kit.WriteData("building_config.xml", kConfig);
        for (const char* type : {"hotel_button_0", "income_button_0", "raiting_button_0"})
            kit.WriteScene(type, Model(type));
        kit.WriteScene("repair", "<repair><object name=\"repair\"/></repair>");
        kit.Start();
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
        int slot = 0;
        const auto place = [&](const char* type) {
            library->PreloadModel(type);
            cBuilding* building = library->CreateBuilding(type, level);
            building->GetNode().SetPosition(
                cVector3(float(slot % kColumns) * kSpacing, float(slot / kColumns) * kSpacing, 0.0f));
            building->GetNode().SetLocalBox(Square(50.0f));
            ++slot;
            return building;
        };
        for (int i = 0; i < kHotels; ++i)
            static_cast<cHotelBuilding*>(place("hotel_button_0"))->SetTourists(1 + i % 6);
        for (int i = 0; i < kCafes; ++i)
            place("income_button_0")->FindByPath("range_0/reach")->GetNode().SetLocalBox(Square(300.0f));
        for (int i = 0; i < kLifts; ++i)
            place("raiting_button_0");
        kit.Step();
    }

    cGameLogicKit kit;
};

void BM_KindsFrame(benchmark::State& state)
{
    cBenchLevel level;
    for (auto _ : state)
        level.kit.Step();
    state.SetLabel(std::to_string(kHotels + kCafes + kLifts) + " buildings");
}
BENCHMARK(BM_KindsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
