/*
 * Unit tests for cParticleSystem and cParticle that run with no graphics device. They cover
 * sequence playback, the emission window and interval, the end of a sequence, particle count
 * bounds, the spawn formulas, jumps of the owner, size envelopes, colour keys, depth order, fixed
 * direction aiming and emission from a surface. cStepper drives a system with a fixed frame time
 * and tells which updates emitted. U reproduces the signed random draw, so a reseeded generator
 * can be replayed against a spawn. Tests reseed the shared cosmetic generator wherever the outcome
 * depends on the draws.
 */
#include "PsysTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/geometry/cRay.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cParticle.h"
#include "engine/particles/cParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// One default camera is shared by every update. It is what places the particles' squares, so it
// also sets the corner positions that several tests measure.
const cEmitterCamera kCamera;

// Steps the system with a fixed frame time (the fake clock) and counts the bursts.
struct cStepper
{
    cParticleSystem& system;
    float dt;

    // The number of updates among n that emitted.
    int Run(int n)
    {
        int bursts = 0;
        for (int i = 0; i < n; ++i)
            bursts += Step() ? 1 : 0;
        return bursts;
    }
    // One update; true when it emitted: particles born in an update have been updated once, so their age is dt.
    bool Step()
    {
        // The system's clock advances only by dt here, so the clock values are exact multiples of
        // dt.
        system.Update(dt, &kCamera);
        // Older particles have ages of at least 2 x dt, so an age equal to dt can only belong to a
        // particle born in this update.
        for (const auto& particle : system.GetParticles())
            if (particle->GetAge() == dt)
                return true;
        return false;
    }
};

float U()
{
    // This maps a draw u from [0, 1] to [-1, 1]. A spawn scales each variation by a draw of this
    // form, which the replay test reproduces.
    return 2.0f * CosmeticRandomFloat() - 1.0f;
}

TEST(ParticleSystem, SequencesArePlayedByTheirExactNameAndUnknownNamesChangeNothing)
{
    const cParticleEffectDesc d = SimpleEffect();
    cParticleSystem system(d);
    EXPECT_FALSE(system.IsPlaying());
    system.Play("LOOP");
    EXPECT_FALSE(system.IsPlaying()) << "names are case-sensitive";
    system.Play("loop");
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsLooping());
    EXPECT_FLOAT_EQ(system.GetDuration(), 10.0f);
    // Five steps of 0.1 bring the clock to 0.5, the value checked after the unknown name.
    cStepper{system, 0.1f}.Run(5);
    const size_t living = system.GetParticles().size();
    ASSERT_GT(living, 0u);

    // An unknown name leaves the playing sequence, its looping and its clock as they were.
    system.Play("nope");
    EXPECT_TRUE(system.IsLooping());
    EXPECT_FLOAT_EQ(system.GetClock(), 0.5f);
    system.Play("once");
    EXPECT_FALSE(system.IsLooping());
    EXPECT_FLOAT_EQ(system.GetClock(), 0.0f) << "playing restarts the clock";
    EXPECT_EQ(system.GetParticles().size(), living) << "living particles stay";
}

TEST(ParticleSystem, AnEffectWithoutSequencesCanBeBuiltButNeverPlays)
{
    cParticleEffectDesc d = SimpleEffect();
    d.sequences.clear();
    cParticleSystem system(d);
    // With no sequences, no name can match, not even the empty one, so nothing plays or emits.
    system.Play("");
    system.Update(1.0f, &kCamera);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.GetParticles().empty());
}

