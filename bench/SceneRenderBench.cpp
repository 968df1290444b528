// One frame of the scene renderer over 5,000 geometry objects on the recording backend: the collection of the
// render items, their sort by sort value, opacity and depth, and the drawing (world matrix, material, indexed
// draw) of each. The goal is under 1 ms a frame. The renderer's sort is also timed alone, against std::sort with
// RenderItemLess (keys read through the objects at every comparison) and against a bare std::sort of the same
// three keys already copied into a plain array.

#include "bench/BenchGraphics.h"
#include "bench/SideBySide.h"
#include "engine/core/Random.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "engine/scene/render/cSceneRenderer.h"
#include "platform/gpu/cRecordingDevice.h"
#include "tools/model_writer/GSceneWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kItems = 5000;

// A quad with one material without textures: the draw cost is the engine's, not a texture upload's.
std::string TileModel()
{
    ModelMesh mesh;
    mesh.name = "dummy";
    const float positions[] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0};
    mesh.vertices.resize(sizeof positions);
    std::memcpy(mesh.vertices.data(), positions, sizeof positions);
    mesh.indices = {0, 1, 2, 2, 3, 0};
    mesh.materials.push_back(ModelMaterial{0, 2, {}});
    ModelDescription description;
    description.meshes.push_back(mesh);
    return WriteGScene(BuildGSceneModel(description));
}

// The graphics object on a recording device (its call log off), the model "tile" and 5,000 geometry objects with
// random depths under the scene manager's root: with sort values 0 to 2 and every other one opaque, or, in a
// group of the given kind, all of sort 0 and transparent (all of them can be merged).
struct cRenderScene
{
    explicit cRenderScene(const char* groupKind = nullptr)
    {
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = kWidth;
        params.BackBufferHeight = kHeight;
        std::shared_ptr<cRecordingDevice> device = cRecordingDevice::Create(params);
        device->EnableCallLog(false);
        graphics = StartGraphics(device);
        const std::string bytes = TileModel();
        cResourceInfo info;
        auto* stream = new cMemoryStream();
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        info.SetStream(stream);
        model.reset(cResourceManager::GetInstance()->CreateResourceByExtension("gscene", "tile", info));
        model->RegisterName();
        manager = cSceneManager::GetInstance();
        SeedRandom(7);
        group = groupKind ? manager->CreateObject(groupKind, "group", &manager->GetRoot()) : nullptr;
        for (int i = 0; i < kItems; ++i)
        {
            auto* tile = new cGameGeometry("tile", group ? group : &manager->GetRoot());
            tile->SetModel("tile");
            tile->SetSort(group ? 0 : i % 3);
            tile->SetFlag(cGameObject::FLAG_OPAQUE, !group && i % 2 == 0);
            tile->GetNode().SetPosition({RandomRange(0.0f, 1024.0f), RandomRange(0.0f, 768.0f), RandomRange(0.0f, 500.0f)});
        }
        manager->Update(0.0f);
    }
    ~cRenderScene()
    {
        // The objects let go of the model before it goes.
        cGameObject& root = manager->GetRoot();
        while (root.GetChildren().Size() > 0)
            delete root.GetChildren()[root.GetChildren().Size() - 1];
        model->UnregisterName();
        model.reset();
        SingletoneBase::DestroyAll();
    }

    // The items in collection order.
    cRenderList Collect()
    {
        cRenderList list;
        const cCamera* camera = nullptr;
        manager->GetRoot().CollectRenderItems(list, camera);
        return list;
    }

    // One frame of the whole scene; with moving, the group moves first, so every tile's world matrix changes.
    void Frame(bool moving)
    {
        if (moving)
        {
            group->GetNode().SetPosition({float(++frames % 100), 0.0f, 0.0f});
            manager->Update(0.0f);
        }
        graphics->BeginFrame();
        manager->Render();
        graphics->EndFrame();
    }

    cGraphics* graphics = nullptr;
    std::unique_ptr<cResource> model;
    cSceneManager* manager = nullptr;
    cGameObject* group = nullptr;
    int frames = 0;
};

