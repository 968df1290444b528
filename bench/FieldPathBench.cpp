// The field grid's path questions on a 64 x 64 field with 40% of its cells road (seeded, so every run sees the
// same field): FindPath from a corner rectangle to the opposite corner, the cost fill alone from the same start,
// and IsReachable between the same rectangles. Compare the time per path with the goal of under 50 us.

#include "engine/core/Random.h"
#include "engine/scene/cGameObject.h"
#include "game/level/cFieldGrid.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr float kCell = 40.0f;
using cCellRect = cFieldGrid::cCellRect;

struct cBenchField
{
    cBenchField()
    {
        SeedRandom(7);
        field->SetProperty("width", std::to_string(kSide));
        field->SetProperty("height", std::to_string(kSide));
        cBoundingBox box;
        box.SetFromPoints(cVector3(0.0f, 0.0f, 0.0f), cVector3(kSide * kCell, kSide * kCell, 0.0f));
        field->GetNode().SetLocalBox(box);
        // No model: the overlay is not built (one log line), the cells are.
        grid.Init(field);
        for (int index = 0; index < kSide * kSide; ++index)
            if (Random() % 100 < 40)
                grid.PlaceRoad(index);
    }

    std::unique_ptr<cGameObject> level = std::make_unique<cGameObject>("level");
    cGameObject* field = new cGameObject("field", level.get());
    cFieldGrid grid{*level};
    const cCellRect start{0, 0, 2, 2};
    const cCellRect target{kSide - 2, kSide - 2, kSide, kSide};
};

cBenchField& Field()
{
    static cBenchField field;
    return field;
}

void BM_FindPath(benchmark::State& state)
{
    cBenchField& f = Field();
    size_t points = 0;
    for (auto _ : state)
    {
        const std::vector<cVector3> path = f.grid.FindPath({f.start}, f.target);
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

void BM_FillCosts(benchmark::State& state)
{
    cBenchField& f = Field();
    std::vector<int32_t> costs(size_t(kSide * kSide));
    for (auto _ : state)
    {
        std::fill(costs.begin(), costs.end(), INT32_MAX);
        costs[0] = 0;
        f.grid.GetPaths().FillCosts(costs, {{1, 0, 1}, {0, 1, 1}});
        benchmark::DoNotOptimize(costs.data());
    }
}
BENCHMARK(BM_FillCosts)->Unit(benchmark::kMicrosecond);

void BM_IsReachable(benchmark::State& state)
{
    cBenchField& f = Field();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.grid.IsReachable(f.start, f.target));
}
BENCHMARK(BM_IsReachable)->Unit(benchmark::kMicrosecond);

} // namespace
