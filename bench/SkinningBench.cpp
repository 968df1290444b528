// Software skinning of 10,000 vertices with 4 influences each over 64 bones: one skin controller update (clip
// sampling, bone composition, palette) plus the vertex pass, and the vertex pass alone next to a plain loop
// doing the same matrix-vector work on flat arrays, alone and alternating with the vertex pass in one benchmark
// that reports their ratio (the goal is within 1.5x of it).
#include "bench/SideBySide.h"
#include "engine/graphics/models/cSkinController.h"
#include "tests/graphics/models/BareAnimatedMesh.h"
#include "tools/model_writer/GSceneWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr uint32_t kVertices = 10000;
constexpr uint32_t kBones = 64;
constexpr uint32_t kInfluences = 4;
constexpr float kWeights[kInfluences] = {0.4f, 0.3f, 0.2f, 0.1f};

// Palette entry of influence i of vertex v.
uint32_t PaletteOf(uint32_t v, uint32_t i)
{
    return (v + i * 17) % kBones;
}

// 8 chains of 8 bones, each bone turning a quarter of a turn about z over the clip "sway".
ModelMesh SkinnedGrid()
{
    ModelMesh mesh;
    mesh.name = "grid";
    mesh.fvf = D3DFVF_XYZ | D3DFVF_NORMAL;
    for (uint32_t v = 0; v < kVertices; ++v)
        for (float f : {float(v % 100), float(v / 100), 0.0f, 0.0f, 0.0f, -1.0f})
            AppendFloat(mesh.vertices, f);
    mesh.controllerKind = GSCENE_CONTROLLER_SKIN;
    mesh.keyTimes = {0.0f, 1.0f};
    mesh.clips.push_back(ModelClip{"sway", 0.0f, 1.0f, 1.0f, kGSceneClipLoop});
    mesh.skin.palette.resize(kBones);
    for (uint32_t b = 0; b < kBones; ++b)
    {
        mesh.skin.palette[b].name = "bone" + std::to_string(b);
        mesh.skin.palette[b].offset.SetTranslation({-float(b % 8), -float(b / 8), 0.0f});
    }
    for (uint32_t v = 0; v < kVertices; ++v)
        for (uint32_t i = 0; i < kInfluences; ++i)
            mesh.skin.palette[PaletteOf(v, i)].weights.push_back({v, kWeights[i]});
    for (uint32_t chain = 0; chain < 8; ++chain)
    {
        ModelBone bone{BoneRecord{chain * 8 + 7, chain * 8 + 7, {1, 1, 1}, {0, 1, 0}, {0, 0, 0, 1}, {}}, {}};
        for (int link = 6; link >= 0; --link)
        {
            const uint32_t id = chain * 8 + uint32_t(link);
            const cVector3 at = link == 0 ? cVector3{float(chain), 0, 0} : cVector3{0, 1, 0};
            bone = ModelBone{BoneRecord{id, id, {1, 1, 1}, at, {0, 0, 0, 1}, {}}, {bone}};
        }
        mesh.skin.roots.push_back(bone);
    }
    for (uint32_t b = 0; b < kBones; ++b)
        mesh.skin.tracks.push_back(ModelBoneTrack{b, {}, {{0, 0, 0, 1}, {0, 0, 0.38268343f, 0.92387953f}}, {}});
    return mesh;
}

std::string SkinnedGridFile()
{
    ModelDescription d;
    d.meshes.push_back(SkinnedGrid());
    return WriteGScene(BuildGSceneModel(d));
}

struct cSkinnedScene
{
    std::unique_ptr<cSceneData> scene;
    std::unique_ptr<cBareAnimatedMesh> mesh;
    std::unique_ptr<cModelController> controller;

    cSkinnedScene()
    {
        scene = BuildScene(SkinnedGridFile());
        mesh = std::make_unique<cBareAnimatedMesh>(scene->FindMeshRecord("grid"));
        controller = cModelController::Create(*mesh);
        mesh->GetOwnVertexBuffer();
        controller->Play(0, PlayRequest{1.0f, "sway", 0.0f, 0.0f});
        controller->Update(0.25f);
    }
};

