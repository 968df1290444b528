/*
 * Unit tests of a single emitter instance: emission timing, particle life, looping, spawn
 * placement, alternatives, removal and rebinding. The fixture seeds the cosmetic generator so
 * spawn points and choices repeat. Run drives Update repeatedly from a fixed position with a
 * shared white tint and a default camera. Particles are read back through GetParticles, whose
 * vertices hold the four corners of each square. Several tests push hand-made particles or set the
 * accumulator and clock directly, so that one rule is tested at a time.
 */
#include "EmitterTestSupport.h"

#include "engine/core/geometry/Color.h"
#include "engine/core/Random.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cEmitterInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace {

using enum AffectorParameter;
using enum AffectorKind;

const cColor kWhiteTint{1, 1, 1, 1};
// A default emitter camera, passed to every update in these tests.
const cEmitterCamera kEmitterCamera;

class EmitterInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedCosmeticRandom(7); }

    // Updates the instance `times` times by dt at `position`; returns the particle count the last update reported.
    uint32_t Run(cEmitterInstance& instance, int times, float dt, bool loop = false,
                 const cVector3& position = {})
    {
        uint32_t count = 0;
        for (int i = 0; i < times; ++i)
        {
            // The count is zeroed before each call, so the returned value is the last update's
            // report alone.
            count = 0;
            instance.Update(position, kEmitterCamera, dt, count, loop, kWhiteTint);
        }
        return count;
    }
};

TEST_F(EmitterInstanceTest, EmitsAHundredWholeParticlesASecondAfterTheUpdateThatAccumulatedThem)
{
    // Lasting(3) emits 100 particles a second, so three 4 ms steps accumulate 1.2 without
    // emitting. The fourth step first emits one whole particle, leaving 0.2, then adds 0.4 to
    // reach 0.6.
    const auto desc = MakeDesc({Lasting(3)});
    cEmitterInstance instance(*desc);
    Run(instance, 3, 0.004f);
    EXPECT_TRUE(instance.GetParticles().empty());
    EXPECT_NEAR(instance.GetEmissionAccumulator(), 1.2f, 1e-5f);
    Run(instance, 1, 0.004f);
    EXPECT_EQ(instance.GetParticles().size(), 1u) << "emission comes before this update's accumulation";
    EXPECT_NEAR(instance.GetEmissionAccumulator(), 0.6f, 1e-5f);
}

TEST_F(EmitterInstanceTest, ParticlesLiveTheirLifeAndEmissionEndsAtTheDuration)
{
    // Steps of 1/8 s add 12.5 particles each, emitted in the next update up to the one that reaches 2.875 s; a
    // particle of life 1 lives through seven updates and is removed in the eighth, when its age reaches its life.
    const auto desc = MakeDesc({Lasting(3)});
    cEmitterInstance instance(*desc);
    // Counts particles emitted by the end of an update: none before update 2, then 12.5 per
    // earlier update, capped at update 23 (2.875 s). For update 10 that is int(112.5) = 112.
    auto emittedBy = [](int update) { return update < 2 ? 0 : int(12.5 * (std::min(update, 23) - 1)); };
    for (int update = 1; update <= 32; ++update)
    {
        uint32_t count = 0;
        instance.Update({}, kEmitterCamera, 0.125f, count, false, kWhiteTint);
        // A particle lives seven updates, so the live count is what was emitted minus what had
        // been emitted seven updates earlier. For update 10 that is 112 - 25 = 87.
        const int expected = emittedBy(update) - emittedBy(update - 7);
        ASSERT_EQ(int(count), expected) << "update " << update;
        ASSERT_EQ(instance.GetParticles().size(), count);
        for (const cEmitterParticle& particle : instance.GetParticles())
            ASSERT_LT(particle.age, 1.0f);
    }
    EXPECT_TRUE(instance.IsFinished());
}