// Duration 2, window [0.5, 1.0], interval 0.1: bursts come only while the window overlaps the time since the last
// burst, whatever the frame rate.
TEST(ParticleSystem, BurstsComeOnlyWhileTheEmissionWindowIsOpenWhateverTheFrameRate)
{
    // A life of 100 keeps every particle alive, so only newborn particles can have an age of dt.
    cParticleEffectDesc d = SimpleEffect(1, 0.1f, 100.0f);
    d.windowStart = 0.5f;
    d.windowLength = 0.5f;
    d.sequences = {{"s", 2.0f, true}};
    for (float dt : {0.016f, 0.05f, 0.3f})
    {
        SeedCosmeticRandom(1);
        cParticleSystem system(d);
        system.Play("s");
        // sinceBurst is the time covered since the last burst, so each burst answers for the span
        // from clock - sinceBurst up to clock.
        float sinceBurst = 0.0f;
        int bursts = 0;
        // 20 / dt steps make 20 s, which is ten passes of the 2 s looping sequence.
        for (int i = 0; i < int(20.0f / dt); ++i)
        {
            sinceBurst += dt;
            cStepper stepper{system, dt};
            if (!stepper.Step())
                continue;
            ++bursts;
            const float clock = system.GetClock();
            // A burst is accepted if its span holds the window start 0.5 or the window end 1.0, or
            // if the clock lies inside the window. For example, with dt 0.3, clock 1.2 and
            // sinceBurst 0.3, the span 0.9 to 1.2 holds 1.0.
            const bool overlaps = (clock - sinceBurst <= 0.5f + 1e-4f && 0.5f <= clock + 1e-4f) ||
                                  (clock - sinceBurst <= 1.0f + 1e-4f && 1.0f <= clock + 1e-4f) ||
                                  (0.5f <= clock && clock <= 1.0f);
            EXPECT_TRUE(overlaps) << "dt " << dt << " burst at clock " << clock;
            sinceBurst = 0.0f;
        }
        EXPECT_GE(bursts, 10) << "dt " << dt << ": at least one burst in each of the ten windows";
        // A 0.5 s window at an interval of 0.1 gives about five bursts per pass, and seven per
        // pass leaves room for bursts at either edge.
        EXPECT_LE(bursts, 10 * 7) << "dt " << dt;
    }
}

TEST(ParticleSystem, AWindowShorterThanAFrameStillGetsItsBurstInEveryPass)
{
    cParticleEffectDesc d = SimpleEffect(1, 0.1f, 100.0f);
    // Off the frames' clock values: a window starting exactly where a burst happened is inside the next span too.
    d.windowStart = 0.52f;
    // The window is shorter than every tested frame time, so no clock value ever lands inside it.
    d.windowLength = 0.001f;
    d.sequences = {{"s", 2.0f, true}};
    for (float dt : {0.016f, 0.05f, 0.3f})
    {
        cParticleSystem system(d);
        system.Play("s");
        // The step count is rounded because 20 / 0.3 = 66.67, and ten bursts mean exactly one per
        // 2 s pass.
        EXPECT_EQ((cStepper{system, dt}.Run(int(std::round(20.0f / dt)))), 10) << "dt " << dt;
    }
}

TEST(ParticleSystem, AFrameLongerThanTheIntervalEmitsOneBurstNotSeveral)
{
    const cParticleEffectDesc effect = SimpleEffect(3, 0.1f, 100.0f);
    cParticleSystem system(effect);
    system.Play("loop");
    for (int i = 1; i <= 5; ++i)
    {
        // Each 0.35 s update spans three and a half intervals, yet it adds only one burst of
        // three. The count therefore grows 3, 6, 9, 12, 15, since a life of 100 keeps every
        // particle alive.
        system.Update(0.35f, &kCamera);
        EXPECT_EQ(system.GetParticles().size(), size_t(3 * i));
    }
}

TEST(ParticleSystem, ASequenceThatEndsStopsEmittingOneLifeBeforeItsEndThenClearsAndStops)
{
    // With a life of 20, the time left in "once" is always shorter than one life, so fifty steps
    // see no burst.
    const cParticleEffectDesc longLife = SimpleEffect(1, 0.1f, 20.0f);
    cParticleSystem longLived(longLife);
    longLived.Play("once");
    EXPECT_EQ((cStepper{longLived, 0.1f}.Run(50)), 0) << "remaining time shorter than one life emits nothing";

    const cParticleEffectDesc shortLife = SimpleEffect(1, 0.1f, 1.0f);
    cParticleSystem system(shortLife);
    system.Play("once");
    cStepper stepper{system, 0.1f};
    int lastBurst = 0;
    // The loop stops as soon as the system stops playing, and it is capped at 100 steps.
    for (int i = 1; i <= 100 && system.IsPlaying(); ++i)
        if (stepper.Step())
            lastBurst = i;
    // With a life of 1, the last burst should come near 9 s, which is one life before the 10 s
    // end. The 0.15 tolerance allows about one step of slack.
    EXPECT_NEAR(lastBurst * 0.1f, 9.0f, 0.15f) << "the last burst comes one life before the end";
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.GetParticles().empty());
    EXPECT_LT(system.GetRemaining(), 0.0f);
}

