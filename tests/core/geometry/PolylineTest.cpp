/*
 * Checks cPolyline, which stores one record per point. Each record holds a position and the
 * cumulative distances m_start and m_end of the segment that ends at that point; the first record
 * is 0, 0. A looped line keeps a closing copy of its first point as the last record.
 * GetPointAtDistance takes the distance by reference: open lines clamp to the last point and leave
 * it alone, while loops wrap it by the total length and write the wrapped value back.
 */
#include "engine/core/geometry/cPolyline.h"

#include "tests/core/geometry/GeometryExpect.h"

#include <gtest/gtest.h>

namespace {

// Passes a local copy, since the call may rewrite the distance. Seeding out with 99s shows whether
// the call actually writes the result.
cVector3 PointAt(const cPolyline& line, float distance)
{
    cVector3 out(99.0f, 99.0f, 99.0f);
    return line.GetPointAtDistance(out, distance);
}

void ExpectRecord(const cPolyline& line, size_t index, const cVector3& p, float start, float end)
{
    // ASSERT returns from this helper before GetPoint can be reached with an index past the end.
    ASSERT_LT(index, line.GetPointCount());
    const cPolyline::sPoint& record = line.GetPoint(index);
    EXPECT_EQ(record.m_position, p) << index;
    EXPECT_FLOAT_EQ(record.m_start, start) << index;
    EXPECT_FLOAT_EQ(record.m_end, end) << index;
}

// |AB| = 5 (a 3-4-5 triangle), |BC| = 10, and |CA| = √125 ≈ 11.18.
const cVector3 kA(0.0f, 0.0f, 0.0f);
const cVector3 kB(3.0f, 4.0f, 0.0f);
const cVector3 kC(3.0f, 4.0f, 10.0f);

TEST(Polyline, OpenRecords)
{
    cPolyline line;
    EXPECT_FALSE(line.IsLooped());
    line.AddPoint(kA);
    line.AddPoint(kB);
    line.AddPoint(kC);
    ASSERT_EQ(line.GetPointCount(), 3u);
    ExpectRecord(line, 0, kA, 0.0f, 0.0f);
    ExpectRecord(line, 1, kB, 0.0f, 5.0f);
    ExpectRecord(line, 2, kC, 5.0f, 15.0f);
    EXPECT_EQ(line.GetLength(), 15.0f);
}

TEST(Polyline, OpenWalk)
{
    cPolyline line;
    line.AddPoint(kA);
    line.AddPoint(kB);
    line.AddPoint(kC);
    struct Case
    {
        float distance;
        cVector3 expected;
    };
    const Case cases[] = {
        {0.0f, kA},
        {2.5f, {1.5f, 2.0f, 0.0f}},
        {5.0f, kB},
        {10.0f, {3.0f, 4.0f, 5.0f}},
        {15.0f, kC},
        {20.0f, kC}, // beyond the end: the last point
        {-1.0f, kC}, // no record holds a negative distance either
    };
    for (const Case& c : cases)
    {
        float distance = c.distance;
        cVector3 out;
        ExpectVectorNear(line.GetPointAtDistance(out, distance), c.expected);
        EXPECT_EQ(distance, c.distance); // an open line never rewrites the distance
    }
}

// A loop is built with true; adding its first point already creates the closing copy.
TEST(Polyline, LoopOfTwoPoints)
{
    cPolyline loop(true);
    loop.AddPoint(kA);
    ASSERT_EQ(loop.GetPointCount(), 2u); // the point and its closing copy
    ExpectRecord(loop, 0, kA, 0.0f, 0.0f);
    ExpectRecord(loop, 1, kA, 0.0f, 0.0f);

    loop.AddPoint(kB);
    ASSERT_EQ(loop.GetPointCount(), 3u);
    ExpectRecord(loop, 0, kA, 0.0f, 0.0f);
    ExpectRecord(loop, 1, kB, 0.0f, 5.0f);
    // Adding B moves the closing copy of A to the end, so the loop is A → B → A with length 10.
    ExpectRecord(loop, 2, kA, 5.0f, 10.0f);

    float distance = 15.0f; // 3 |AB|
    cVector3 out;
    ExpectVectorNear(loop.GetPointAtDistance(out, distance), kB);
    EXPECT_EQ(distance, 5.0f); // wrapped and written back
    ExpectVectorNear(PointAt(loop, 7.5f), {1.5f, 2.0f, 0.0f}); // halfway back along B -> A
}

TEST(Polyline, LoopOfThreePointsClosesThroughTheFirst)
{
    cPolyline loop(true);
    loop.AddPoint(kA);
    loop.AddPoint(kB);
    loop.AddPoint(kC);
    ASSERT_EQ(loop.GetPointCount(), 4u);
    const float ca = (kA - kC).Length();
    ExpectRecord(loop, 0, kA, 0.0f, 0.0f);
    ExpectRecord(loop, 1, kB, 0.0f, 5.0f);
    ExpectRecord(loop, 2, kC, 5.0f, 15.0f);
    // The closing record covers C back to A, so the loop length is 15 + |CA|.
    ExpectRecord(loop, 3, kA, 15.0f, 15.0f + ca);

    float distance = 15.0f + ca + 10.0f;
    cVector3 out;
    // The distance wraps to 10, which is 5 into BC.
    ExpectVectorNear(loop.GetPointAtDistance(out, distance), {3.0f, 4.0f, 5.0f});
    EXPECT_FLOAT_EQ(distance, 10.0f);
}

TEST(Polyline, LoopOfOnePointHasNoLengthToWrap)
{
    cPolyline loop(true);
    // A single-point loop has zero length, so there is nothing to wrap by; the distance stays 7
    // and the result is the point.
    loop.AddPoint(kB);
    float distance = 7.0f;
    cVector3 out;
    EXPECT_EQ(loop.GetPointAtDistance(out, distance), kB);
    EXPECT_EQ(distance, 7.0f);
}

// Without any records the result is the origin, written over out's 99s.
TEST(Polyline, EmptyGivesOrigin)
{
    const cPolyline line;
    EXPECT_EQ(PointAt(line, 3.0f), cVector3());
    EXPECT_EQ(line.GetLength(), 0.0f);
}

TEST(Polyline, ClearEmptiesAndStartsAgain)
{
    cPolyline line;
    line.AddPoint(kA);
    line.AddPoint(kB);
    // After Clear, the next point starts again as a first record at 0, 0.
    line.Clear();
    EXPECT_EQ(line.GetPointCount(), 0u);
    line.AddPoint(kC);
    ExpectRecord(line, 0, kC, 0.0f, 0.0f);
}

TEST(Polyline, VeryShortSegmentGivesItsEndPoint)
{
    cPolyline line;
    line.AddPoint(kA);
    line.AddPoint({0.00005f, 0.0f, 0.0f});
    line.AddPoint({10.0f, 0.0f, 0.0f});
    // 0.00002 falls inside the tiny first segment, yet the result is exactly its end point rather
    // than an interpolated one; longer segments still interpolate.
    EXPECT_EQ(PointAt(line, 0.00002f), cVector3(0.00005f, 0.0f, 0.0f));
    ExpectVectorNear(PointAt(line, 5.0f), {5.0f, 0.0f, 0.0f});
}

} // namespace
