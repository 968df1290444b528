/*
 * Tests how each affector kind writes particle and emitter quantities when it is applied to a
 * cEmitterInstance. SeededRecord and SeededInstance build a known starting state. ParameterCases
 * lists, for every parameter, what an emitter-level write leaves behind, and the tests apply
 * affectors made by MakeAffector and read the values back. Blend kinds are checked against the
 * cosmetic random stream: a test reseeds it, draws the expected factor ahead, then reseeds again
 * so the affector's own draw matches. The stored blend reads AffectorRandomTable, so tests that
 * use it fill the table first from a fixed seed.
 */
#include "ParticleTestSupport.h"

#include "engine/core/Random.h"
#include "engine/particles/AffectorRandomTable.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterInstance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum AffectorParameter;
using enum AffectorKind;
using Values = std::vector<float>;

// Every quantity an affector can write starts at 1 (colour 0.5), so "add" and "replace" tell apart.
cEmitterParticle SeededRecord()
{
    cEmitterParticle record;
    record.positionOffset = record.velocity = record.acceleration = {1, 1, 1};
    record.angle = record.angularVelocity = record.angularAcceleration = 1;
    record.accelerationFactor = record.size = 1;
    record.life = 3;
    record.color = {0.5f, 0.5f, 0.5f, 0.5f};
    return record;
}

// Builds an instance at the given clock with non-default emitter state: accumulator 1, spawn half
// extents 7 and spawning at position. This way an emission-rate add, a lifetime replace and a
// spawn-box switch each leave a visible change.
cEmitterInstance SeededInstance(float time, float step)
{
    // Static, so the description outlives every instance built from it in any test.
    static const cEmitterDesc kNoAffectors;
    cEmitterInstance instance(kNoAffectors);
    instance.SetTime(time);
    instance.SetStep(step);
    instance.GetBaseValues() = SeededRecord();
    instance.SetEmissionAccumulator(1);
    instance.SetSpawnBox({7, 7, 7});
    instance.SetSpawnMode(cEmitterInstance::SPAWN_AT_POSITION);
    return instance;
}

// A particle half-way through a life of 2 seconds, matched by affectors without alternatives.
cEmitterParticle LivingParticle(float age = 1, float life = 2)
{
    cEmitterParticle particle = SeededRecord();
    particle.life = life;
    particle.age = age;
    return particle;
}

// Flattens a vector into three floats so that vector, scalar and colour quantities all compare
// through one Values path.
Values Vec(const cVector3& v) { return {v.x, v.y, v.z}; }

// One row per parameter. The key is applied as a constant curve, and read picks the quantity back
// out of either the particle record or the instance.
struct ParameterCase
{
    AffectorParameter parameter;
    Values key; // the curve's one value
    // What the written record (and the instance) hold afterwards.
    Values (*read)(const cEmitterParticle& record, const cEmitterInstance& instance);
    Values written;   // after an emitter-level affector
    Values untouched; // the seeded value
    bool emitterOnly; // particle-level affectors of it write nothing
};

// What an affector of each quantity wrote: into the record it was applied to, or into the instance.
Values PositionOffsetOf(const cEmitterParticle& r, const cEmitterInstance&) { return Vec(r.positionOffset); }
Values VelocityOf(const cEmitterParticle& r, const cEmitterInstance&) { return Vec(r.velocity); }
Values AccelerationOf(const cEmitterParticle& r, const cEmitterInstance&) { return Vec(r.acceleration); }
Values AngleOf(const cEmitterParticle& r, const cEmitterInstance&) { return {r.angle}; }
Values AngularVelocityOf(const cEmitterParticle& r, const cEmitterInstance&) { return {r.angularVelocity}; }
Values AngularAccelerationOf(const cEmitterParticle& r, const cEmitterInstance&) { return {r.angularAcceleration}; }
Values AccelerationFactorOf(const cEmitterParticle& r, const cEmitterInstance&) { return {r.accelerationFactor}; }
Values SizeOf(const cEmitterParticle& r, const cEmitterInstance&) { return {r.size}; }
Values ColourOf(const cEmitterParticle& r, const cEmitterInstance&)
{
    return {r.color.r, r.color.g, r.color.b, r.color.a};
}
// Emitter-only quantities live in the instance, so these readers ignore the record and return the
// same values whichever record they are given.
Values AccumulatorOf(const cEmitterParticle&, const cEmitterInstance& i) { return {i.GetEmissionAccumulator()}; }
Values BaseLifeOf(const cEmitterParticle&, const cEmitterInstance& i) { return {i.GetBaseValues().life}; }
// The half extents and the spawn mode.
Values SpawnBoxOf(const cEmitterParticle&, const cEmitterInstance& i)
{
    const cVector3& half = i.GetSpawnHalfExtents();
    return {half.x, half.y, half.z, static_cast<float>(i.GetSpawnMode())};
}