TEST_F(EmitterInstanceTest, AnInstanceOfNoDurationEmitsOnlyWhileLooping)
{
    // With no emitter affectors the duration is 0.
    const auto desc = MakeDesc({});
    cEmitterInstance still(*desc);
    EXPECT_EQ(Run(still, 5, 0.125f), 0u);

    cEmitterInstance looping(*desc);
    // Looping with no duration restarts in every update, with the clock set to dt. The second
    // update emits the 12.5 accumulated by the first as 12, and the third brings the total to 25.
    Run(looping, 1, 0.125f, true);
    EXPECT_FLOAT_EQ(looping.GetTime(), 0.125f) << "restarts in every update at time dt";
    EXPECT_EQ(Run(looping, 1, 0.125f, true), 12u);
    EXPECT_EQ(Run(looping, 1, 0.125f, true), 25u);
}

TEST_F(EmitterInstanceTest, ALoopingInstanceRestartsByTheTimePastItsDurationOrByTheWholeStep)
{
    struct Row
    {
        float dt, time, step;
    };
    // Duration 2, starting from 1.99. A 0.05 s step passes the end by 0.04, which becomes both the
    // new time and the step. A 5 s step, longer than the duration, restarts at the whole step. A
    // 0.005 s step stays inside the duration, so nothing restarts.
    for (const Row& row : {Row{0.05f, 0.04f, 0.04f}, Row{5.0f, 5.0f, 5.0f}, Row{0.005f, 1.995f, 0.005f}})
    {
        const auto desc = MakeDesc({Lasting(2)});
        cEmitterInstance instance(*desc);
        instance.SetTime(1.99f);
        Run(instance, 1, row.dt, true);
        EXPECT_NEAR(instance.GetTime(), row.time, 1e-5f) << "dt " << row.dt;
        EXPECT_NEAR(instance.GetStep(), row.step, 1e-5f) << "dt " << row.dt;
    }
}

TEST_F(EmitterInstanceTest, AParticleWithoutAffectorsStaysAtItsSpawnPointAsAWhiteSquareOfSize100)
{
    // No emission but the accumulator set by hand.
    const auto desc = MakeDesc({EmitPerSecond(0, 3)});
    cEmitterInstance instance(*desc);
    instance.SetEmissionAccumulator(1);
    const cVector3 p{10, 20, 30};
    Run(instance, 1, 0.5f, false, p);
    ASSERT_EQ(instance.GetParticles().size(), 1u);
    const cEmitterParticle& particle = instance.GetParticles()[0];
    EXPECT_EQ(particle.origin, p);
    EXPECT_FLOAT_EQ(particle.life, 1.0f);
    EXPECT_FLOAT_EQ(particle.depth, 30.0f);
    // The default size 100 gives a half-extent of 50. For each corner, u and v are 1 where its
    // offset is negative and 0 where it is positive.
    const float corners[4][2] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k)
    {
        const cEmitterVertex& v = particle.vertices[k];
        EXPECT_EQ(v.position, cVector3(p.x + corners[k][0], p.y + corners[k][1], p.z)) << "corner " << k;
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        EXPECT_EQ(v.u, uv[k][0]);
        EXPECT_EQ(v.v, uv[k][1]);
    }
    EXPECT_EQ(Run(instance, 1, 0.5f, false, p), 0u) << "removed once its age reaches its life";
}

