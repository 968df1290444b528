// An emitter frame at 10,000 live particles on the recording device: the update (emission, affectors, closed-form
// integration and removal) and the draw (per-instance depth sort, one vertex buffer, one batch). The effect is a
// typical one: a spawn box, a velocity, and particle-life size and colour curves.
#include "bench/BenchGraphics.h"
#include "engine/core/Random.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cEmitter.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"
#include "platform/gpu/cRecordingDevice.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class Family, class Curve>
void Add(cEmitterDesc::tAffectorList& list, AffectorKind kind, AffectorParameter parameter, Curve curve)
{
    auto affector = cAffectorRegistry::GetInstance()->CreateAffector(ToInt(kind), ToInt(parameter), false);
    static_cast<Family*>(affector.get())->SetCurve(std::move(curve));
    list.push_back(std::move(affector));
}

// 10,000 particles a second living 1 s each: 10,000 live once the first second has passed.
std::unique_ptr<cEmitterEffect> TenThousandEffect()
{
    using enum AffectorKind;
    using enum AffectorParameter;
    auto desc = std::make_unique<cEmitterDesc>();
    Add<cScalarAffector>(desc->GetEmitterAffectors(), EmitterTime, EmissionRate, cScalarCurve{{0, 10000}, {4, 10000}});
    Add<cVectorAffector>(desc->GetEmitterAffectors(), EmitterTime, SpawnBoxExtent,
                         cVectorCurve{{0, {400, 300, 50}}, {4, {400, 300, 50}}});
    Add<cVectorAffector>(desc->GetEmitterAffectors(), EmitterTime, Velocity, cVectorCurve{{0, {0, -40, 0}}, {4, {0, -40, 0}}});
    Add<cScalarAffector>(desc->GetParticleAffectors(), ParticleLife, Size, cScalarCurve{{0, 4}, {0.5f, 12}, {1, 2}});
    Add<cColorAffector>(desc->GetParticleAffectors(), ParticleLife, Color,
                        cColorCurve{{{1, 1, 1, 0}, 0}, {{1, 1, 1, 1}, 0.2f}, {{1, 0.9f, 0.8f, 0}, 1}});
    desc->Finalize();
    auto effect = std::make_unique<cEmitterEffect>();
    effect->GetDescriptions().push_back(std::move(desc));
    return effect;
}

enum class ePart
{
    Frame,
    Update,
    Draw,
};

void RunEmitter(benchmark::State& state, ePart part)
{
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = kWidth;
    params.BackBufferHeight = kHeight;
    if (!StartGraphics(cRecordingDevice::Create(params)))
    {
        state.SkipWithError("no recording device");
        return;
    }
    SeedRandom(1);
    const auto effect = TenThousandEffect();
    {
        cEmitter emitter(*effect);
        emitter.SetLooping(true);
        emitter.SetPosition({512, 384, 0});
        emitter.Play();
        const cEmitterCamera camera;
        const cColor white{1, 1, 1, 1};
        for (int frame = 0; frame < 90; ++frame)
            emitter.Update(kFrame, white, camera);
        cGraphics* graphics = cGraphics::GetInstance();
        for (auto _ : state)
        {
            graphics->BeginFrame();
            if (part != ePart::Draw)
                emitter.Update(kFrame, white, camera);
            if (part != ePart::Update)
                emitter.BuildVertices();
            graphics->EndFrame();
        }
        state.counters["particles"] = double(emitter.GetParticleCount());
    }
    SingletoneBase::DestroyAll();
}

// The measure: update and draw of one frame.
void BM_EmitterFrameAtTenThousandParticles(benchmark::State& state)
{
    RunEmitter(state, ePart::Frame);
}
void BM_EmitterUpdateAtTenThousandParticles(benchmark::State& state)
{
    RunEmitter(state, ePart::Update);
}
void BM_EmitterDrawAtTenThousandParticles(benchmark::State& state)
{
    RunEmitter(state, ePart::Draw);
}

} // namespace

BENCHMARK(BM_EmitterFrameAtTenThousandParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterUpdateAtTenThousandParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterDrawAtTenThousandParticles)->Unit(benchmark::kMillisecond);
