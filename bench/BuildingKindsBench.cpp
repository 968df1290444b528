// One frame of a full level on the recording graphics device: 150 buildings of the kinds on the level's field (100
// hotels with guests, 40 cafes whose reach each covers a part of the hotels, 10 lifts; every building earns, counts
// its guests and steps its signs as in a running level, and asks the field for the hotels as it does there) and 400
// walkers on a field the size of the shipped locations (24 x 16), with the content's own walker models: as many
// strolling people as a level lets live (15) and suitcases for the rest, each carrying a tourist from the base to a
// hotel over the roads. A suitcase that has arrived goes and a new one sets out for the next hotel in the same
// frame, planning its way as the tourist wait's do; so does a person who has faded. Compare the CPU time per frame
// with the goal of at most 250 us.

#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cSilentBuildingHost.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cIncomeBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cSuitcaseWalker.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWalkingHuman.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kHotels = 100;
constexpr int kCafes = 40;
constexpr int kLifts = 10;
constexpr int kWalkers = 400;
// The shipped locations' field, its cells 40 units wide; roads along every fifth row and column.
constexpr int kFieldWidth = 24;
constexpr int kFieldHeight = 16;
constexpr float kCell = 40.0f;
constexpr int kRoadEvery = 5;
// In the blocks between the roads, two hotels to a block side by side, two blocks' hotels a cell apart: 48 places
// of 2 x 2 cells, taken in turn (the cafes and lifts stand on the hotels' places too).
constexpr int kPlaces = 48;
// Each cafe reaches this far around it: a part of the field's hotels.
constexpr float kCafeReach = 200.0f;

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

// The top-left cell of the place.
int PlaceCell(int place)
{
    return 1 + kRoadEvery * (place % 4) + 2 * (place / 4 % 2) +
           kFieldWidth * (1 + kRoadEvery * (place / 8 % 3) + 2 * (place / 24 % 2));
}

// The level as the buildings ask it: silent, but its field is the bench's grid, as a running level's is.
class cBenchHost : public cSilentBuildingHost
{
public:
    const std::vector<cHotelBuilding*>& GetHotels() const override { return field->BuildingsOf<cHotelBuilding>(); }
    bool IsOnField(const cBuilding* building) const override { return field->Holds(building); }
    cBoundingBox GetFieldCellBox() const override { return field->GetCellBox(); }

    const cFieldGrid* field = nullptr;
};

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
        cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
        LayRoads(*level);
        host.field = grid.get();
        installedHost.emplace(BuildingHostSlot(), &host);
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        int next = 0;
        // As a level's settings place them: standing at once, on the field's cells.
        const auto place = [&](const char* type, float half) {
            library->PreloadModel(type);
            cBuilding* building = grid->PlaceBuilding(PlaceCell(next++ % kPlaces), type, true);
            if (!building)
                Stop(std::string("\"") + type + "\" could not be placed");
            building->GetNode().SetLocalBox(Square(half));
            return building;
        };
        for (int i = 0; i < kHotels; ++i)
        {
            hotels.push_back(static_cast<cHotelBuilding*>(place("hotel_button_0", kCell)));
            hotels.back()->SetTourists(Guests(i));
        }
        for (int i = 0; i < kCafes; ++i)
        {
            cafes.push_back(static_cast<cIncomeBuilding*>(place("income_button_0", kCell)));
            cafes.back()->FindByPath("range_0/reach")->GetNode().SetLocalBox(Square(kCafeReach));
        }
        for (int i = 0; i < kLifts; ++i)
            place("raiting_button_0", kCell);
        KeepWalking();
        kit.Step();
        if (std::none_of(cafes.begin(), cafes.end(), [](const cIncomeBuilding* cafe) { return cafe->GetQuantity(); }))
            Stop("no cafe counts the guests of a hotel");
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
        if (!grid->Init(field))
            Stop("the bench field has no grid");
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
            const auto hotel = std::find(hotels.begin(), hotels.end(), suitcase->GetHotel());
            if (hotel == hotels.end())
                Stop("a suitcase arrived at a hotel that is not on the field");
            (*hotel)->SetTourists(Guests(int(hotel - hotels.begin())));
            delete suitcase;
            suitcase = Send();
        }
        while (suitcases.size() < size_t(kWalkers - cWalkingHuman::kMaxLive))
            suitcases.push_back(Send());
        while (cWalkingHuman::CountLive(*walkers) < cWalkingHuman::kMaxLive)
            new cWalkingHuman(walkers, ground);
    }

    // Every hotel stands on the field between roads the base reaches, so every suitcase finds its way and its hotel;
    // a field that broke that would measure a level without walkers or guests, so the program stops instead.
    cSuitcaseWalker* Send()
    {
        nextHotel = (nextHotel + 1) % hotels.size();
        cSuitcaseWalker* suitcase = cSuitcaseWalker::Send(*hotels[nextHotel], walkers, ground);
        if (!suitcase)
            Stop("no way from the base to hotel " + std::to_string(nextHotel));
        // A suitcase that sees its hotel gone would only turn back at the door.
        if (suitcase->GetHotel() != hotels[nextHotel])
            Stop("hotel " + std::to_string(nextHotel) + " is not on the field");
        return suitcase;
    }

    // A bench level that is not the level it means to measure ends the program with the reason.
    [[noreturn]] static void Stop(const std::string& why)
    {
        std::fprintf(stderr, "The bench level is broken: %s\n", why.c_str());
        std::exit(1);
    }

    cGameLogicKit kit;
    std::vector<cHotelBuilding*> hotels;
    std::vector<cIncomeBuilding*> cafes;
    std::vector<cSuitcaseWalker*> suitcases;
    size_t nextHotel = 0;
    std::unique_ptr<cFieldGrid> grid;
    cWalkerGround ground;
    cGameObject* walkers = nullptr;
    cBenchHost host;
    std::optional<cScopedService<cBuildingHost>> installedHost;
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