void BM_CollectSortDraw(benchmark::State& state)
{
    cRenderScene scene;
    std::vector<double> frames;
    for (auto _ : state)
    {
        const double start = bench_detail::ThreadSeconds();
        scene.graphics->BeginFrame();
        scene.manager->Render();
        scene.graphics->EndFrame();
        frames.push_back((bench_detail::ThreadSeconds() - start) * 1e3);
    }
    state.counters["items"] = double(scene.manager->GetRenderer().GetItems().size());
    // The median of the frames' CPU times, so that a moment of load on a shared machine does not move it.
    state.counters["ms_per_frame"] = bench_detail::Median(frames);
}
BENCHMARK(BM_CollectSortDraw)->Unit(benchmark::kMicrosecond);

// The same 5,000 tiles in a plain group (one draw each) and in a target object (merged into one buffer: the
// 20,000 vertices and 30,000 indices fill it), with nothing moving and with every tile moving every frame. The
// target object's aim: a still frame well under the plain group's, a moving one (every vertex written again)
// about as fast as it.
void RunGroup(benchmark::State& state, const char* kind, bool moving)
{
    cRenderScene scene(kind);
    for (auto _ : state)
        scene.Frame(moving);
    state.counters["draws"] = double(cGraphics::GetDrawCallCount());
}

void BM_PlainGroupStill(benchmark::State& state) { RunGroup(state, "object", false); }
void BM_PlainGroupMoving(benchmark::State& state) { RunGroup(state, "object", true); }
void BM_TargetObjectStill(benchmark::State& state) { RunGroup(state, "target_object", false); }
void BM_TargetObjectMoving(benchmark::State& state) { RunGroup(state, "target_object", true); }
BENCHMARK(BM_PlainGroupStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGroupMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TargetObjectStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TargetObjectMoving)->Unit(benchmark::kMicrosecond);

// Sorts a fresh copy of the collected items every iteration.
template <class Sort>
void RunSort(benchmark::State& state, const Sort& sort)
{
    cRenderScene scene;
    const cRenderList collected = scene.Collect();
    cRenderList list;
    list.reserve(collected.size());
    for (auto _ : state)
    {
        list.assign(collected.begin(), collected.end());
        sort(scene, list);
        benchmark::DoNotOptimize(list.data());
    }
}

// The renderer's sort (the keys the items carry, folded into integers and radix sorted).
void BM_SortRenderItems(benchmark::State& state)
{
    RunSort(state, [](cRenderScene& scene, cRenderList& list) { scene.manager->GetRenderer().SortItems(list); });
}
BENCHMARK(BM_SortRenderItems)->Unit(benchmark::kMicrosecond);

// std::sort of the items with RenderItemLess, which reads the keys through the objects at every comparison.
void BM_SortThroughTheObjects(benchmark::State& state)
{
    RunSort(state, [](cRenderScene&, cRenderList& list) { std::sort(list.begin(), list.end(), RenderItemLess); });
}
BENCHMARK(BM_SortThroughTheObjects)->Unit(benchmark::kMicrosecond);

// The same keys copied out of the objects once: the floor for any sort of this order.
struct cBareKey
{
    int32_t sort;
    uint32_t flags;
    float z;
};

void BM_BareSortOfTheSameKeys(benchmark::State& state)
{
    cRenderScene scene;
    std::vector<cBareKey> collected;
    for (const cRenderItem& item : scene.Collect())
        collected.push_back({item.m_pObject->GetSort(), item.m_flags, item.m_pObject->GetNode().GetWorldMatrix().m[3][2]});
    std::vector<cBareKey> keys;
    keys.reserve(collected.size());
    for (auto _ : state)
    {
        keys.assign(collected.begin(), collected.end());
        std::sort(keys.begin(), keys.end(), [](const cBareKey& a, const cBareKey& b) {
            if (a.sort != b.sort)
                return a.sort < b.sort;
            if (a.flags != b.flags)
                return a.flags > b.flags;
            return a.z > b.z;
        });
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_BareSortOfTheSameKeys)->Unit(benchmark::kMicrosecond);

} // namespace
