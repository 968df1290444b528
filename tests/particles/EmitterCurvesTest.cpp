/*
 * Table-driven checks of the keyframe curve helpers and the affector random table. Scalar, vector
 * and colour curves are evaluated either as single curves, whose keys are time and value and whose
 * ends are held, or as pair curves, where consecutive keys of equal time form a lower and an upper
 * value blended by a factor. Colour interpolation goes through a packed 32-bit form with alpha in
 * the top byte, which truncates each channel. The key search helpers (crossed key, upper bound,
 * end time, shape checks) run on small hand-made curves. The random table tests seed the cosmetic
 * generator before filling the table, so the expected entries depend on that order.
 */
#include "engine/core/geometry/Color.h"
#include "engine/core/Random.h"
#include "engine/particles/AffectorRandomTable.h"
#include "engine/particles/EmitterCurves.h"
#include "engine/particles/cEmitterParticle.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// One row for the single and pair curve tables; `why` is streamed into the failure message so a
// failing row names itself.
struct ScalarCase
{
    const char* why;
    cScalarCurve curve;
    float t;
    float c; // pair curves only
    float expected;
};

TEST(EmitterCurves, SingleScalarCurvesInterpolateAndHoldTheirEnds)
{
    const cScalarCurve ramp = {{0, 1}, {1, 3}};
    // Two keys at time 1 make a jump. Interpolation up to 1 runs from 0 to 10, so 0.999 gives
    // 9.99, while at exactly 1 the later key (20) holds because the search passes keys of equal
    // time.
    const cScalarCurve step = {{0, 0}, {1, 10}, {1, 20}, {2, 20}};
    const std::vector<ScalarCase> cases = {
        {"one key holds at every time", {{2, 5}}, -10, 0, 5},
        {"one key holds after it", {{2, 5}}, 100, 0, 5},
        {"before the first key", ramp, -5, 0, 1},
        {"at the first key", ramp, 0, 0, 1},
        {"half-way", ramp, 0.5f, 0, 2},
        {"at the last key", ramp, 1, 0, 3},
        {"after the last key", ramp, 7, 0, 3},
        {"just before a step approaches its first key", step, 0.999f, 0, 9.99f},
        {"at a step the second key holds", step, 1, 0, 20},
        {"an empty curve yields zero", {}, 1, 0, 0},
    };
    for (const ScalarCase& row : cases)
        EXPECT_NEAR(EvaluateSingle(row.curve, row.t), row.expected, 1e-4f) << row.why;
}

TEST(EmitterCurves, PairScalarCurvesBlendTheirLowerAndUpperCurves)
{
    // Keys come in pairs of equal time, lower then upper. At t = 0.5 the lower curve gives 0 to
    // 100 = 50 and the upper 10 to 200 = 105, and c = 0.5 blends them to 77.5.
    const cScalarCurve band = {{0, 0}, {0, 10}, {1, 100}, {1, 200}};
    // Three pairs. At t = 1.5 the lower curve runs 10 to 30 (20) and the upper 20 to 40 (30).
    const cScalarCurve three = {{0, 0}, {0, 0}, {1, 10}, {1, 20}, {2, 30}, {2, 40}};
    // Before the first pair that pair's values hold: (4, 8) with c = 0.25 gives 4 + 0.25 × 4 = 5.
    // With an odd trailing key only the pair (0, 10) remains, so any time blends to 5.
    const std::vector<ScalarCase> cases = {
        {"lower curve", band, 0.5f, 0, 50},
        {"upper curve", band, 0.5f, 1, 105},
        {"half-way in the band", band, 0.5f, 0.5f, 77.5f},
        {"after the last pair", band, 3, 0.5f, 150},
        {"before the first pair", {{2, 4}, {2, 8}, {3, 0}, {3, 0}}, 1, 0.25f, 5},
        {"a single pair at any time", {{5, 2}, {5, 4}}, -1, 0.5f, 3},
        {"at a middle pair's time", three, 1, 0.5f, 15},
        {"between later pairs, lower", three, 1.5f, 0, 20},
        {"between later pairs, upper", three, 1.5f, 1, 30},
        {"an odd trailing key is ignored", {{0, 0}, {0, 10}, {1, 100}}, 5, 0.5f, 5},
        {"a lone key gives its value", {{0, 7}}, 1, 0.5f, 7},
        {"an empty curve yields zero", {}, 1, 0.5f, 0},
    };
    for (const ScalarCase& row : cases)
        EXPECT_NEAR(EvaluatePair(row.curve, row.t, row.c), row.expected, 1e-4f) << row.why;
}