void BM_SkinUpdateAndVertices(benchmark::State& state)
{
    cSkinnedScene s;
    for (auto _ : state)
    {
        s.controller->Update(1.0f / 60.0f);
        s.controller->ApplyToVertices(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinUpdateAndVertices)->Unit(benchmark::kMillisecond);

void BM_SkinVerticesOnly(benchmark::State& state)
{
    cSkinnedScene s;
    for (auto _ : state)
    {
        s.controller->ApplyToVertices(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinVerticesOnly)->Unit(benchmark::kMillisecond);

// The same work without the engine: positions and influences in flat arrays, output to a flat array of the
// same stride. With kDivide each point is divided by its w, as a general transform must; the engine skips the
// division when every palette matrix is affine (w stays 1), so the loop without it is the fair comparison.
class cPlainSkinning
{
public:
    explicit cPlainSkinning(const std::vector<cMatrix>& palette)
        : m_palette(palette), m_rest(size_t(kVertices) * 6), m_out(size_t(kVertices) * 6)
    {
        for (uint32_t v = 0; v < kVertices; ++v)
            m_rest[size_t(v) * 6] = float(v % 100), m_rest[size_t(v) * 6 + 1] = float(v / 100);
        for (uint32_t v = 0; v < kVertices; ++v)
            for (uint32_t i = 0; i < kInfluences; ++i)
                m_influences.push_back({kWeights[i], PaletteOf(v, i)});
    }

    template <bool kDivide>
    void Run()
    {
        for (uint32_t v = 0; v < kVertices; ++v)
        {
            const float* p = &m_rest[size_t(v) * 6];
            float sum[3] = {0, 0, 0};
            for (uint32_t i = 0; i < kInfluences; ++i)
            {
                const cInfluence& in = m_influences[size_t(v) * kInfluences + i];
                const cMatrix& m = m_palette[in.palette];
                const float x = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
                const float y = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
                const float z = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2];
                float scale = in.weight;
                if constexpr (kDivide)
                    scale /= p[0] * m.m[0][3] + p[1] * m.m[1][3] + p[2] * m.m[2][3] + m.m[3][3];
                sum[0] += x * scale, sum[1] += y * scale, sum[2] += z * scale;
            }
            float* o = &m_out[size_t(v) * 6];
            o[0] = sum[0], o[1] = sum[1], o[2] = sum[2];
        }
        benchmark::DoNotOptimize(m_out.data());
        benchmark::ClobberMemory();
    }

private:
    struct cInfluence
    {
        float weight;
        uint32_t palette;
    };
    const std::vector<cMatrix>& m_palette;
    std::vector<float> m_rest;
    std::vector<float> m_out;
    std::vector<cInfluence> m_influences;
};

template <bool kDivide>
void BM_PlainSkinningLoop(benchmark::State& state)
{
    cSkinnedScene s;
    cPlainSkinning plain(static_cast<cSkinController&>(*s.controller).GetPaletteMatrices());
    for (auto _ : state)
        plain.Run<kDivide>();
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlainSkinningLoop<false>)->Name("BM_PlainSkinningLoop")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSkinningLoop<true>)->Name("BM_PlainSkinningLoopDividingByW")->Unit(benchmark::kMillisecond);

// The vertex pass and the plain loop without the division, alternating in one run (the goal: within 1.5x).
void BM_SkinVerticesNextToPlainLoop(benchmark::State& state)
{
    cSkinnedScene s;
    cPlainSkinning plain(static_cast<cSkinController&>(*s.controller).GetPaletteMatrices());
    MeasureSideBySide(
        state, "ratio_to_plain_loop",
        [&] {
            s.controller->ApplyToVertices(nullptr);
            benchmark::ClobberMemory();
        },
        [&] { plain.Run<false>(); });
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinVerticesNextToPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