TEST(ParticleSystem, StopLoopingPlaysTheSequenceOnceMoreAndEnds)
{
    const cParticleEffectDesc effect = SimpleEffect(1, 0.1f, 1.0f);
    cParticleSystem system(effect);
    system.Play("loop");
    // The count of 25 steps is arbitrary. StopLooping gives a full duration of remaining time
    // whatever the position in the pass.
    cStepper{system, 0.1f}.Run(25);
    system.StopLooping();
    EXPECT_FALSE(system.IsLooping());
    EXPECT_FLOAT_EQ(system.GetRemaining(), 10.0f);
    // 10 s at 0.1 per step is 100 steps: after 99 the sequence is still playing, and within three
    // more it has ended.
    cStepper{system, 0.1f}.Run(99);
    EXPECT_TRUE(system.IsPlaying());
    cStepper{system, 0.1f}.Run(3);
    EXPECT_FALSE(system.IsPlaying());

    system.Play("once");
    cStepper{system, 0.1f}.Run(30);
    const float remaining = system.GetRemaining();
    system.StopLooping();
    EXPECT_FLOAT_EQ(system.GetRemaining(), remaining) << "a sequence that does not loop is left alone";
}

// The letter of the format allows an interval of 0, which the buffer sizing divides by.
TEST(ParticleSystem, AnIntervalThatIsNotPositiveEmitsNothingAndReservesNothing)
{
    // NaN is among the cases because every comparison with it is false.
    for (float interval : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        const cParticleEffectDesc d = SimpleEffect(5, interval, 1.0f);
        EXPECT_EQ(cParticleSystem::GetMaxParticleCount(d), 0u) << interval;
        cParticleSystem system(d);
        system.Play("loop");
        EXPECT_EQ((cStepper{system, 0.05f}.Run(40)), 0) << interval;
    }
}

TEST(ParticleSystem, LiveParticlesAreBoundedWhateverTheEffectAsksFor)
{
    // life x count / interval here is far beyond any integer range, so the count is capped at
    // kMaxParticles.
    const cParticleEffectDesc huge = SimpleEffect(std::numeric_limits<int32_t>::max(), 0.001f, 1e30f);
    EXPECT_EQ(cParticleSystem::GetMaxParticleCount(huge), cParticleSystem::kMaxParticles);
    // 2 x 4 / 0.5 = 16.
    EXPECT_EQ(cParticleSystem::GetMaxParticleCount(SimpleEffect(4, 0.5f, 2.0f)), 16u) << "life x count / interval";
    cParticleSystem system(huge);
    system.Play("loop");
    system.Update(0.01f, nullptr);
    // After a second update, the live count still equals the cap and does not exceed it.
    system.Update(0.01f, nullptr);
    EXPECT_EQ(system.GetParticles().size(), cParticleSystem::kMaxParticles);
}