// Most rows expect seed plus key, e.g. Velocity {1,1,1} + {1,2,3} = {2,3,4} and Angle 1 + 2 = 3.
// The emission-rate row expects 1 + 20 x 0.5 = 11, and the spawn-box row's last value is the spawn
// mode cast to float.
const std::vector<ParameterCase>& ParameterCases()
{
    static const std::vector<ParameterCase> cases = {
        {PositionOffset, {1, 2, 3}, PositionOffsetOf, {2, 3, 4}, {1, 1, 1}, false},
        {Velocity, {1, 2, 3}, VelocityOf, {2, 3, 4}, {1, 1, 1}, false},
        {Acceleration, {1, 2, 3}, AccelerationOf, {2, 3, 4}, {1, 1, 1}, false},
        {Angle, {2}, AngleOf, {3}, {1}, false},
        {AngularVelocity, {2}, AngularVelocityOf, {3}, {1}, false},
        {AngularAcceleration, {2}, AngularAccelerationOf, {3}, {1}, false},
        {AccelerationFactor, {2}, AccelerationFactorOf, {3}, {1}, false},
        {Size, {2}, SizeOf, {3}, {1}, false},
        // Colour replaces all four channels.
        {Color, {0.2f, 0.4f, 0.6f, 0.8f}, ColourOf, {0.2f, 0.4f, 0.6f, 0.8f}, {0.5f, 0.5f, 0.5f, 0.5f}, false},
        // The time kinds add rate x step (the step is 0.5 here).
        {EmissionRate, {20}, AccumulatorOf, {11}, {1}, true},
        // The base life is replaced.
        {Lifetime, {4}, BaseLifeOf, {4}, {3}, true},
        {PositionOffsetX, {5}, PositionOffsetOf, {6, 1, 1}, {1, 1, 1}, false},
        {PositionOffsetY, {5}, PositionOffsetOf, {1, 6, 1}, {1, 1, 1}, false},
        {PositionOffsetZ, {5}, PositionOffsetOf, {1, 1, 6}, {1, 1, 1}, false},
        {VelocityX, {5}, VelocityOf, {6, 1, 1}, {1, 1, 1}, false},
        {VelocityY, {5}, VelocityOf, {1, 6, 1}, {1, 1, 1}, false},
        {VelocityZ, {5}, VelocityOf, {1, 1, 6}, {1, 1, 1}, false},
        {AccelerationX, {5}, AccelerationOf, {6, 1, 1}, {1, 1, 1}, false},
        {AccelerationY, {5}, AccelerationOf, {1, 6, 1}, {1, 1, 1}, false},
        {AccelerationZ, {5}, AccelerationOf, {1, 1, 6}, {1, 1, 1}, false},
        // Half extents take the absolute values and switch to box spawning.
        {SpawnBoxExtent, {-3, 2, 0}, SpawnBoxOf, {3, 2, 0, 1}, {7, 7, 7, 0}, true},
    };
    return cases;
}

// Prepends time 0 to the value, giving a one-key curve such as {0, 1, 2, 3}. A single key yields
// its value at every time or life fraction these tests sample, so the key time never matters.
KeyRows ConstantCurve(const Values& value)
{
    Values key = {0};
    key.insert(key.end(), value.begin(), value.end());
    return {key};
}

// ASSERT_EQ returns only from this helper, so a size mismatch stops the element comparison but the
// calling loop goes on to the next row. The level string and parameter number label each failure.
void ExpectValues(const Values& actual, const Values& expected, AffectorParameter parameter, const char* level)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << level << " parameter " << ToInt(parameter) << " value " << i;
}

