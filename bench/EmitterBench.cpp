// An emitter frame at 10,000 live particles on the recording device: the update (emission, affectors, closed-form
// integration and removal) and the draw (per-instance depth sort, one vertex buffer, one batch). The effect is a
// typical one: a spawn box, a velocity, and particle-life size and colour curves. The same effect's update at
// 16,000 particles also runs next to a plain single-pass loop doing the same arithmetic (ratio_to_plain_loop).
#include "bench/BenchGraphics.h"
#include "bench/SideBySide.h"
#include "engine/core/geometry/Color.h"
#include "engine/core/Random.h"
#include "engine/particles/EmitterCurves.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cEmitter.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cEmitterParticle.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"
#include "engine/scene/cSceneNode.h"
#include "platform/gpu/cRecordingDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSideBySideParticles = 16000;

template <class Family, class Curve>
void Add(cEmitterDesc::tAffectorList& list, AffectorKind kind, AffectorParameter parameter, Curve curve)
{
    auto affector = cAffectorRegistry::GetInstance()->CreateAffector(ToInt(kind), ToInt(parameter), false);
    static_cast<Family*>(affector.get())->SetCurve(std::move(curve));
    list.push_back(std::move(affector));
}

const cScalarCurve kSizeCurve{{0, 4}, {0.5f, 12}, {1, 2}};
const cColorCurve kColourCurve{{{1, 1, 1, 0}, 0}, {{1, 1, 1, 1}, 0.2f}, {{1, 0.9f, 0.8f, 0}, 1}};
const cVector3 kSpawnHalfExtents{400, 300, 50};
const cVector3 kVelocity{0, -40, 0};

// `rate` particles a second living 1 s each: `rate` live once the first second has passed.
std::unique_ptr<cEmitterEffect> EffectOf(float rate)
{
    using enum AffectorKind;
    using enum AffectorParameter;
    auto desc = std::make_unique<cEmitterDesc>();
    Add<cScalarAffector>(desc->GetEmitterAffectors(), EmitterTime, EmissionRate, cScalarCurve{{0, rate}, {4, rate}});
    Add<cVectorAffector>(desc->GetEmitterAffectors(), EmitterTime, SpawnBoxExtent,
                         cVectorCurve{{0, kSpawnHalfExtents}, {4, kSpawnHalfExtents}});
    Add<cVectorAffector>(desc->GetEmitterAffectors(), EmitterTime, Velocity, cVectorCurve{{0, kVelocity}, {4, kVelocity}});
    Add<cScalarAffector>(desc->GetParticleAffectors(), ParticleLife, Size, kSizeCurve);
    Add<cColorAffector>(desc->GetParticleAffectors(), ParticleLife, Color, kColourCurve);
    desc->Finalize();
    auto effect = std::make_unique<cEmitterEffect>();
    effect->GetDescriptions().push_back(std::move(desc));
    return effect;
}

const cColor kWhite{1, 1, 1, 1};