TEST(EmitterCurves, VectorCurvesInterpolatePerComponent)
{
    // Each component interpolates on its own: at t = 1, half-way to the key at 2, (2, 4, -6)
    // halves to (1, 2, -3). Past the end the last key holds, and an empty curve gives the zero
    // vector.
    const cVectorCurve single = {{0, {0, 0, 0}}, {2, {2, 4, -6}}};
    EXPECT_EQ(EvaluateSingle(single, 1), (cVector3{1, 2, -3}));
    EXPECT_EQ(EvaluateSingle(single, 5), (cVector3{2, 4, -6}));
    EXPECT_EQ(EvaluateSingle(cVectorCurve{}, 5), (cVector3{}));

    // Per component, x blends 50 and 105 to 77.5, y blends 0 and 15 to 7.5, and z blends 1 and 7
    // to 4. LerpVector takes the factor first: a quarter of the way from (0, 4, 8) to (4, 8, 0) is
    // (1, 5, 6).
    const cVectorCurve pair = {{0, {0, 0, 0}}, {0, {10, 10, 10}}, {1, {100, 0, 2}}, {1, {200, 20, 4}}};
    const cVector3 value = EvaluatePair(pair, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value.x, 77.5f);
    EXPECT_FLOAT_EQ(value.y, 7.5f);
    EXPECT_FLOAT_EQ(value.z, 4.0f);
    EXPECT_EQ(LerpVector(0.25f, {0, 4, 8}, {4, 8, 0}), (cVector3{1, 5, 6}));
}

