/*
 * Checks the vector, plane and integer helpers of GeometryMath: arithmetic operators and the cross
 * product, length and normalising with their small-length cutoffs, a vector angle kept free of
 * NaN, a plane through three points, the closest point on a segment, and the power-of-two helpers
 * at both ends of the 32-bit range.
 */
#include "engine/core/geometry/GeometryMath.h"

#include "tests/core/geometry/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(GeometryMath, VectorOperators)
{
    const cVector3 a(1.0f, 2.0f, 3.0f);
    const cVector3 b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a + b, cVector3(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, cVector3(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, cVector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(b / 2.0f, cVector3(2.0f, -2.5f, 3.0f));
    EXPECT_EQ(-a, cVector3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(DotProduct(a, b), 12.0f);
    // Left-handed or not, x cross y is z.
    EXPECT_EQ(CrossProduct({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), cVector3(0.0f, 0.0f, 1.0f));
    // (2 x 6 - 3 x -5, 3 x 4 - 1 x 6, 1 x -5 - 2 x 4) = (27, 6, -13).
    EXPECT_EQ(CrossProduct(a, b), cVector3(27.0f, 6.0f, -13.0f));
}

TEST(GeometryMath, LengthAndNormalize)
{
    EXPECT_EQ(cVector3(3.0f, 4.0f, 12.0f).Length(), 13.0f);
    EXPECT_EQ(Sqrt(2.25f), 1.5f);

    cVector3 v(0.0f, 3.0f, 4.0f);
    v.Normalize();
    ExpectVectorNear(v, {0.0f, 0.6f, 0.8f}, 1e-7f);
}

TEST(GeometryMath, NormalizeLeavesTinyVectorsAlone)
{
    // A length of 0.00001 stays unchanged while 0.00002 is scaled to 1, so vectors are normalised
    // only above a cutoff between them.
    cVector3 atThreshold(0.00001f, 0.0f, 0.0f);
    atThreshold.Normalize();
    EXPECT_EQ(atThreshold, cVector3(0.00001f, 0.0f, 0.0f));

    cVector3 zero;
    zero.Normalize();
    EXPECT_EQ(zero, cVector3());

    cVector3 aboveThreshold(0.00002f, 0.0f, 0.0f);
    aboveThreshold.Normalize();
    EXPECT_NEAR(aboveThreshold.x, 1.0f, 1e-6f);
}

TEST(GeometryMath, PlaneNormalizeThresholdDiffersFromVectors)
{
    // A normal of length exactly 0.00001 is not below the threshold: the plane is normalised.
    cPlane atThreshold(0.00001f, 0.0f, 0.0f, 0.00002f);
    PlaneNormalize(atThreshold);
    // The whole plane, d included, is divided by the normal's length: 0.00002 / 0.00001 gives d 2.
    EXPECT_NEAR(atThreshold.a, 1.0f, 1e-6f);
    EXPECT_NEAR(atThreshold.d, 2.0f, 1e-5f);

    // A normal of length 0.000005 is below the plane cutoff, so the plane comes back unchanged, d
    // too.
    const cPlane tiny(0.000005f, 0.0f, 0.0f, 3.0f);
    cPlane copy = tiny;
    PlaneNormalize(copy);
    EXPECT_EQ(copy, tiny);
}

TEST(GeometryMath, VectorAngle)
{
    EXPECT_NEAR(VectorAngle({1.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}), kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(VectorAngle({1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}), kPi / 4.0f, 1e-6f);
    // acos is steep near -1: a cosine one rounding step above -1 is already 0.0003 off pi.
    EXPECT_NEAR(VectorAngle({1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}), kPi, 1e-3f);
}

TEST(GeometryMath, VectorAngleNeverNaN)
{
    // The cosine of these parallel vectors rounds to just above 1, where acos has no value.
    const cVector3 v(1.5f, 0.7f, 0.3f);
    const cVector3 scaled = v * 3.0f;
    // Stops the test if rounding ever puts this cosine at or below 1, since the case would then no
    // longer reach the guard.
    ASSERT_GT(DotProduct(v, scaled) / (v.Length() * scaled.Length()), 1.0f);
    EXPECT_EQ(VectorAngle(v, scaled), 0.0f);
    // A zero vector has no angle to anything.
    EXPECT_EQ(VectorAngle({}, {1.0f, 0.0f, 0.0f}), 0.0f);
}

TEST(GeometryMath, PlaneFromPoints)
{
    cPlane p;
    PlaneFromPoints(p, {0.0f, 0.0f, 5.0f}, {2.0f, 0.0f, 5.0f}, {0.0f, 3.0f, 5.0f});
    // Edges (2, 0, 0) and (0, 3, 0) from the first point cross to (0, 0, 6), giving the unit
    // normal (0, 0, 1) and d -5; a point at z 6 is then 1 above the plane.
    EXPECT_EQ(p, cPlane(0.0f, 0.0f, 1.0f, -5.0f));
    EXPECT_EQ(p.DotCoord({7.0f, 8.0f, 6.0f}), 1.0f);

    // Collinear points give no normal; the plane stays unnormalised (all zero).
    PlaneFromPoints(p, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(p, cPlane());
}

TEST(GeometryMath, ClosestPointOnSegment)
{
    const cVector3 a(0.0f, 0.0f, 0.0f);
    const cVector3 b(10.0f, 0.0f, 0.0f);
    struct Case
    {
        cVector3 p;
        cVector3 expected;
    };
    // The point is projected onto the line through a and b and held to the segment: (4, 7, -2)
    // drops to x 4, and points before a or past b give that end.
    const Case cases[] = {
        {{-5.0f, 3.0f, 0.0f}, a},
        {{15.0f, -3.0f, 1.0f}, b},
        {{4.0f, 7.0f, -2.0f}, {4.0f, 0.0f, 0.0f}},
        {{10.0f, 1.0f, 0.0f}, b},
    };
    for (const Case& c : cases)
    {
        cVector3 out;
        ExpectVectorNear(ClosestPointOnSegment(out, a, b, c.p), c.expected);
    }
}

TEST(GeometryMath, ClosestPointOnZeroLengthSegmentIsItsPoint)
{
    cVector3 out;
    // With a and b equal there is no direction to project on, and the result is that point, not a
    // NaN.
    ClosestPointOnSegment(out, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, {5.0f, 5.0f, 5.0f});
    EXPECT_EQ(out, cVector3(1.0f, 2.0f, 3.0f));
}

TEST(GeometryMath, NextPowerOfTwo)
{
    struct Case
    {
        uint32_t n;
        uint32_t expected;
    };
    // 0 gives 1, and anything above 0x80000000, the largest power of two in 32 bits, wraps to 0.
    const Case cases[] = {
        {0u, 1u},           {1u, 1u},          {2u, 2u},          {3u, 4u},          {64u, 64u},
        {65u, 128u},        {1000u, 1024u},    {1024u, 1024u},    {1025u, 2048u},    {0x40000001u, 0x80000000u},
        {0x80000000u, 0x80000000u},            {0x80000001u, 0u}, {0xFFFFFFFFu, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(GeometryMath, IsPowerOfTwo)
{
    for (const uint32_t n : {1u, 2u, 4u, 64u, 1024u, 0x80000000u})
        EXPECT_TRUE(IsPowerOfTwo(n)) << n;
    // Zero has no bit set, yet n & (n - 1) is zero for it too.
    for (const uint32_t n : {0u, 3u, 6u, 100u, 1025u, 0x80000001u, 0xFFFFFFFFu})
        EXPECT_FALSE(IsPowerOfTwo(n)) << n;
}

} // namespace
