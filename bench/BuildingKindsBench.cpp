// One frame of a full level on the recording graphics device: 150 buildings of the kinds (100 hotels with guests,
// 40 cafes whose reach each covers a part of the hotels, 10 lifts; every building earns, counts its guests and
// steps its signs as in a running level) and 400 walkers on a field the size of the shipped locations (24 x 16),
// with the content's own walker models: as many strolling people as a level lets live (15) and suitcases for the
// rest, each carrying a tourist from the base to a hotel over the roads. A suitcase that has arrived goes and a new
// one sets out for the next hotel in the same frame, planning its way as the tourist wait's do; so does a person
// who has faded. Compare the CPU time per frame with the goal of under 0.5 ms.

#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cIncomeBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cSuitcaseWalker.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWalkingHuman.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kHotels = 100;
constexpr int kCafes = 40;
constexpr int kLifts = 10;
constexpr int kColumns = 15;
constexpr float kSpacing = 120.0f;
constexpr int kWalkers = 400;
// The shipped locations' field, its cells 40 units wide; roads along every fifth row and column.
constexpr int kFieldWidth = 24;
constexpr int kFieldHeight = 16;
constexpr float kCell = 40.0f;
constexpr int kRoadEvery = 5;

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

std::string ContentFile(const std::string& relative)
{
    std::ifstream file(FM_SOURCE_DIR "/content/data/" + relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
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
        for (const char* model : {"human", "suitcase"})
            kit.WriteData(std::string("models/") + model + ".gscene",
                          ContentFile(std::string("models/") + model + ".gscene"));
        kit.WriteScene("suitcase", ContentFile("scenes/suitcase.rscene"));
        for (int model = 1; model <= cWalkingHuman::kModels; ++model)
        {
            const std::string name = "human_" + std::to_string(model);
            kit.WriteScene(name, ContentFile("scenes/" + name + ".rscene"));
        }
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
        {
            hotels.push_back(static_cast<cHotelBuilding*>(place("hotel_button_0")));
            hotels.back()->SetTourists(Guests(i));
            // In the blocks between the roads, two hotels to a block side by side, two blocks' hotels a cell apart.
            hotels.back()->MoveCellRect(1 + kRoadEvery * (i % 4) + 2 * (i / 4 % 2),
                                        1 + kRoadEvery * (i / 8 % 3) + 2 * (i / 24 % 2));
        }
        for (int i = 0; i < kCafes; ++i)
            place("income_button_0")->FindByPath("range_0/reach")->GetNode().SetLocalBox(Square(300.0f));
        for (int i = 0; i < kLifts; ++i)
            place("raiting_button_0");
        LayRoads(*level);
        KeepWalking();
        kit.Step();
    }

    void LayRoads(cGameObject& level)
    {
        auto* field = new cGameObject("field", &level);
        field->SetProperty("width", std::to_string(kFieldWidth));
        field->SetProperty("height", std::to_string(kFieldHeight));
        cBoundingBox box;
        box.SetFromPoints(cVector3(0.0f, 0.0f, 0.0f), cVector3(kFieldWidth * kCell, kFieldHeight * kCell, 0.0f));
        field->GetNode().SetLocalBox(box);
        grid = std::make_unique<cFieldGrid>(level);
        grid->Init(field);
        for (int y = 0; y < kFieldHeight; ++y)
            for (int x = 0; x < kFieldWidth; ++x)
                if (x % kRoadEvery == 0 || y % kRoadEvery == 0)
                    grid->PlaceRoad(x + kFieldWidth * y);
        ground.grid = grid.get();
        ground.workCells = {cFieldGrid::cCellRect{0, 0, 1, 1}, cFieldGrid::cCellRect{kFieldWidth - 1, 10,
                                                                                     kFieldWidth, 11}};
        walkers = &level;
    }

    static int Guests(int hotel) { return 1 + hotel % 6; }

    // The walkers who have arrived go; as many new ones set out.
    void KeepWalking()
    {
        for (cSuitcaseWalker*& suitcase : suitcases)
        {
            if (suitcase->IsVisible())
                continue;
            const auto hotel = size_t(std::find(hotels.begin(), hotels.end(), suitcase->GetHotel()) - hotels.begin());
            hotels[hotel]->SetTourists(Guests(int(hotel)));
            delete suitcase;
            suitcase = Send();
        }
        while (suitcases.size() < size_t(kWalkers - cWalkingHuman::kMaxLive))
            suitcases.push_back(Send());
        while (cWalkingHuman::CountLive(*walkers) < cWalkingHuman::kMaxLive)
            new cWalkingHuman(walkers, ground);
    }

    // Every hotel lies between roads the base reaches, so every suitcase finds its way; a field that broke that
    // would measure a level without walkers, so the program stops instead.
    cSuitcaseWalker* Send()
    {
        nextHotel = (nextHotel + 1) % hotels.size();
        cSuitcaseWalker* suitcase = cSuitcaseWalker::Send(*hotels[nextHotel], walkers, ground);
        if (suitcase)
            return suitcase;
        std::fprintf(stderr, "No way from the base to hotel %zu: the bench field is broken\n", nextHotel);
        std::exit(1);
    }

    cGameLogicKit kit;
    std::vector<cHotelBuilding*> hotels;
    std::vector<cSuitcaseWalker*> suitcases;
    size_t nextHotel = 0;
    std::unique_ptr<cFieldGrid> grid;
    cWalkerGround ground;
    cGameObject* walkers = nullptr;
};

void BM_KindsFrame(benchmark::State& state)
{
    cBenchLevel level;
    for (auto _ : state)
    {
        level.kit.Step();
        level.KeepWalking();
    }
    state.SetLabel(std::to_string(kHotels + kCafes + kLifts) + " buildings, " + std::to_string(kWalkers) +
                   " walkers");
}
BENCHMARK(BM_KindsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