// Applies an EmitterTime affector per row at time 1 with step 0.5, checks the base values, and
// checks that the one living particle keeps its seeded value.
TEST(AffectorApply, EveryParameterWritesItsQuantityByItsRule)
{
    // Fails if the enum gains a parameter that has no row here.
    ASSERT_EQ(ParameterCases().size(), static_cast<size_t>(kAffectorParameterCount));
    for (const ParameterCase& row : ParameterCases())
    {
        cEmitterInstance instance = SeededInstance(1, 0.5f);
        instance.GetParticles().push_back(LivingParticle());
        MakeAffector(EmitterTime, row.parameter, ConstantCurve(row.key))->Apply(instance);
        ExpectValues(row.read(instance.GetBaseValues(), instance), row.written, row.parameter, "emitter level");
        // For emitter-only rows the reader ignores the particle, so checking it would only repeat
        // the first check.
        if (!row.emitterOnly)
            ExpectValues(row.read(instance.GetParticles()[0], instance), row.untouched, row.parameter,
                         "emitter level leaves particles");
    }
}

// Runs the same rows through a ParticleLife affector. The particle at age 1 of life 2 gets the
// key, while emitter-only quantities stay at their seeded instance values.
TEST(AffectorApply, ParticleLevelWritesTheParticleAndNeverTheEmitterQuantities)
{
    for (const ParameterCase& row : ParameterCases())
    {
        cEmitterInstance instance = SeededInstance(1, 0.5f);
        instance.GetParticles().push_back(LivingParticle());
        MakeAffector(ParticleLife, row.parameter, ConstantCurve(row.key))->Apply(instance);
        // For emitter-only rows the reader looks at the instance, so expecting the untouched value
        // proves a particle-level affector leaves emission, lifetime and spawn box alone.
        const Values& expected = row.emitterOnly ? row.untouched : row.written;
        ExpectValues(row.read(instance.GetParticles()[0], instance), expected, row.parameter, "particle level");
        if (!row.emitterOnly)
            ExpectValues(row.read(instance.GetBaseValues(), instance), row.untouched, row.parameter,
                         "particle level leaves base values");
    }
}

// How a kind finds its blend factor.
enum class Blend
{
    // Single kinds: no factor, so the lower (only) curve is written as it is.
    None,
    // The factor comes from AffectorRandomTable, at the entry the tests index by serial plus
    // random slot.
    Stored,
    // The factor is a new CosmeticRandomFloat draw at each application.
    Fresh,
};

