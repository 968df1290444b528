/*
 * Checks the ray and polygon helpers: IntersectRayPlane, PointInPolygon and IntersectRayPolygon.
 * The plane test reports t in multiples of the ray's direction and counts only hits in front of
 * the origin. The inside test works on x and y alone, ignoring z, and a flag chooses whether
 * points on an edge or vertex count as inside. IntersectRayPolygon combines the two steps, hitting
 * the polygon's plane and then testing the hit point with the boundary counted as outside.
 */
#include "engine/core/geometry/RayPolygon.h"

#include "engine/core/geometry/cRay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 4 by 4 square at z = 0, listed counter-clockwise.
const std::vector<cVector3> kSquare = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};

bool InSquare(const cVector3& p, bool boundary)
{
    return PointInPolygon(kSquare.data(), static_cast<int>(kSquare.size()), p, boundary);
}

TEST(RayPolygon, RayPlane)
{
    // Plane coefficients (a, b, c, d) with a·x + b·y + c·z + d = 0, so this is z = 5.
    const cPlane z5(0.0f, 0.0f, 1.0f, -5.0f);
    float t = 0.0f;
    // t is measured in direction lengths: from z = 0 at 2 per unit, z = 5 is reached at t = 2.5.
    EXPECT_TRUE(IntersectRayPlane(z5, {{1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 2.0f}}, t));
    EXPECT_EQ(t, 2.5f);
    EXPECT_TRUE(IntersectRayPlane(z5, {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}}, t));
    EXPECT_EQ(t, 5.0f);
}

TEST(RayPolygon, RayPlaneParallelIsNoHit)
{
    const cPlane z5(0.0f, 0.0f, 1.0f, -5.0f);
    float t = 42.0f;
    // A direction whose dot product with the normal is 0.00009 counts as parallel, and t is left
    // untouched; 0.0002 is enough for a hit.
    EXPECT_FALSE(IntersectRayPlane(z5, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.00009f}}, t));
    EXPECT_EQ(t, 42.0f);
    EXPECT_TRUE(IntersectRayPlane(z5, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0002f}}, t));
}

TEST(RayPolygon, RayPlaneBehindOrAtTheOriginIsNoHit)
{
    const cPlane z5(0.0f, 0.0f, 1.0f, -5.0f);
    float t = 0.0f;
    EXPECT_FALSE(IntersectRayPlane(z5, {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}}, t));
    // The hit at t = -5 is behind the origin, so the call returns false.
    EXPECT_EQ(t, -5.0f); // written, even though it is behind
    EXPECT_FALSE(IntersectRayPlane(z5, {{0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f}}, t));
    // An origin on the plane gives t = 0, which is also no hit, so a hit needs t > 0.
    EXPECT_EQ(t, 0.0f);
}

TEST(RayPolygon, PointInSquare)
{
    struct Case
    {
        const char* name;
        cVector3 p;
        bool inside;
    };
    const Case cases[] = {
        {"centre", {2.0f, 2.0f, 0.0f}, true},
        {"centre at another z", {2.0f, 2.0f, 9.0f}, true},
        {"right", {5.0f, 2.0f, 0.0f}, false},
        {"left", {-1.0f, 2.0f, 0.0f}, false},
        {"above", {2.0f, 5.0f, 0.0f}, false},
        {"level with the bottom vertices, left of them", {-1.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(InSquare(c.p, false), c.inside) << c.name;
        // Away from the boundary, the flag must make no difference.
        EXPECT_EQ(InSquare(c.p, true), c.inside) << c.name;
    }
}

TEST(RayPolygon, PointOnTheBoundaryGivesTheFlag)
{
    const cVector3 triangle[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    const cVector3 onBoundary[] = {
        {4.0f, 2.0f, 0.0f}, // vertical edge of the square
        {0.0f, 2.0f, 0.0f}, // the other vertical edge
        {4.0f, 4.0f, 0.0f}, // a vertex
    };
    for (const cVector3& p : onBoundary)
    {
        EXPECT_TRUE(InSquare(p, true));
        EXPECT_FALSE(InSquare(p, false));
    }
    const cVector3 onSlantedEdge(1.0f, 3.0f, 0.0f);
    // The point is on the slanted edge x + y = 4, which tests the edge check with an edge that is
    // not axis-aligned.
    EXPECT_TRUE(PointInPolygon(triangle, 3, onSlantedEdge, true));
    EXPECT_FALSE(PointInPolygon(triangle, 3, onSlantedEdge, false));
}

TEST(RayPolygon, RayThroughAVertex)
{
    // The ray towards +x from (1, 2) passes through the vertex (4, 2): the polygon goes on to the other side there,
    // one crossing.
    const cVector3 arrow[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    EXPECT_TRUE(PointInPolygon(arrow, 3, {1.0f, 2.0f, 0.0f}, false));
    // Here it grazes an apex whose neighbours both lie below: two crossings, still outside.
    const cVector3 roof[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    EXPECT_FALSE(PointInPolygon(roof, 3, {1.0f, 2.0f, 0.0f}, false));
}

TEST(RayPolygon, ConcavePolygon)
{
    // A U open at the top: the notch between the arms is outside.
    const cVector3 u[] = {{0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {6.0f, 6.0f, 0.0f}, {4.0f, 6.0f, 0.0f},
                          {4.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {2.0f, 6.0f, 0.0f}, {0.0f, 6.0f, 0.0f}};
    EXPECT_FALSE(PointInPolygon(u, 8, {3.0f, 4.0f, 0.0f}, false));
    EXPECT_TRUE(PointInPolygon(u, 8, {1.0f, 4.0f, 0.0f}, false));
    EXPECT_TRUE(PointInPolygon(u, 8, {5.0f, 4.0f, 0.0f}, false));
    EXPECT_TRUE(PointInPolygon(u, 8, {3.0f, 1.0f, 0.0f}, false));
}

TEST(RayPolygon, RayAgainstPolygon)
{
    // Lifts the square to z = 5, so a ray along +z from z = 0 meets its plane at t = 5.
    std::vector<cVector3> raised = kSquare;
    for (cVector3& v : raised)
        v.z = 5.0f;
    const int count = static_cast<int>(raised.size());
    float t = 0.0f;
    EXPECT_TRUE(IntersectRayPolygon(raised.data(), count, {{2.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, t));
    EXPECT_EQ(t, 5.0f);
    // This ray hits the plane at (5, 2, 5), which is outside the square, so there is no hit.
    EXPECT_FALSE(IntersectRayPolygon(raised.data(), count, {{5.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, t));
    // Starting above the plane, the +z ray would only reach it behind the origin.
    EXPECT_FALSE(IntersectRayPolygon(raised.data(), count, {{2.0f, 2.0f, 6.0f}, {0.0f, 0.0f, 1.0f}}, t));
    // The boundary counts as outside for picking.
    EXPECT_FALSE(IntersectRayPolygon(raised.data(), count, {{4.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, t));
}

TEST(RayPolygon, TooFewVerticesMakeNoPlane)
{
    const cVector3 two[] = {{0.0f, 0.0f, 5.0f}, {4.0f, 0.0f, 5.0f}};
    float t = 0.0f;
    // Fewer than three vertices, including a null array with count 0, give false instead of a
    // plane.
    EXPECT_FALSE(IntersectRayPolygon(two, 2, {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, t));
    EXPECT_FALSE(IntersectRayPolygon(nullptr, 0, {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, t));
    EXPECT_FALSE(PointInPolygon(nullptr, 0, {0.0f, 0.0f, 0.0f}, true));
}

} // namespace
