// Loading a gscene model of 50 meshes and 100,000 vertices from memory: the whole load (reading, checking every
// record and index, filling the buffers) in MB/s of file, next to a bare memcpy of the same vertex and index bytes
// timed in the same iterations ("ratio" = load time / memcpy time).
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/models/cSceneData.h"
#include "tools/model_writer/GSceneWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace
{
constexpr uint32_t kMeshes = 50;
constexpr uint32_t kGridSide = 40; // 40 x 50 = 2000 vertices per mesh
constexpr uint32_t kGridRows = 50;

// A grid of position, normal and one texture set, two triangles per cell, with one textured material.
ModelMesh GridMesh(uint32_t index)
{
    ModelMesh mesh;
    mesh.name = "grid" + std::to_string(index);
    mesh.fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    for (uint32_t y = 0; y < kGridRows; ++y)
        for (uint32_t x = 0; x < kGridSide; ++x)
            for (float f : {float(x), float(y), float(index), 0.0f, 0.0f, -1.0f, x / float(kGridSide), y / float(kGridRows)})
                AppendFloat(mesh.vertices, f);
    for (uint32_t y = 0; y + 1 < kGridRows; ++y)
        for (uint32_t x = 0; x + 1 < kGridSide; ++x)
        {
            const uint16_t v = uint16_t(y * kGridSide + x);
            for (uint16_t i : {v, uint16_t(v + kGridSide), uint16_t(v + kGridSide + 1), uint16_t(v + kGridSide + 1),
                               uint16_t(v + 1), v})
                mesh.indices.push_back(i);
        }
    mesh.materials.push_back(ModelMaterial{0, uint32_t(mesh.indices.size() / 3), {{"grid.png", {}}}});
    return mesh;
}

void BM_LoadModelFromMemory(benchmark::State& state)
{
    ModelDescription description;
    for (uint32_t i = 0; i < kMeshes; ++i)
        description.meshes.push_back(GridMesh(i));
    const GSceneModel model = BuildGSceneModel(description);
    const std::string bytes = WriteGScene(model);
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    const size_t vertexBytes = model.vertexData[0].size();
    const size_t indexBytes = model.indexData[0].size() * 2;
    std::vector<uint8_t> copyTarget(vertexBytes + indexBytes);

    double loadSeconds = 0.0, copySeconds = 0.0;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        stream.Seek(0, cStream::ORIGIN_BEGIN);
        const auto start = Clock::now();
        std::unique_ptr<cSceneData> data = cSceneData::Build(stream);
        const auto loaded = Clock::now();
        benchmark::DoNotOptimize(data.get());
        const auto copyStart = Clock::now();
        std::memcpy(copyTarget.data(), model.vertexData[0].data(), vertexBytes);
        std::memcpy(copyTarget.data() + vertexBytes, model.indexData[0].data(), indexBytes);
        benchmark::DoNotOptimize(copyTarget.data());
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const double load = std::chrono::duration<double>(loaded - start).count();
        state.SetIterationTime(load);
        loadSeconds += load;
        copySeconds += std::chrono::duration<double>(copied - copyStart).count();
        if (!data)
            state.SkipWithError("the model was refused");
    }
    const double megabytes = double(bytes.size()) / 1e6 * double(state.iterations());
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["load_MBps"] = megabytes / loadSeconds;
    state.counters["memcpy_MBps"] = double(vertexBytes + indexBytes) / 1e6 * double(state.iterations()) / copySeconds;
    state.counters["ratio"] = loadSeconds / copySeconds;
}
BENCHMARK(BM_LoadModelFromMemory)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
