// Particle-level affectors visit every particle of an instance once per update: the cost per particle of the
// three curve families, with the binary search over a curve of 16 keys (or 8 pairs).

#include "engine/core/Random.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterInstance.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sixteen keys per curve; pair kinds give each two consecutive keys the same time, so they have
// eight distinct times.
constexpr int kKeys = 16;

// Gives each particle a life of 2 and an age drawn uniformly from [0, 2]. The normalised ages then
// cover the whole curve, so the binary search lands in varied segments. Seeding with 1 gives every
// run the same ages.
cEmitterInstance LivingParticles(int count)
{
    SeedCosmeticRandom(1);
    static const cEmitterDesc kNoAffectors;
    cEmitterInstance instance(kNoAffectors);
    for (int i = 0; i < count; ++i)
    {
        cEmitterParticle& particle = instance.GetParticles().emplace_back();
        particle.life = 2.0f;
        particle.age = CosmeticRandomRange(0.0f, 2.0f);
        particle.serial = i;
    }
    return instance;
}

// Key i at time i / (kKeys - 1); pair kinds get the same time for keys 2j and 2j + 1.
float KeyTime(AffectorKind kind, int i)
{
    // For i = 5, a pair kind gives step 2 over 7, which is 2/7, and a single kind gives 5/15. For
    // i = 15, both give 1, so key times always run from 0 to 1.
    const bool pairs = IsPairKind(kind);
    const int step = pairs ? i / 2 : i;
    return static_cast<float>(step) / static_cast<float>(pairs ? kKeys / 2 - 1 : kKeys - 1);
}

std::unique_ptr<cParticleAffector> Affector(AffectorKind kind, AffectorParameter parameter)
{
    auto affector = cAffectorRegistry::GetInstance()->CreateAffector(ToInt(kind), ToInt(parameter), false);
    // The dynamic casts pick the curve family. A kind matching none of the three is returned
    // without a curve being set.
    if (auto* scalar = dynamic_cast<cScalarAffector*>(affector.get()))
    {
        cScalarCurve curve;
        for (int i = 0; i < kKeys; ++i)
            curve.push_back({KeyTime(kind, i), static_cast<float>(i)});
        scalar->SetCurve(curve);
    }
    else if (auto* vector = dynamic_cast<cVectorAffector*>(affector.get()))
    {
        cVectorCurve curve;
        for (int i = 0; i < kKeys; ++i)
            curve.push_back({KeyTime(kind, i), {static_cast<float>(i), 1.0f, -1.0f}});
        vector->SetCurve(curve);
    }
    else if (auto* colour = dynamic_cast<cColorAffector*>(affector.get()))
    {
        cColorCurve curve;
        for (int i = 0; i < kKeys; ++i)
            curve.push_back({{static_cast<float>(i) / kKeys, 0.5f, 0.25f, 1.0f}, KeyTime(kind, i)});
        colour->SetCurve(curve);
    }
    return affector;
}

void RunApply(benchmark::State& state, AffectorKind kind, AffectorParameter parameter)
{
    // The affector and the particles are built before the loop, so only Apply is timed.
    const auto affector = Affector(kind, parameter);
    cEmitterInstance instance = LivingParticles(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        affector->Apply(instance);
        // Hands the particle storage to DoNotOptimize so the writes made by Apply cannot be
        // optimised away.
        benchmark::DoNotOptimize(instance.GetParticles().data());
    }
    // Items are iterations times the particle count, so the reported rate is particles per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScalarSingle(benchmark::State& state) { RunApply(state, AffectorKind::ParticleLife, AffectorParameter::Size); }
void BM_ScalarStoredBlend(benchmark::State& state)
{
    RunApply(state, AffectorKind::ParticleLifeStoredBlend, AffectorParameter::Size);
}
void BM_VectorSingle(benchmark::State& state)
{
    RunApply(state, AffectorKind::ParticleLife, AffectorParameter::Velocity);
}
void BM_ColourSingle(benchmark::State& state) { RunApply(state, AffectorKind::ParticleLife, AffectorParameter::Color); }
void BM_ColourFreshBlend(benchmark::State& state)
{
    RunApply(state, AffectorKind::ParticleLifeFreshBlend, AffectorParameter::Color);
}

// Each family runs over 1000 particles.
BENCHMARK(BM_ScalarSingle)->Arg(1000);
BENCHMARK(BM_ScalarStoredBlend)->Arg(1000);
BENCHMARK(BM_VectorSingle)->Arg(1000);
BENCHMARK(BM_ColourSingle)->Arg(1000);
BENCHMARK(BM_ColourFreshBlend)->Arg(1000);

} // namespace