TEST_F(EmitterInstanceTest, BaseValuesMoveTurnAndTintEveryParticleInClosedForm)
{
    // Velocity (10, 0, 0), a quarter turn, size 20, under a half-transparent red object.
    const float quarter = std::numbers::pi_v<float> / 2;
    // Velocity, angle and size are driven by emitter-time curves held flat over 3 s.
    const auto desc = MakeDesc({EmitPerSecond(0, 3),
                                {EmitterTime, Velocity, {{0, 10, 0, 0}, {3, 10, 0, 0}}},
                                {EmitterTime, Angle, {{0, quarter}, {3, quarter}}},
                                {EmitterTime, Size, {{0, 20}, {3, 20}}}});
    cEmitterInstance instance(*desc);
    instance.SetEmissionAccumulator(1);
    uint32_t count = 0;
    // The particle emitted in the first update is integrated in both, ending at age 0.5, so
    // velocity 10 moves its centre to (5, 0, 0).
    instance.Update({}, kEmitterCamera, 0.25f, count, false, {1, 0, 0, 0.5f});
    instance.Update({}, kEmitterCamera, 0.25f, count, false, {1, 0, 0, 0.5f});
    ASSERT_EQ(instance.GetParticles().size(), 1u);
    const cEmitterParticle& particle = instance.GetParticles()[0];
    // Age 0.5: centre (5, 0, 0); corner 0 (-10, -10) turned a quarter is (10, -10).
    EXPECT_NEAR(particle.vertices[0].position.x, 15.0f, 1e-4f);
    EXPECT_NEAR(particle.vertices[0].position.y, -10.0f, 1e-4f);
    // The white particle under a red, half-transparent tint comes out red at half alpha.
    EXPECT_EQ(particle.vertices[0].color, PackColor(0.5f, 1, 0, 0));
}

TEST_F(EmitterInstanceTest, ASpawnBoxSpreadsTheSpawnPointsOverItsExtentsOnly)
{
    // Half extents of 5, 0 and 2 about the position keep x within 95..105 and z within 8..12. The
    // inner bounds show that the points really spread.
    const auto desc = MakeDesc({SpawnBox(5, 0, 2, 3)});
    cEmitterInstance instance(*desc);
    const cVector3 p{100, 50, 10};
    Run(instance, 10, 0.1f, false, p);
    const auto& particles = instance.GetParticles();
    ASSERT_GT(particles.size(), 50u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const cEmitterParticle& particle : particles)
    {
        EXPECT_EQ(particle.origin.y, p.y) << "a half extent of 0 keeps the coordinate";
        minX = std::min(minX, particle.origin.x);
        maxX = std::max(maxX, particle.origin.x);
        minZ = std::min(minZ, particle.origin.z);
        maxZ = std::max(maxZ, particle.origin.z);
    }
    EXPECT_GE(minX, 95.0f);
    EXPECT_LE(maxX, 105.0f);
    EXPECT_LT(minX, 98.0f);
    EXPECT_GT(maxX, 102.0f);
    EXPECT_GE(minZ, 8.0f);
    EXPECT_LE(maxZ, 12.0f);
    EXPECT_LT(minZ, 9.5f);
    EXPECT_GT(maxZ, 10.5f);
}

TEST_F(EmitterInstanceTest, AlternativesSplitTheParticlesAndEachKeepsItsChoiceForLife)
{
    // Two flagged particle-life size affectors of 10 and 20. Each particle takes one of them, seen
    // as a half-size of 5 or 10.
    const auto desc = MakeDesc({Lasting(3)}, {{ParticleLife, Size, {{0, 10}, {1, 10}}, true},
                                              {ParticleLife, Size, {{0, 20}, {1, 20}}, true}});
    cEmitterInstance instance(*desc);
    std::map<int32_t, float> sizeBySerial;
    for (int update = 0; update < 8; ++update)
    {
        Run(instance, 1, 0.1f);
        for (const cEmitterParticle& particle : instance.GetParticles())
        {
            // Corner 2 has the positive offset, so its x distance from the origin is the
            // half-size.
            const float half = particle.vertices[2].position.x - particle.origin.x;
            // A driven size has no default: the base size is 0 and the chosen affector's value is the size.
            ASSERT_TRUE(half == 5.0f || half == 10.0f) << half;
            // emplace keeps the first half-size recorded for a serial, so a later different value
            // fails the check.
            const auto [it, added] = sizeBySerial.emplace(particle.serial, half);
            ASSERT_EQ(it->second, half) << "particle " << particle.serial << " changed its alternative";
        }
    }
    // Each alternative must get more than ten particles.
    const auto small = std::count_if(sizeBySerial.begin(), sizeBySerial.end(), [](auto& e) { return e.second == 5; });
    EXPECT_GT(small, 10);
    EXPECT_LT(small, long(sizeBySerial.size()) - 10);
}