// Replays the generator to check the spawn's formulas and the order of its draws.
TEST(ParticleSystem, ASpawnDrawsLifeSmearAngleSpinDirectionSizeAndSpeedInThatOrder)
{
    cParticleEffectDesc d = SimpleEffect();
    d.lifeVariation = 0.5f;
    d.angle = 1.0f;
    d.angleVariation = 0.5f;
    d.rotationPeriod = 2;
    d.rotationPeriodVariation = 0.25f;
    d.rotationScale = 3.0f;
    d.polarAngle = 1.0f;
    d.polarVariation = 0.5f;
    d.azimuth = 0.5f;
    d.azimuthVariation = 0.25f;
    d.sizeVariation = 0.5f;
    d.speedVariation = 0.5f;
    // The generator is seeded with 42 twice, so u holds the very draws the spawn makes. Their
    // order is life, smear, angle, spin, polar, azimuth, size and speed, as u[0] to u[7].
    SeedCosmeticRandom(42);
    std::vector<float> u;
    for (int i = 0; i < 8; ++i)
        u.push_back(U());
    SeedCosmeticRandom(42);
    cMatrix spawn;
    spawn.SetTranslation({1.0f, 2.0f, 3.0f});
    cParticle p;
    p.Spawn(d, spawn, {});
    // The base life is 1 with a variation of 0.5, so for example u[0] = 0.2 gives a life of 1.1.
    EXPECT_FLOAT_EQ(p.GetLife(), 1.0f + 0.5f * u[0]);
    EXPECT_FLOAT_EQ(p.GetAngle(), 1.0f + 0.5f * u[2]);
    // The angular speed is pi / (2 x period x scale). With a period of 2, a scale of 3 and u[3] =
    // 0, this is pi / 12.
    EXPECT_FLOAT_EQ(p.GetAngularSpeed(), std::numbers::pi_v<float> / (2.0f * (1.0f + 0.25f * u[3]) * 3.0f));
    EXPECT_FLOAT_EQ(p.GetSize(), 2.0f * (1.0f + 0.5f * u[6]));
    const float speed = 10.0f * (1.0f + 0.5f * u[7]);
    EXPECT_FLOAT_EQ(p.GetSpeed(), speed);
    const float polar = 1.0f + 0.5f * u[4];
    const float azimuth = 0.5f + 0.25f * u[5];
    const cVector3 v = p.GetVelocity();
    EXPECT_NEAR(v.x, std::cos(azimuth) * std::sin(polar) * speed, 1e-4f);
    EXPECT_NEAR(v.y, std::fabs(std::cos(polar)) * speed, 1e-4f) << "no movement: the direction points up";
    EXPECT_NEAR(v.z, std::sin(azimuth) * std::sin(polar) * speed, 1e-4f);
    // The smear offset is the interval (0.1) times u[1] times the velocity.
    EXPECT_NEAR(p.GetOffset().x, 0.1f * u[1] * v.x, 1e-5f) << "the burst is smeared along x and z";
    EXPECT_FLOAT_EQ(p.GetOffset().y, 0.0f);
    EXPECT_EQ(p.GetOrigin(), cVector3(1.0f, 2.0f, 3.0f));
    // With no colour keys, a particle is opaque white.
    EXPECT_EQ(p.GetColor(), 0xFFFFFFFFu);
}

TEST(ParticleSystem, AnOwnerThatJumpsSpreadsTheNextBurstAlongTheJumpAndTiltsItsDirections)
{
    const cParticleEffectDesc effect = SimpleEffect(40, 0.1f, 100.0f);
    cParticleSystem system(effect);
    SeedCosmeticRandom(7);
    system.Play("loop");
    cStepper stepper{system, 0.1f};
    ASSERT_TRUE(stepper.Step());
    cMatrix moved;
    moved.SetTranslation({10.0f, 0.0f, 0.0f});
    // The owner moves 10 along x between the two bursts.
    system.SetTransform(moved);
    ASSERT_TRUE(stepper.Step());
    const auto& particles = system.GetParticles();
    ASSERT_EQ(particles.size(), 80u);
    float low = 1e9f, high = -1e9f;
    int burst = 0;
    for (const auto& p : particles)
    {
        // Only the second burst started at the moved owner, so its particles are picked out by an
        // origin x of 10.
        if (p->GetOrigin().x != 10.0f)
            continue;
        ++burst;
        // Equal x and y components put the directions halfway between up and the direction of the
        // jump.
        EXPECT_NEAR(p->GetVelocity().x, p->GetVelocity().y, 1e-3f) << "up plus the direction of the jump";
        EXPECT_NEAR(p->GetOffset().z, 0.0f, 1e-5f);
        low = std::min(low, p->GetOffset().x);
        high = std::max(high, p->GetOffset().x);
    }
    EXPECT_EQ(burst, 40);
    // The smear is j x (interval x velocity x + jump) plus one step of motion, j in [-1, 1]: up to 11 + 1 each way.
    EXPECT_GT(high - low, 10.0f);
    EXPECT_LE(high, 12.0f + 1e-3f);
    EXPECT_GE(low, -11.0f + 1e-3f - 1.0f);
}

// Corner distances with the default camera and angle 0: corner 2 - corner 0 = (edge, edge, 0).
float DrawnEdge(const cParticle& p)
{
    return p.GetVertices()[2].position.x - p.GetVertices()[0].position.x;
}