TEST(EmitterCurves, InterpolatedColoursAreQuantisedThroughThePackedForm)
{
    const cColor black{0, 0, 0, 1};
    const cColor white{1, 1, 1, 1};
    // The packed constants read alpha, red, green, blue from the top byte down.
    EXPECT_EQ(LerpColor(0.5f, black, white), 0xFF7F7F7Fu) << "0.5 * 255 = 127.5 truncates";
    // At factor 0 the first colour packs alone: alpha 0.25 × 255 = 63.75 truncates to 0x3F, red
    // gives 0xFF and green 0x7F.
    EXPECT_EQ(LerpColor(0.0f, cColor{1, 0.5f, 0, 0.25f}, white), 0x3FFF7F00u);
    // At 0.75, red reaches 1.5 and clamps to 0xFF, green reaches -1.5 and clamps to 0, and alpha
    // 0.75 × 255 = 191.25 gives 0xBF.
    EXPECT_EQ(LerpColor(0.75f, cColor{0, 0, 0, 0}, cColor{2, -2, 0, 1}), 0xBFFF0000u)
        << "channels outside 0..1 clamp to a byte instead of spilling into their neighbours";

    const cColorCurve fade = {{black, 0}, {white, 1}};
    // An interpolated colour is unpacked again, so the half-way grey is 127/255 rather than 0.5.
    const cColor half = EvaluateSingle(fade, 0.5f);
    EXPECT_FLOAT_EQ(half.r, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(half.g, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(half.b, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(half.a, 1.0f);

    // t = -1 lies before the first key, so that key's colour comes back unquantised and 0.3
    // survives exactly.
    const cColorCurve stored = {{{0.3f, 0.6f, 0.9f, 0.5f}, 0}, {white, 1}};
    EXPECT_EQ(EvaluateSingle(stored, -1), (cColor{0.3f, 0.6f, 0.9f, 0.5f})) << "a key's own value is not packed";
    EXPECT_EQ(EvaluateSingle(cColorCurve{}, 0), white) << "an empty colour curve gives the default key colour";

    // Pair colours: lower and upper are each packed, then packed again by the blend.
    const cColorCurve band = {{black, 0}, {white, 0}, {white, 1}, {white, 1}};
    const cColor blended = EvaluatePair(band, 0.5f, 0.5f);
    // lower = 127/255, upper = 1; blend = 127/255 + 0.5 * 128/255 = 191/255 exactly.
    EXPECT_FLOAT_EQ(blended.r, 191.0f / 255.0f);
    EXPECT_FLOAT_EQ(blended.a, 1.0f);
}

TEST(EmitterCurves, CrossedKeyIsTheFirstKeyInTheHalfOpenWindow)
{
    // The window is (t - dt, t]: a key exactly at t - dt is outside it, and one exactly at t is
    // inside.
    struct Case
    {
        const char* why;
        float t;
        float dt;
        size_t expected;
    };
    const cScalarCurve keys = {{0.5f, 1}, {0.6f, 2}};
    // With t = 0.6 and dt = 0.2, both 0.5 and 0.6 lie in (0.4, 0.6] and index 0 is returned. With
    // dt = 0.1 the window (0.5, 0.6] drops the key at 0.5, leaving index 1.
    const std::vector<Case> cases = {
        {"two keys in the window: the first counts", 0.6f, 0.2f, 0},
        {"a key at the window's end is crossed", 0.5f, 0.1f, 0},
        {"a key at the window's start is not", 0.6f, 0.1f, 1},
        {"nothing in the window", 0.4f, 0.1f, kNoKey},
        {"after every key", 1.0f, 0.3f, kNoKey},
        {"an empty window crosses nothing", 0.5f, 0.0f, kNoKey},
    };
    for (const Case& row : cases)
        EXPECT_EQ(FindCrossedKey(keys, row.t, row.dt), row.expected) << row.why;

    EXPECT_EQ(FindCrossedKey(cScalarCurve{}, 1, 1), kNoKey);
    // For a pair curve the window (0.75, 1] holds keys 2 and 3, both at time 1, and the lower
    // one's index is returned.
    const cScalarCurve pairs = {{0.5f, 1}, {0.5f, 2}, {1, 3}, {1, 4}};
    EXPECT_EQ(FindCrossedKey(pairs, 1, 0.25f), 2u) << "the lower key of the crossed pair";
}

TEST(EmitterCurves, UpperBoundPassesKeysOfEqualTime)
{
    // Gives the index of the first key whose time exceeds the value, or the key count. For 1 it
    // skips both keys at 1 and lands on 3; the optional third argument is the index where the
    // search begins.
    const cScalarCurve keys = {{0, 0}, {1, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(UpperBound(keys, -1), 0u);
    EXPECT_EQ(UpperBound(keys, 1), 3u);
    EXPECT_EQ(UpperBound(keys, 5), 4u);
    EXPECT_EQ(UpperBound(keys, 0.5f, 2), 2u) << "the search starts at the given key";
}

TEST(EmitterCurves, EndTimeIsTheLargestKeyTime)
{
    // Empty gives 0. Otherwise the maximum starts from the first key's time, so all-negative times
    // give their largest, -2.
    EXPECT_EQ(GetEndTime(cScalarCurve{}), 0.0f);
    EXPECT_EQ(GetEndTime(cScalarCurve{{3, 0}, {1, 0}, {2, 0}}), 3.0f) << "stored order does not matter";
    EXPECT_EQ(GetEndTime(cScalarCurve{{-2, 0}, {-5, 0}}), -2.0f) << "starts from the first key, not from 0";
    EXPECT_EQ(GetEndTime(cColorCurve{{{}, 0.5f}, {{}, 0.5f}, {{}, 4}, {{}, 4}}), 4.0f);
}

TEST(EmitterCurves, ShapesAreCheckedByKeyCount)
{
    // An empty curve fits no single shape and one key does. Pair shapes refuse one or three keys
    // and accept two.
    EXPECT_FALSE(FitsSingleShape(cScalarCurve{}));
    EXPECT_TRUE(FitsSingleShape(cScalarCurve{{0, 1}}));
    EXPECT_FALSE(FitsPairShape(cScalarCurve{{0, 1}}));
    EXPECT_FALSE(FitsPairShape(cScalarCurve{{0, 1}, {0, 1}, {1, 1}}));
    EXPECT_TRUE(FitsPairShape(cScalarCurve{{0, 1}, {0, 1}}));
}

TEST(AffectorRandomTable, PositionIsSlotPlusSerialModuloOneHundred)
{
    struct Case
    {
        int32_t slot;
        int32_t serial;
        int32_t expected;
    };
    // 3 + 99 = 102 maps to 2, and 0 + 199 to 99.
    const std::vector<Case> cases = {
        {0, 199, 99},
        {3, 99, 2},
        {0, 0, 0},
        {-1, 0, 99},        // negative sums stay inside the table
        {INT32_MAX, 1, 52}, // the sum wraps to INT32_MIN, whose remainder is -48
    };
    for (const Case& row : cases)
        EXPECT_EQ(AffectorRandomTablePosition(row.slot, row.serial), row.expected) << row.slot << " + " << row.serial;
}

TEST(AffectorRandomTable, FillDrawsTheGeneratorInOrderAndRecordsReadTheirEntry)
{
    // Seeding first makes the fill repeatable. The table is filled in index order from the
    // generator, each draw divided by 32767, so every entry lies in 0..1.
    SeedCosmeticRandom(1);
    FillAffectorRandomTable();
    EXPECT_FLOAT_EQ(AffectorRandomTable[0], 41.0f / 32767.0f);
    EXPECT_FLOAT_EQ(AffectorRandomTable[1], 18467.0f / 32767.0f);
    for (float entry : AffectorRandomTable)
    {
        EXPECT_GE(entry, 0.0f);
        EXPECT_LE(entry, 1.0f);
    }
    // A particle's sample for a slot reads the table at slot plus serial: serial 199 with slot 0
    // gives 99, and with slot 1 it wraps 200 to 0.
    cEmitterParticle particle;
    particle.serial = 199;
    EXPECT_EQ(particle.GetRandomSample(0), AffectorRandomTable[99]);
    EXPECT_EQ(particle.GetRandomSample(1), AffectorRandomTable[0]);
}

} // namespace
