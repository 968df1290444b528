// Frame cost of textured quads through the OpenGL device, and how many state writes the caches of the graphics
// device save on the recording device.
#include "bench/BenchGraphics.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "platform/gpu/cRecordingDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// kQuads / kDraws gives 10 quads per draw; 2000 divides evenly by 200, so no quad is left out.
constexpr uint32_t kQuads = 2000;
constexpr uint32_t kDraws = 200;

struct cQuadVertex
{
    // Five floats, position then one texture coordinate pair, matching the D3DFVF_XYZ |
    // D3DFVF_TEX1 layout of the buffer in cScene.
    float x, y, z, u, v;
};

// 2000 quads of 16 x 12 pixels in a grid over the logical screen.
std::vector<cQuadVertex> QuadGrid()
{
    std::vector<cQuadVertex> v;
    for (uint32_t q = 0; q < kQuads; ++q)
    {
        // 64 quads per row at a 16 pixel pitch span 1024 pixels, and rows are 24 pixels apart,
        // leaving 12 pixel gaps; 2000 quads fill 31 full rows plus 16 quads on a 32nd row at y =
        // 744.
        const float x = float((q % 64) * 16), y = float((q / 64) * 24);
        v.push_back({x, y, 100, 0, 0});
        v.push_back({x + 16, y, 100, 1, 0});
        v.push_back({x + 16, y + 12, 100, 1, 1});
        v.push_back({x, y + 12, 100, 0, 1});
    }
    return v;
}

std::unique_ptr<cDirectXTexture> MakeTexture(uint32_t argb)
{
    auto texture = std::make_unique<cDirectXTexture>();
    texture->Create(64, 64, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_MANAGED, false);
    uint32_t pitch = 0, height = 0;
    auto* bits = static_cast<uint32_t*>(texture->Lock(&pitch, &height));
    // If Lock returns null, the fill is skipped and the texture keeps its created contents.
    for (uint32_t i = 0; bits && i < 64 * 64; ++i)
        bits[i] = argb;
    texture->Unlock();
    return texture;
}

// One frame as the game's drawables make it: per draw a texture, a sampler, stage and blend states, a world
// matrix, then 10 quads.
void DrawQuadBatches(cGraphics* g, cDirectXVertexBuffer& quads, cDirectXTexture* const textures[2],
                     const cBlendState* const blends[2], const cSamplerState* sampler)
{
    cMatrix ortho;
    // kHeight comes before 0 here, the reverse of the call in the culling benchmark; near 1 and
    // far 2000 enclose the quads' depth of 100.
    MakeOrthoOffCenterMatrix(ortho, 0, kWidth, kHeight, 0, 1, 2000);
    g->SetProjectionMatrix(ortho);
    g->SetViewMatrix(cMatrix());
    cTextureStageState stage;
    stage.colorOp = stage.alphaOp = 4; // modulate
    stage.colorArg2 = stage.alphaArg2 = 3; // texture factor
    for (uint32_t d = 0; d < kDraws; ++d)
    {
        // Every state is set before every draw even when it has not changed, as drawables do;
        // these repeated requests are what the caches are meant to drop and what the recording
        // benchmark counts.
        g->SetWorldMatrix(cMatrix());
        g->SetDepthTest(false);
        // The blend switches every 50 draws (alpha for 0 to 49, additive for 50 to 99, and so on)
        // and the texture every 20, so a frame has 4 blend runs and 10 texture runs.
        g->SetBlendState(blends[(d / 50) % 2]);
        g->SetSamplerState(0, sampler);
        g->SetTexture(0, textures[(d / 20) % 2]);
        g->SetTextureStageState(0, stage);
        quads.Bind();
        // Draw d starts at vertex d * 10 * 4; draw 7, for example, starts at vertex 280 and covers
        // quads 70 to 79.
        g->DrawQuads(d * (kQuads / kDraws) * 4, kQuads / kDraws);
    }
}

struct cScene
{
    // Created empty (null data, count 0); the constructor fills it with Assign.
    cDirectXVertexBuffer quads{D3DFVF_XYZ | D3DFVF_TEX1, nullptr, 0};
    std::unique_ptr<cDirectXTexture> red = MakeTexture(0xffff4040u);
    std::unique_ptr<cDirectXTexture> blue = MakeTexture(0xff4040ffu);
    cDirectXTexture* textures[2];
    const cBlendState* blends[2];
    const cSamplerState* sampler;