TEST(ParticleSystem, GrowAndShrinkTimesScaleTheSquareAndZeroTimesKeepItFull)
{
    const struct
    {
        float grow, shrink;
        // steps sum to 0.95, under the life of 1, and the extra 0.1 step afterwards passes the end
        // of the life.
        float steps[4];
        float edges[4]; // drawn after each step: the envelope of the age before it
    } cases[] = {
        {0.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.2f}, {2.0f, 2.0f, 2.0f, 2.0f}},
        {0.5f, 0.0f, {0.25f, 0.25f, 0.25f, 0.2f}, {0.0f, 1.0f, 2.0f, 2.0f}},
        {0.0f, 0.5f, {0.25f, 0.25f, 0.25f, 0.2f}, {2.0f, 2.0f, 2.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        cParticleEffectDesc d = SimpleEffect();
        d.growTime = c.grow;
        d.shrinkTime = c.shrink;
        cParticle p;
        p.Spawn(d, cMatrix(), {});
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE(p.Update(c.steps[i], &kCamera));
            EXPECT_NEAR(DrawnEdge(p), c.edges[i], 1e-4f) << "grow " << c.grow << " shrink " << c.shrink << " step " << i;
        }
        EXPECT_FALSE(p.Update(0.1f, &kCamera)) << "dead at its life";
    }
}

TEST(ParticleSystem, ColoursFollowTheKeysOverTheLife)
{
    const struct
    {
        const char* why;
        // Each key reads time, red, green, blue, alpha, and the colour packs alpha in the top
        // byte: {0.5, 1, 0, 0, 0.5} gives 0x7FFF0000.
        std::vector<cParticleColorKey> keys;
        uint32_t afterFirst;  // after a step of 0.25
        uint32_t afterSecond; // after another 0.25 (age 0.5)
    } cases[] = {
        {"no keys: white", {}, 0xFFFFFFFF, 0xFFFFFFFF},
        {"one key: its colour from the first update", {{0.5f, 1.0f, 0.0f, 0.0f, 0.5f}}, 0x7FFF0000, 0x7FFF0000},
        {"black to white", {{0.0f, 0, 0, 0, 1}, {1.0f, 1, 1, 1, 1}}, 0xFF3F3F3F, 0xFF7F7F7F},
        {"past the last key: the last key", {{0.0f, 0, 0, 0, 1}, {0.3f, 0, 0, 1, 1}}, 0xFF0000D4, 0xFF0000FF},
        {"two keys at one time: the later holds", {{0.0f, 1, 0, 0, 1}, {0.0f, 0, 1, 0, 1}}, 0xFF00FF00, 0xFF00FF00},
    };
    for (const auto& c : cases)
    {
        cParticleEffectDesc d = SimpleEffect();
        d.colorKeys = c.keys;
        cParticle p;
        p.Spawn(d, cMatrix(), {});
        p.Update(0.25f, &kCamera);
        EXPECT_EQ(p.GetColor(), c.afterFirst) << c.why;
        p.Update(0.25f, &kCamera);
        EXPECT_EQ(p.GetColor(), c.afterSecond) << c.why;
        // All four corners carry the particle's colour.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p.GetVertices()[k].color, c.afterSecond) << c.why;
    }
}

TEST(ParticleSystem, ParticlesAreKeptInAscendingDepthOfTheirFirstCorner)
{
    cParticleEffectDesc d = SimpleEffect(30, 0.1f, 100.0f);
    // A polar angle of pi / 2 makes the motion horizontal. An azimuth varying by pi spreads it all
    // round, so particles move both ways in z and reach different depths.
    d.polarAngle = std::numbers::pi_v<float> / 2;
    d.azimuthVariation = std::numbers::pi_v<float>;
    cParticleSystem system(d);
    SeedCosmeticRandom(11);
    system.Play("loop");
    cStepper{system, 0.1f}.Run(4);
    const auto& particles = system.GetParticles();
    ASSERT_EQ(particles.size(), 120u);
    for (size_t i = 1; i < particles.size(); ++i)
        EXPECT_LE(particles[i - 1]->GetVertices()[0].position.z, particles[i]->GetVertices()[0].position.z);
}