// Each row's expected size is lower + c x (upper - lower), with c found the way the row's blend
// says.
TEST(AffectorApply, EmitterLevelKindsSampleTheInstanceClock)
{
    struct Case
    {
        const char* why;
        AffectorKind kind;
        KeyRows keys;
        float time;
        float step;
        Blend blend;
        float atLower; // the value written with c = 0 (or the only value)
        float atUpper; // with c = 1
    };
    // One curve: 10 at time 0 and 30 at time 2, so time 1 gives 20.
    const KeyRows ramp = {{0, 10}, {2, 30}};
    // Consecutive keys at one time form a lower and an upper key: 10 and 20 at time 0, 30 and 60
    // at time 2, so time 1 gives 20 and 40.
    const KeyRows band = {{0, 10}, {0, 20}, {2, 30}, {2, 60}};
    // Crossed rows pick time and step so that the window (time - step, time] holds exactly one
    // key: (1.5, 2] and (1.95, 2.05] hold key 2, and (-0.1, 0] holds key 0.
    const std::vector<Case> cases = {
        {"time: the curve at the instance time", EmitterTime, ramp, 1, 0.1f, Blend::None, 20, 20},
        {"time, stored blend", EmitterTimeStoredBlend, band, 1, 0.1f, Blend::Stored, 20, 40},
        {"time, fresh blend", EmitterTimeFreshBlend, band, 1, 0.1f, Blend::Fresh, 20, 40},
        {"crossed: the crossed key's own value", KeyCrossed, ramp, 2, 0.5f, Blend::None, 30, 30},
        {"crossed, stored blend of the crossed pair", KeyCrossedStoredBlend, band, 2.05f, 0.1f, Blend::Stored, 30, 60},
        {"crossed, fresh blend of the crossed pair", KeyCrossedFreshBlend, band, 0, 0.1f, Blend::Fresh, 10, 20},
    };
    // Fills the random table from a fixed seed so the stored factor repeats from run to run.
    SeedCosmeticRandom(5);
    FillAffectorRandomTable();
    for (const Case& row : cases)
    {
        cEmitterInstance instance = SeededInstance(row.time, row.step);
        // Serial 40 with random slot 3 makes the stored factor AffectorRandomTable[43], the entry
        // at serial plus slot.
        instance.GetBaseValues().serial = 40;
        // The write adds onto the size, so starting from 0 makes the result equal the sampled
        // value.
        instance.GetBaseValues().size = 0;
        const auto affector = MakeAffector(row.kind, Size, row.keys);
        affector->SetRandomSlot(3);
        // Draws the fresh factor ahead, then reseeds to the same state so that the affector's own
        // draw returns the same c.
        SeedCosmeticRandom(77);
        float c = CosmeticRandomFloat();
        SeedCosmeticRandom(77);
        if (row.blend == Blend::Stored)
            c = AffectorRandomTable[43];
        // Single kinds ignore c, so zero collapses the formula to atLower.
        if (row.blend == Blend::None)
            c = 0;
        affector->Apply(instance);
        EXPECT_NEAR(instance.GetBaseValues().size, row.atLower + c * (row.atUpper - row.atLower), 1e-4f) << row.why;
    }
}

TEST(AffectorApply, KeyCrossedKindsWriteOnlyInTheUpdateThatPassesTheKey)
{
    // One key at time 0.5 with value 8. The loop moves time from 0.1 to 1.0.
    const auto rate = MakeAffector(KeyCrossed, EmissionRate, {{0.5f, 8}});
    cEmitterInstance instance = SeededInstance(0, 0.1f);
    // Starts at 0 so that any write shows up as a change.
    instance.SetEmissionAccumulator(0);
    int updatesThatEmitted = 0;
    for (int i = 1; i <= 10; ++i)
    {
        // Only the time advances and the step stays 0.1, so each update covers (t - 0.1, t] and
        // only i = 5 holds the key.
        instance.SetTime(0.1f * static_cast<float>(i));
        const float before = instance.GetEmissionAccumulator();
        rate->Apply(instance);
        if (instance.GetEmissionAccumulator() != before)
        {
            ++updatesThatEmitted;
            EXPECT_EQ(i, 5) << "the window (0.4, 0.5] holds the key";
        }
    }
    EXPECT_EQ(updatesThatEmitted, 1);
    EXPECT_FLOAT_EQ(instance.GetEmissionAccumulator(), 8) << "the key's value once, not value x step";

    // Nothing crossed: nothing written, but the fresh kind has drawn its factor all the same.
    const auto fresh = MakeAffector(KeyCrossedFreshBlend, Size, {{5, 1}, {5, 2}});
    cEmitterInstance later = SeededInstance(1, 0.1f);
    // Seed 1 makes the next raw draws known, so the value read after Apply shows how many draws
    // the affector took.
    SeedCosmeticRandom(1);
    fresh->Apply(later);
    EXPECT_FLOAT_EQ(later.GetBaseValues().size, 1);
    EXPECT_EQ(CosmeticRandom(), 18467) << "one draw (41) was taken before the search";
}

