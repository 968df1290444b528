/*
 * Tests cBoundingBox, an axis-aligned box held as m_min and m_max corners: an empty state that any
 * first point replaces, sorting in SetFromPoints, corner indexing, transforming by a matrix, ray
 * and segment intersection, the nearest point on its bottom edges and the free BoxesOverlapXY.
 * kUnitBox, from 0 to 1 on each axis, is the target of the ray and segment tables, whose rows
 * carry names so a failure shows which case broke.
 */
#include "engine/core/geometry/cBoundingBox.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cRay.h"
#include "tests/core/geometry/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const cBoundingBox kUnitBox = MakeBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});

TEST(BoundingBox, ConstructedBoxIsEmpty)
{
    const cBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    // Empty means min at the largest finite float and max at its negative, so the first AddPoint
    // lowers every min and raises every max to that point.
    EXPECT_EQ(box.m_min, cVector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    EXPECT_EQ(box.m_max, cVector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f));
}

TEST(BoundingBox, FirstPointMakesTheBoxThatPoint)
{
    cBoundingBox box;
    box.AddPoint({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(box.m_min, cVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.m_max, cVector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(box.IsEmpty());

    box.AddPoint({-1.0f, 5.0f, 3.0f});
    EXPECT_EQ(box.m_min, cVector3(-1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.m_max, cVector3(1.0f, 5.0f, 3.0f));

    box.Reset();
    EXPECT_TRUE(box.IsEmpty());
}

TEST(BoundingBox, SetFromPointsSortsEachAxis)
{
    const cBoundingBox box = MakeBox({4.0f, -1.0f, 2.0f}, {-3.0f, 6.0f, 2.0f});
    EXPECT_EQ(box.m_min, cVector3(-3.0f, -1.0f, 2.0f));
    EXPECT_EQ(box.m_max, cVector3(4.0f, 6.0f, 2.0f));
}

TEST(BoundingBox, Corners)
{
    const cBoundingBox box = MakeBox({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f});
    // Indexes 0 to 7 give the eight corners in this order; 8, 9 and -1 all give m_max.
    const cVector3 expected[] = {
        {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 6.0f}, {4.0f, 2.0f, 3.0f}, {1.0f, 5.0f, 3.0f}, {4.0f, 5.0f, 3.0f},
        {4.0f, 2.0f, 6.0f}, {1.0f, 5.0f, 6.0f}, {4.0f, 5.0f, 6.0f}, {4.0f, 5.0f, 6.0f}, {4.0f, 5.0f, 6.0f},
    };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box.GetCorner(i), expected[i]) << i;
    EXPECT_EQ(box.GetCorner(-1), box.m_max);
}

TEST(BoundingBox, TransformTakesTheBoxOfTheCorners)
{
    cBoundingBox box = MakeBox({0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f});
    cMatrix m = MakeRotationZMatrix(std::numbers::pi_v<float> / 2.0f); // x goes to y, y to -x
    m.SetTranslation({10.0f, 0.0f, 0.0f});
    box.Transform(m);
    // A corner (x, y, z) lands at (10 - y, x, z): y in 0..1 gives x in 9..10, and x in 0..2 gives
    // y in 0..2.
    ExpectVectorNear(box.m_min, {9.0f, 0.0f, 0.0f});
    ExpectVectorNear(box.m_max, {10.0f, 2.0f, 1.0f});
}

TEST(BoundingBox, TransformKeepsAnEmptyBoxEmpty)
{
    cBoundingBox box;
    // An empty box must keep its sentinel corners through a translation instead of having them
    // moved.
    box.Transform(MakeTranslationMatrix({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.m_min.x, 3.4028235e38f);
    EXPECT_EQ(box.m_max.x, -3.4028235e38f);
}

// A ray as origin and direction; distance is the expected hit parameter, read only when hit is
// true. The segment test reuses it with the direction as the segment's span.
struct RayCase
{
    const char* name;
    cRay ray;
    bool hit;
    float distance;
};

TEST(BoundingBox, IntersectRay)
{
    // Distances count multiples of the direction, so doubling it halves the distance. From outside
    // the result is the entry, from inside the exit, and a box wholly behind still hits with the
    // far face's negative parameter, here -4 from x 5 back to x 1.
    const RayCase cases[] = {
        {"front face", {{-5.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}}, true, 5.0f},
        {"distance in direction units", {{-5.0f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f}}, true, 2.5f},
        {"from the far side", {{5.0f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}}, true, 4.0f},
        {"inside gives the exit", {{0.5f, 0.5f, 0.25f}, {0.0f, 0.0f, 1.0f}}, true, 0.75f},
        {"behind the origin", {{5.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}}, true, -4.0f},
        {"passes beside", {{-5.0f, 2.0f, 0.5f}, {1.0f, 0.0f, 0.0f}}, false, 0.0f},
        {"passes above", {{-5.0f, 0.5f, 1.5f}, {1.0f, 0.0f, 0.0f}}, false, 0.0f},
        {"diagonal", {{-1.0f, -1.0f, 0.5f}, {1.0f, 1.0f, 0.0f}}, true, 1.0f},
        {"diagonal miss", {{-1.0f, 0.5f, 0.5f}, {1.0f, -1.0f, 0.0f}}, false, 0.0f},
        {"parallel outside", {{2.0f, 0.5f, -10.0f}, {0.0f, 0.0f, 1.0f}}, false, 0.0f},
        {"parallel inside", {{0.5f, 0.5f, -10.0f}, {0.0f, 0.0f, 1.0f}}, true, 10.0f},
        // An orthographic pick ray through the box's edges: no NaN from 0 / 0.
        {"parallel on the min faces", {{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}}, true, 10.0f},
        {"parallel on the max faces", {{1.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}}, true, 10.0f},
    };
    for (const RayCase& c : cases)
    {
        // Preset to a value no case expects, so a hit that leaves distance unwritten fails the
        // check.
        float distance = 123.0f;
        EXPECT_EQ(kUnitBox.IntersectRay(c.ray, distance), c.hit) << c.name;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(distance, c.distance) << c.name;
        }
    }
}

TEST(BoundingBox, IntersectsSegment)
{
    // The segment runs from origin to origin plus direction; as the case comments show, touching
    // counts, a zero-length segment is a point, and the face tests allow slack of half a length
    // beyond either end.
    const RayCase cases[] = {
        {"through", {{-1.0f, 0.5f, 0.5f}, {3.0f, 0.0f, 0.0f}}, true, 0.0f},
        {"ends on the face", {{-1.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}}, true, 0.0f},
        // Equality in a test is touching, which meets.
        {"runs along the top face", {{-1.0f, 0.5f, 1.0f}, {3.0f, 0.0f, 0.0f}}, true, 0.0f},
        {"runs just above the top face", {{-1.0f, 0.5f, 1.001f}, {3.0f, 0.0f, 0.0f}}, false, 0.0f},
        {"inside", {{0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}}, true, 0.0f},
        {"a point inside", {{0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}}, true, 0.0f},
        {"a point outside", {{1.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}}, false, 0.0f},
        {"beside", {{-1.0f, 3.0f, 0.5f}, {3.0f, 0.0f, 0.0f}}, false, 0.0f},
        // Only the cross-axis tests see that this diagonal passes the corner (1, 1) at a distance of 0.35.
        {"past the corner", {{2.5f, 0.0f, 0.5f}, {-2.5f, 2.5f, 0.0f}}, false, 0.0f},
        {"diagonal through", {{1.8f, 0.0f, 0.5f}, {-1.8f, 1.8f, 0.0f}}, true, 0.0f},
        // The face tests use the full length: a box up to half a segment beyond either end still counts.
        {"half a length short of the box", {{-3.0f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f}}, true, 0.0f},
        {"more than half a length short", {{-3.5f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f}}, false, 0.0f},
        {"half a length past the box", {{2.0f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f}}, true, 0.0f},
        {"more than half a length past", {{2.5f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f}}, false, 0.0f},
    };
    for (const RayCase& c : cases)
        EXPECT_EQ(kUnitBox.IntersectsSegment(c.ray), c.hit) << c.name;
}

TEST(BoundingBox, EmptyBoxMeetsNothing)
{
    const cBoundingBox empty;
    float distance = 0.0f;
    // With min above max, an empty box rejects every segment and ray, even one starting at the
    // origin.
    EXPECT_FALSE(empty.IntersectsSegment({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}));
    EXPECT_FALSE(empty.IntersectRay({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}, distance));
}

TEST(BoundingBox, ClosestEdgePoint)
{
    // Every expected point has z at the box's min z, 1 here: results lie on the four edges of the
    // bottom face, whatever the point's height.
    const cBoundingBox box = MakeBox({0.0f, 0.0f, 1.0f}, {4.0f, 2.0f, 3.0f});
    struct Case
    {
        cVector3 p;
        cVector3 expected;
    };
    const Case cases[] = {
        {{2.0f, -5.0f, 7.0f}, {2.0f, 0.0f, 1.0f}}, // below the bottom edge, high above the box
        {{2.0f, 9.0f, 1.0f}, {2.0f, 2.0f, 1.0f}},
        {{-3.0f, 1.5f, 1.0f}, {0.0f, 1.5f, 1.0f}},
        {{6.0f, 0.5f, 1.0f}, {4.0f, 0.5f, 1.0f}},
        {{10.0f, 10.0f, 1.0f}, {4.0f, 2.0f, 1.0f}},
        {{3.5f, 1.2f, 2.0f}, {4.0f, 1.2f, 1.0f}}, // inside: the nearest side wins
        {{1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}}, // equally near x = min x and y = min y: the earlier edge
    };
    for (const Case& c : cases)
    {
        cVector3 out;
        EXPECT_EQ(box.ClosestEdgePoint(out, c.p), c.expected);
    }
}

TEST(BoundingBox, ClosestEdgePointOfAFlatBoxHasNoNaN)
{
    // The first edge (x = min x) has length 0 here.
    const cBoundingBox line = MakeBox({0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f});
    cVector3 out;
    // A point above the flat box goes straight down onto the edge from x 0 to 2 at y 1, giving x
    // 1.
    EXPECT_EQ(line.ClosestEdgePoint(out, {1.0f, 5.0f, 0.0f}), cVector3(1.0f, 1.0f, 0.0f));
}

TEST(BoundingBox, BoxesOverlapXY)
{
    const cBoundingBox a = MakeBox({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 1.0f});
    struct Case
    {
        cBoundingBox b;
        bool overlap;
    };
    const Case cases[] = {
        {MakeBox({1.0f, 1.0f, 0.0f}, {3.0f, 3.0f, 1.0f}), true},
        {MakeBox({2.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 1.0f}), true}, // touching edges overlap
        {MakeBox({2.1f, 0.0f, 0.0f}, {3.0f, 1.0f, 1.0f}), false},
        {MakeBox({0.0f, -3.0f, 0.0f}, {1.0f, -0.1f, 1.0f}), false},
        {MakeBox({0.5f, 0.5f, 50.0f}, {1.0f, 1.0f, 60.0f}), true}, // z is not looked at
        {MakeBox({-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 1.0f}), true},
    };
    for (const Case& c : cases)
    {
        // Both argument orders are checked, so the result must not depend on which box comes
        // first.
        EXPECT_EQ(BoxesOverlapXY(a, c.b), c.overlap);
        EXPECT_EQ(BoxesOverlapXY(c.b, a), c.overlap);
    }
}

} // namespace