    explicit cScene(cGraphics* g)
    {
        const std::vector<cQuadVertex> v = QuadGrid();
        quads.Assign(v.data(), uint32_t(v.size()));
        textures[0] = red.get();
        textures[1] = blue.get();
        cBlendState alpha;
        alpha.enabled = true;
        cBlendState additive = alpha;
        // Additive differs from alpha only in its destination factors, copied from the same
        // enabled description.
        additive.dest = additive.alphaDest = 2;
        // The blend and sampler pointers are fetched once from the graphics object, so each draw
        // passes the same pointer for the same description.
        blends[0] = g->GetBlendState(alpha);
        blends[1] = g->GetBlendState(additive);
        sampler = g->GetSamplerState(cSamplerState{1, 1, 1});
    }
};

void BM_OpenGLFrameOf2000QuadsIn200Draws(benchmark::State& state)
{
    cOffscreenGl gl;
    // A failed offscreen context leaves device null, and the benchmark is skipped with the
    // context's error text.
    cGraphics* g = gl.device ? StartGraphics(gl.device) : nullptr;
    if (!g)
    {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    {
        cScene scene(g);
        for (auto _ : state)
        {
            g->BeginFrame();
            DrawQuadBatches(g, scene.quads, scene.textures, scene.blends, scene.sampler);
            g->EndFrame();
        }
        state.counters["draws_per_frame"] = double(cGraphics::GetDrawCallCount());
        // The primitive count is halved to quads, since each quad is drawn as two triangles.
        state.counters["quads_per_frame"] = double(cGraphics::GetPrimitiveCount() / 2);
    }
    SingletoneBase::DestroyAll();
}
BENCHMARK(BM_OpenGLFrameOf2000QuadsIn200Draws)->Unit(benchmark::kMillisecond);

// Writes the setters would make without their caches, per call.
constexpr double kBlendFields = 8;   // enable, three colour fields, separate switch, three alpha fields
constexpr double kSamplerFields = 5; // two address modes, three filters
constexpr double kStageFields = 7;   // two operations, four arguments, coordinate index
constexpr double kDepthFields = 2;

void BM_StateCacheHitRateOnRecordingDevice(benchmark::State& state)
{
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = kWidth;
    params.BackBufferHeight = kHeight;
    // The recording device logs each call in place of drawing, so this benchmark needs no OpenGL
    // context.
    std::shared_ptr<cRecordingDevice> device = cRecordingDevice::Create(params);
    cGraphics* g = StartGraphics(device);
    cScene scene(g);
    double requested = 0, written = 0;
    for (auto _ : state)
    {
        g->BeginFrame();
        // Only the drawables' requests count; the frame's own reset writes its states on purpose.
        device->ClearCallLog();
        DrawQuadBatches(g, scene.quads, scene.textures, scene.blends, scene.sampler);
        g->EndFrame();
        state.PauseTiming();
        // Per frame this adds 200 x (8 + 5 + 7 + 2) = 4400 requested writes.
        requested += kDraws * (kBlendFields + kSamplerFields + kStageFields + kDepthFields);
        for (const cGpuCall& c : device->GetCallLog())
        {
            // Only calls that a cached setter could have made are tallied: depth and blend render
            // states, every sampler state, and stage 0 states other than texture transform flags;
            // draws, textures and matrices are ignored.
            const bool cached = (c.kind == eGpuCall::RenderState &&
                                 (c.a == D3DRS_ZENABLE || c.a == D3DRS_ZWRITEENABLE || c.a == D3DRS_ALPHABLENDENABLE ||
                                  c.a == D3DRS_SRCBLEND || c.a == D3DRS_DESTBLEND || c.a == D3DRS_BLENDOP ||
                                  c.a == D3DRS_SEPARATEALPHABLENDENABLE || c.a == D3DRS_SRCBLENDALPHA ||
                                  c.a == D3DRS_DESTBLENDALPHA || c.a == D3DRS_BLENDOPALPHA)) ||
                                c.kind == eGpuCall::SamplerState ||
                                (c.kind == eGpuCall::StageState && c.a == 0 && c.b != D3DTSS_TEXTURETRANSFORMFLAGS);
            written += cached ? 1 : 0;
        }
        state.ResumeTiming();
    }
    // For example, 44 writes logged against 4400 requests gives 1 - 0.01 = 0.99; with no
    // iterations, the rate is reported as 0.
    state.counters["hit_rate"] = requested > 0 ? 1.0 - written / requested : 0.0;
    SingletoneBase::DestroyAll();
}
BENCHMARK(BM_StateCacheHitRateOnRecordingDevice)->Unit(benchmark::kMicrosecond);
} // namespace