TEST(AffectorApply, AffectorsOfOneQuantityCombine)
{
    cEmitterInstance instance = SeededInstance(1, 0.1f);
    instance.GetBaseValues().size = 0;
    // The ramp gives 20 at time 1 and the constant adds 5 on top, so both writes add onto the base
    // size of 0.
    MakeAffector(EmitterTime, Size, {{0, 10}, {2, 30}})->Apply(instance);
    MakeAffector(EmitterTime, Size, {{0, 5}})->Apply(instance);
    EXPECT_FLOAT_EQ(instance.GetBaseValues().size, 25);

    cEmitterParticle& particle = instance.GetParticles().emplace_back(LivingParticle());
    // Zeroed so the two writes sum from zero: x is 2 + 3 = 5, y is 4 and z is 5.
    particle.positionOffset = {};
    MakeAffector(ParticleLife, PositionOffsetX, {{0, 2}})->Apply(instance);
    MakeAffector(ParticleLife, PositionOffset, {{0, 3, 4, 5}})->Apply(instance);
    EXPECT_EQ(particle.positionOffset, (cVector3{5, 4, 5})) << "a component and its vector add up";

    // Colour replaces rather than adds, so the second key's whole colour is what remains.
    MakeAffector(ParticleLife, Color, {{0, 1, 0, 0, 1}})->Apply(instance);
    MakeAffector(ParticleLife, Color, {{0, 0, 0, 1, 0.5f}})->Apply(instance);
    EXPECT_EQ(particle.color, (cColor{0, 0, 1, 0.5f})) << "the colour applied last holds";
}

TEST(AffectorApply, ParticleLevelKindsSampleEachParticleAtItsLifeFraction)
{
    cEmitterInstance instance = SeededInstance(9, 0.1f);
    auto& particles = instance.GetParticles();
    // Pairs of age and life: fractions 0.25, 0.5 and 1.5, plus life 0 and a negative life, which
    // give no fraction.
    for (const auto& [age, life] : std::vector<std::pair<float, float>>{{0.25f, 1}, {1, 2}, {1, 0}, {1, -1}, {3, 2}})
    {
        particles.push_back(LivingParticle(age, life));
        particles.back().size = 0;
    }
    // The curve runs from 0 to 100 over fraction 0 to 1, so a living particle's size becomes 100 x
    // age / life, held at 100 past the last key.
    MakeAffector(ParticleLife, Size, {{0, 0}, {1, 100}})->Apply(instance);
    EXPECT_FLOAT_EQ(particles[0].size, 25);
    EXPECT_FLOAT_EQ(particles[1].size, 50);
    EXPECT_FLOAT_EQ(particles[2].size, 0) << "life 0 is never touched";
    EXPECT_FLOAT_EQ(particles[3].size, 0) << "negative life is never touched";
    EXPECT_FLOAT_EQ(particles[4].size, 100) << "past its life the curve holds its last value";
}

TEST(AffectorApply, StoredBlendIsConstantPerParticleAndFreshBlendIsNew)
{
    SeedCosmeticRandom(11);
    FillAffectorRandomTable();
    cEmitterInstance instance = SeededInstance(0, 0.1f);
    auto& particles = instance.GetParticles();
    // Serials 10 and 57 with slot 2 pick table entries 12 and 59 for the stored affector.
    for (int32_t serial : {10, 57})
    {
        particles.push_back(LivingParticle());
        particles.back().serial = serial;
    }
    // A single pair at time 0, lower 0 and upper 100, so each write is 100 x factor.
    const KeyRows band = {{0, 0}, {0, 100}};
    const auto stored = MakeAffector(ParticleLifeStoredBlend, Size, band);
    stored->SetRandomSlot(2);
    const auto fresh = MakeAffector(ParticleLifeFreshBlend, Angle, band);
    SeedCosmeticRandom(3);
    // Four draws cover two updates of two particles, and reseeding afterwards lets the affector
    // replay them. The expected indices assume the stored affector, applied first, takes no draws.
    const float draws[4] = {CosmeticRandomFloat(), CosmeticRandomFloat(), CosmeticRandomFloat(), CosmeticRandomFloat()};
    SeedCosmeticRandom(3);
    for (int update = 0; update < 2; ++update)
    {
        for (cEmitterParticle& particle : particles)
            particle.size = particle.angle = 0;
        stored->Apply(instance);
        fresh->Apply(instance);
        // The stored factor stays the same in both updates, while the fresh one moves on to draws
        // 2 and 3.
        EXPECT_FLOAT_EQ(particles[0].size, 100 * AffectorRandomTable[12]);
        EXPECT_FLOAT_EQ(particles[1].size, 100 * AffectorRandomTable[59]);
        // One draw per particle and call, in array order.
        EXPECT_FLOAT_EQ(particles[0].angle, 100 * draws[2 * update]);
        EXPECT_FLOAT_EQ(particles[1].angle, 100 * draws[2 * update + 1]);
    }
}