// Plays the effect looping at the middle of the screen.
void PlayLooping(cEmitter& emitter)
{
    emitter.SetLooping(true);
    emitter.SetPosition({512, 384, 0});
    emitter.Play();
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
    SeedCosmeticRandom(1);
    const auto effect = EffectOf(10000);
    {
        cEmitter emitter(*effect);
        PlayLooping(emitter);
        const cEmitterCamera camera;
        for (int frame = 0; frame < 90; ++frame)
            emitter.Update(kFrame, kWhite, camera);
        cGraphics* graphics = cGraphics::GetInstance();
        for (auto _ : state)
        {
            graphics->BeginFrame();
            if (part != ePart::Draw)
                emitter.Update(kFrame, kWhite, camera);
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

// The same effect without the engine, in one pass: particles hold their spawn point, age and life; the pass
// samples the two curves, places the square as the engine does (base values summed in, closed form from the age),
// writes its corners to a vertex array and removes the dead by moving the last one in.
class cPlainParticles
{
public:
    void Update(float dt, const cEmitterCamera& camera)
    {
        Spawn(dt);
        for (size_t i = 0; i < m_particles.size();)
        {
            if (Place(i, dt, camera))
            {
                ++i;
                continue;
            }
            m_particles[i] = m_particles.back();
            m_particles.pop_back();
            m_vertices.resize(m_vertices.size() - 4);
        }
        benchmark::DoNotOptimize(m_vertices.data());
    }

private:
    struct cParticle
    {
        cVector3 origin;
        float age;
        float life;
        float depth;
    };

    void Spawn(float dt)
    {
        m_accumulator += m_rate * dt;
        const float whole = std::floor(m_accumulator);
        m_accumulator -= whole;
        const cVector3 p{512, 384, 0};
        const cVector3& h = kSpawnHalfExtents;
        for (int n = 0; n < int(whole); ++n)
        {
            cVector3 point;
            point.z = CosmeticRandomRange(p.z - h.z, p.z + h.z);
            point.y = CosmeticRandomRange(p.y - h.y, p.y + h.y);
            point.x = CosmeticRandomRange(p.x - h.x, p.x + h.x);
            m_particles.push_back({point, 0.0f, 1.0f, 0.0f});
        }
        m_vertices.resize(m_particles.size() * 4);
    }

    bool Place(size_t i, float dt, const cEmitterCamera& camera)
    {
        cParticle& particle = m_particles[i];
        const float t = particle.age / particle.life;
        const float size = EvaluateSingle(kSizeCurve, t);
        const cColor colour = EvaluateSingle(kColourCurve, t);
        particle.age += dt;
        const float a = particle.age;
        const cColor tint = ColorMin(colour, m_baseColour);
        const uint32_t packed = PackColor(tint.a, tint.r, tint.g, tint.b);
        const float halfSize = (0.0f + size) * 0.5f;
        const cVector3 accelerationTerm = (cVector3{} + cVector3{}) * (1.0f + 0.0f);
        const cVector3 world = (cVector3{} + cVector3{}) + (kVelocity + cVector3{}) * a +
                               accelerationTerm * (a * a * 0.5f) + particle.origin;
        particle.depth = DotProduct(world - camera.reference, camera.forward);
        const float turn = 0.0f + 0.0f * a + 0.0f * (a * a * 0.5f);
        const float cosTurn = std::cos(turn);
        const float sinTurn = std::sin(turn);
        for (int k = 0; k < 4; ++k)
        {
            const cVector3 corner = camera.corners[k] * halfSize;
            cEmitterVertex& vertex = m_vertices[i * 4 + size_t(k)];
            vertex.position = world + cVector3(cosTurn * corner.x - sinTurn * corner.y,
                                               sinTurn * corner.x + cosTurn * corner.y, corner.z);
            vertex.color = packed;
        }
        return particle.life > particle.age;
    }

    float m_rate = float(kSideBySideParticles);
    float m_accumulator = 0.0f;
    cColor m_baseColour{1, 1, 1, 1};
    std::vector<cParticle> m_particles;
    std::vector<cEmitterVertex> m_vertices;
};

// The update of an emitter at 16,000 live particles (emission, the two particle-life curves, closed-form placement,
// removal) alternating with the plain loop (the goal: within 3x).
void BM_EmitterUpdateNextToPlainLoop(benchmark::State& state)
{
    SeedCosmeticRandom(1);
    const auto effect = EffectOf(float(kSideBySideParticles));
    {
        cEmitter emitter(*effect);
        PlayLooping(emitter);
        const cEmitterCamera camera;
        cPlainParticles plain;
        for (int frame = 0; frame < 90; ++frame)
        {
            emitter.Update(kFrame, kWhite, camera);
            plain.Update(kFrame, camera);
        }
        MeasureSideBySide(
            state, "ratio_to_plain_loop", [&] { emitter.Update(kFrame, kWhite, camera); },
            [&] { plain.Update(kFrame, camera); });
        state.counters["particles"] = double(emitter.GetParticleCount());
    }
    SingletoneBase::DestroyAll();
}
BENCHMARK(BM_EmitterUpdateNextToPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK(BM_EmitterFrameAtTenThousandParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterUpdateAtTenThousandParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterDrawAtTenThousandParticles)->Unit(benchmark::kMillisecond);