TEST(ParticleSystem, WithoutACameraParticlesLiveButTheirSquaresAreNotPlaced)
{
    cMatrix owner;
    owner.SetTranslation({5.0f, 6.0f, 7.0f});
    const cParticleEffectDesc effect = SimpleEffect();
    cParticleSystem system(effect);
    system.SetTransform(owner);
    system.Play("loop");
    system.Update(0.1f, nullptr);
    system.Update(0.1f, nullptr);
    ASSERT_FALSE(system.GetParticles().empty());
    const cParticle& p = *system.GetParticles()[0];
    EXPECT_GT(p.GetAge(), 0.0f);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.GetVertices()[k].position, cVector3(5.0f, 6.0f, 7.0f));
}

TEST(ParticleSystem, DirectionModeTwoAimsAlongTheFixedDirectionWithinTheCone)
{
    for (float cone : {0.0f, 0.1f})
    {
        cParticleEffectDesc d = SimpleEffect(50);
        d.directionMode = 2;
        // The direction has length 3, yet every speed stays at 10, so only the direction's
        // orientation matters.
        d.direction = {3.0f, 0.0f, 0.0f};
        d.cone = cone;
        SeedCosmeticRandom(5);
        cParticle p;
        float smallestCos = 1.0f;
        for (int i = 0; i < 200; ++i)
        {
            p.Spawn(d, cMatrix(), {});
            const cVector3 v = p.GetVelocity();
            EXPECT_NEAR(v.Length(), 10.0f, 1e-3f);
            smallestCos = std::min(smallestCos, v.x / v.Length());
        }
        // The cone is a fraction of pi: 0.1 allows up to 0.1 x pi (18 degrees) off the direction,
        // which is cos about 0.951.
        EXPECT_GE(smallestCos, std::cos(cone * std::numbers::pi_v<float>) - 1e-4f) << cone;
        if (cone > 0.0f)
        {
            EXPECT_LT(smallestCos, 0.999f) << "the cone spreads the directions";
        }
    }
}

// A disc of radius 5 in the x-y plane, met by a ray at radius 5 on its way in.
class cDiscSurface : public cParticleSurface
{
public:
    bool hits = true;
    cBoundingBox GetBounds() const override
    {
        cBoundingBox box;
        box.m_min = {-5.0f, -5.0f, 0.0f};
        box.m_max = {5.0f, 5.0f, 0.0f};
        return box;
    }
    bool IntersectRayNearest(const cRay& ray, cVector3& point) const override
    {
        cVector3 d = ray.m_direction;
        d.Normalize();
        // The hit point is -5 x d, at radius 5 opposite the ray's direction, in the disc's own
        // frame. It lies in the plane z = 0 only for rays that run within that plane.
        point = -d * 5.0f;
        return hits;
    }
};

TEST(ParticleSystem, SurfaceEmissionSpreadsParticlesInsideTheOutlineAroundTheOwner)
{
    cDiscSurface disc;
    cMatrix owner;
    owner.SetTranslation({100.0f, 0.0f, 0.0f});
    cParticleEffectDesc d = SimpleEffect(200, 0.1f, 100.0f);
    // A speed of 0 leaves no smear, so only the spawn point sets each origin.
    d.speed = 0.0f;
    cParticleSystem system(d);
    system.SetTransform(owner);
    system.SetSurface(&disc);
    SeedCosmeticRandom(3);
    system.Play("loop");
    system.Update(0.1f, &kCamera);
    ASSERT_EQ(system.GetParticles().size(), 200u);
    float farthest = 0.0f;
    for (const auto& p : system.GetParticles())
    {
        const cVector3 local = p->GetOrigin() - owner.GetTranslation();
        EXPECT_FLOAT_EQ(local.z, 0.0f);
        farthest = std::max(farthest, local.Length());
    }
    EXPECT_LE(farthest, 5.0f + 1e-4f);
    // All origins lie within the outline, and a farthest origin beyond 3 shows they are spread out
    // rather than all at the hit radius.
    EXPECT_GT(farthest, 3.0f) << "the distances are spread up to the outline";

    disc.hits = false;
    // Clear removes the earlier particles, so only the burst of the next update is checked.
    system.Clear();
    system.Update(0.1f, &kCamera);
    for (const auto& p : system.GetParticles())
        EXPECT_EQ(p->GetOrigin(), owner.GetTranslation()) << "without a hit a particle starts at the centre";
}

} // namespace