TEST(AffectorApply, AlternativesSplitParticlesBetweenTheirAffectors)
{
    cEmitterInstance instance = SeededInstance(0, 0.1f);
    auto& particles = instance.GetParticles();
    // The choice is the alternative position each particle holds for Size: particles 0 and 2
    // choose the first affector and particle 1 the second.
    for (uint8_t choice : {0, 1, 0})
    {
        particles.push_back(LivingParticle());
        particles.back().size = 0;
        particles.back().alternatives[ToInt(Size)] = choice;
    }
    // The trailing true flags these affectors as alternatives. Each one then writes only the
    // particles whose choice equals its alternative position.
    const auto first = MakeAffector(ParticleLife, Size, {{0, 10}}, true);
    first->SetAlternativePosition(0);
    const auto second = MakeAffector(ParticleLife, Size, {{0, 20}}, true);
    second->SetAlternativePosition(1);
    const auto unflagged = MakeAffector(ParticleLife, Size, {{0, 1000}});
    // The unflagged affector's 1000 reaches none of the three particles, because each holds a
    // choice for Size.
    for (const auto* affector : {first.get(), second.get(), unflagged.get()})
        affector->Apply(instance);
    EXPECT_FLOAT_EQ(particles[0].size, 10);
    EXPECT_FLOAT_EQ(particles[1].size, 20);
    EXPECT_FLOAT_EQ(particles[2].size, 10);

    // Without alternatives of its parameter (index 255) a particle follows the unflagged affector only.
    particles.push_back(LivingParticle());
    particles.back().size = 0;
    // first is flagged, so it skips this particle, and only the unflagged affector writes it.
    first->Apply(instance);
    unflagged->Apply(instance);
    EXPECT_FLOAT_EQ(particles[3].size, 1000);
}

TEST(AffectorApply, ParticleLevelEmitterQuantitiesStillDrawTheirFreshFactor)
{
    cEmitterInstance instance = SeededInstance(0, 0.1f);
    instance.GetParticles() = {LivingParticle(), LivingParticle()};
    // A fresh-blend pair on an emitter-only quantity. Applied at particle level it still draws
    // once for each of the two particles, yet the accumulator keeps its seeded 1.
    const auto rate = MakeAffector(ParticleLifeFreshBlend, EmissionRate, {{0, 5}, {0, 9}});
    SeedCosmeticRandom(1);
    rate->Apply(instance);
    EXPECT_FLOAT_EQ(instance.GetEmissionAccumulator(), 1);
    EXPECT_EQ(CosmeticRandom(), 6334) << "one draw per particle (41, 18467) was taken";
}

TEST(AffectorApply, CurvesThatDoNotFitTheirKindWriteNothing)
{
    struct Case
    {
        AffectorKind kind;
        KeyRows keys;
    };
    // Single kinds fail only with no keys. Pair kinds also fail with one key or three, because
    // their keys must come in lower and upper pairs.
    const std::vector<Case> cases = {
        {EmitterTime, {}},
        {KeyCrossed, {}},
        {ParticleLife, {}},
        {EmitterTimeStoredBlend, {{0, 5}}},
        {EmitterTimeFreshBlend, {{0, 5}, {0, 6}, {1, 7}}},
        {KeyCrossedStoredBlend, {}},
        {KeyCrossedFreshBlend, {{0, 5}}},
        {ParticleLifeStoredBlend, {{0, 5}, {0, 6}, {1, 7}}},
        {ParticleLifeFreshBlend, {}},
    };
    for (const Case& row : cases)
    {
        cEmitterInstance instance = SeededInstance(0, 0.1f);
        instance.GetParticles().push_back(LivingParticle());
        MakeAffector(row.kind, Size, row.keys)->Apply(instance);
        // The seeded size 1 in both places shows that no write happened.
        EXPECT_FLOAT_EQ(instance.GetBaseValues().size, 1) << "kind " << ToInt(row.kind);
        EXPECT_FLOAT_EQ(instance.GetParticles()[0].size, 1) << "kind " << ToInt(row.kind);
    }
}

} // namespace