TEST_F(EmitterInstanceTest, ADeadParticleTakesTheLastOneWhichIsIntegratedInTheSameUpdate)
{
    const auto desc = MakeDesc({EmitPerSecond(0, 3)});
    cEmitterInstance instance(*desc);
    auto& particles = instance.GetParticles();
    // The origin's x is set to the particle's life. The middle particle dies within one 0.1 s
    // update.
    for (float life : {10.0f, 0.05f, 10.0f})
    {
        cEmitterParticle particle;
        particle.Init({life, 0, 0}, life);
        particle.serial = int32_t(particles.size());
        particles.push_back(particle);
    }
    // The dead middle particle is replaced by the last one, serial 2. That particle is integrated
    // only once, in the new slot, and its corner 0 sits at origin 10 minus half-size 50.
    Run(instance, 1, 0.1f);
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_EQ(particles[1].serial, 2);
    EXPECT_FLOAT_EQ(particles[1].age, 0.1f) << "integrated once, in the dead particle's slot";
    EXPECT_FLOAT_EQ(particles[1].vertices[0].position.x, 10.0f - 50.0f);
}

TEST_F(EmitterInstanceTest, AHugeEmissionRateFillsOneBatchAndAllocatesNoMore)
{
    // An infinite rate is capped at kMaxParticles like 1e9, while a NaN rate emits nothing. In
    // every case capacity stays within twice the cap.
    for (float rate : {1e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        const auto desc = MakeDesc({EmitPerSecond(rate, 3)});
        cEmitterInstance instance(*desc);
        Run(instance, 3, 0.1f);
        const size_t expected = std::isnan(rate) ? 0 : cEmitterInstance::kMaxParticles;
        EXPECT_EQ(instance.GetParticles().size(), expected) << rate;
        EXPECT_LE(instance.GetParticles().capacity(), size_t(cEmitterInstance::kMaxParticles) * 2) << rate;
    }
}

TEST_F(EmitterInstanceTest, ALifetimeAffectorsValueIsTheLifeOfTheParticlesSpawnedAfterIt)
{
    const auto desc = MakeDesc({Lasting(3), {EmitterTime, Lifetime, {{0, 0.25f}, {3, 0.25f}}}});
    cEmitterInstance instance(*desc);
    EXPECT_FLOAT_EQ(instance.GetBaseValues().life, 3.0f) << "a driven life keeps its creation value until driven";
    const auto plain = MakeDesc({Lasting(3)});
    EXPECT_FLOAT_EQ(cEmitterInstance(*plain).GetBaseValues().life, 1.0f);
    // After the updates every spawned particle has life 0.25, and none has reached that age.
    Run(instance, 6, 0.1f);
    ASSERT_FALSE(instance.GetParticles().empty());
    for (const cEmitterParticle& particle : instance.GetParticles())
    {
        EXPECT_FLOAT_EQ(particle.life, 0.25f);
        EXPECT_LT(particle.age, 0.25f);
    }
}

TEST_F(EmitterInstanceTest, RebindingKeepsClockAndParticlesAndAppliesTheNewDefaults)
{
    const auto first = MakeDesc({Lasting(3), {EmitterTime, Size, {{0, 10}, {3, 10}}}});
    const auto second = MakeDesc({Lasting(5)});
    cEmitterInstance instance(*first);
    Run(instance, 3, 0.1f);
    const size_t particles = instance.GetParticles().size();
    // Rebinding keeps the clock (three 0.1 s steps, 0.3) and the particles, but takes the new
    // duration. Size returns to its default of 100 because the new description does not drive it.
    instance.Reset(*second);
    EXPECT_FLOAT_EQ(instance.GetTime(), 0.3f);
    EXPECT_EQ(instance.GetParticles().size(), particles);
    EXPECT_FLOAT_EQ(instance.GetDuration(), 5.0f);
    EXPECT_FLOAT_EQ(instance.GetBaseValues().size, 100.0f);
}

} // namespace
