// One frame of the scene renderer over 5,000 geometry objects on the recording backend: the collection of the
// render items, their sort by sort value, opacity and depth, and the drawing (world matrix, material, indexed
// draw) of each. The goal is under 1 ms a frame. The renderer's sort is also timed alone, against std::sort with
// RenderItemLess (keys read through the objects at every comparison) and against a bare std::sort of the same
// three keys already copied into a plain array.

#include "bench/BenchGraphics.h"
#include "engine/core/Random.h"
#include "engine/core/cMemoryStream.h"
#include "engine/core/cResourceManager.h"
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
// sort values 0 to 2, random depths and every other one opaque, under the scene manager's root.
struct cRenderScene
{
    cRenderScene()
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
        for (int i = 0; i < kItems; ++i)
        {
            auto* tile = new cGameGeometry("tile", &manager->GetRoot());
            tile->SetModel("tile");
            tile->SetSort(i % 3);
            tile->SetFlag(cGameObject::FLAG_OPAQUE, i % 2 == 0);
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

    cGraphics* graphics = nullptr;
    std::unique_ptr<cResource> model;
    cSceneManager* manager = nullptr;
};

void BM_CollectSortDraw(benchmark::State& state)
{
    cRenderScene scene;
    for (auto _ : state)
    {
        scene.graphics->BeginFrame();
        scene.manager->Render();
        scene.graphics->EndFrame();
    }
    state.counters["items"] = double(scene.manager->GetRenderer().GetItems().size());
}
BENCHMARK(BM_CollectSortDraw)->Unit(benchmark::kMicrosecond);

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

// The renderer's sort (keys read out once, then sorted).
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
