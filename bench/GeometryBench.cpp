// Per-object, per-frame geometry work: frustum culling, pick-ray tests and matrix products.

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/Random.h"
#include "engine/core/geometry/RayPolygon.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/geometry/cFrustum.h"
#include "engine/core/geometry/cRay.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<cBoundingBox> ScatteredBoxes(int count)
{
    // Seeding with 1 before every build makes the box set identical in both box benchmarks and on
    // every run, so their timings cover the same data.
    SeedRandom(1);
    std::vector<cBoundingBox> boxes(count);
    for (cBoundingBox& box : boxes)
    {
        // The corners spread half a screen past each side of the 0 to 1024 by 0 to 768 range used
        // by the orthographic projection below (-512 = -1024 / 2, 1536 = 1024 + 512), so culling
        // meets a mix of boxes inside and outside.
        const cVector3 corner(RandomRange(-512.0f, 1536.0f), RandomRange(-384.0f, 1152.0f), RandomRange(-50.0f, 50.0f));
        // Each box grows from its corner by 1 to 200 in x and y and a fixed 10 in z, so no box is
        // flat in any axis.
        box.SetFromPoints(corner, corner + cVector3(RandomRange(1.0f, 200.0f), RandomRange(1.0f, 200.0f), 10.0f));
    }
    return boxes;
}

void BM_FrustumCulling(benchmark::State& state)
{
    const std::vector<cBoundingBox> boxes = ScatteredBoxes(static_cast<int>(state.range(0)));
    // Inverting the translation gives the view matrix of a camera placed at z = -1800.
    cMatrix view = MakeTranslationMatrix({0.0f, 0.0f, -1800.0f});
    view.MatrixInvertInPlace();
    cMatrix projection;
    MakeOrthoOffCenterMatrix(projection, 0.0f, 1024.0f, 0.0f, 768.0f, 1.0f, 2000.0f);
    cFrustum frustum;
    // The frustum planes are taken once, outside the timed loop, from view * projection (the same
    // order as world * view * projection below), so only the box tests are timed.
    frustum.SetFromMatrix(view * projection);
    for (auto _ : state)
    {
        int visible = 0;
        for (const cBoundingBox& box : boxes)
            visible += frustum.IsBoxVisible(box) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    // Items are boxes tested, so the report reads in boxes per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrustumCulling)->Arg(1000);

void BM_PickRayAgainstBoxes(benchmark::State& state)
{
    const std::vector<cBoundingBox> boxes = ScatteredBoxes(static_cast<int>(state.range(0)));
    // The direction's length 4000 takes the segment from z = -1800 to z = 2200, through the whole
    // depth of the boxes, so only the boxes that cover x = 500, y = 400 can be hit.
    const cRay ray({500.0f, 400.0f, -1800.0f}, {0.0f, 0.0f, 4000.0f});
    for (auto _ : state)
    {
        int hits = 0;
        for (const cBoundingBox& box : boxes)
        {
            float distance = 0.0f;
            // With the && short-circuit, IntersectRay, which fills distance, only runs for boxes
            // whose IntersectsSegment test passed.
            hits += box.IntersectsSegment(ray) && box.IntersectRay(ray, distance) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PickRayAgainstBoxes)->Arg(1000);

void BM_RayAgainstQuad(benchmark::State& state)
{
    const cVector3 quad[] = {{0.0f, 0.0f, 5.0f}, {100.0f, 0.0f, 5.0f}, {100.0f, 50.0f, 5.0f}, {0.0f, 50.0f, 5.0f}};
    // The ray starts inside the quad's x and y span and points along +z at its plane z = 5,
    // towards the point (40, 20, 5) inside it.
    const cRay ray({40.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    for (auto _ : state)
    {
        float t = 0.0f;
        benchmark::DoNotOptimize(IntersectRayPolygon(quad, 4, ray, t));
    }
}
BENCHMARK(BM_RayAgainstQuad);

void BM_WorldViewProjection(benchmark::State& state)
{
    cMatrix world;
    MatrixRotationAxis(world, {1.0f, 2.0f, 3.0f}, 0.5f);
    world.SetTranslation({10.0f, 20.0f, 30.0f});
    cMatrix projection;
    MakePerspectiveMatrix(projection, 0.8f, 0.75f, 1.0f, 1000.0f);
    const cMatrix view = MakeTranslationMatrix({0.0f, 0.0f, 100.0f});
    for (auto _ : state)
    {
        cMatrix wvp = world * view * projection;
        benchmark::DoNotOptimize(wvp);
    }
}
BENCHMARK(BM_WorldViewProjection);

void BM_Inverse(benchmark::State& state)
{
    cMatrix m;
    MakePerspectiveMatrix(m, 0.8f, 0.75f, 1.0f, 1000.0f);
    for (auto _ : state)
    {
        // Copying m afresh each iteration makes every iteration invert the same perspective
        // matrix, rather than inverting the previous result back and forth.
        cMatrix inverse = m;
        benchmark::DoNotOptimize(inverse.MatrixInvertInPlace());
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(BM_Inverse);

} // namespace
