/*
 * Ray picking against flat polygons. IntersectRayPolygon takes the plane through the first three
 * vertices and asks IntersectRayPlane where the ray meets it. It then passes that hit point to
 * PointInPolygon, which counts how many edges a horizontal ray from the point crosses in the x-y
 * plane. IntersectRayPlane writes t even for hits behind the origin, so t only means something
 * when true comes back.
 */
#include "engine/core/geometry/RayPolygon.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/geometry/cRay.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this value of |normal . direction| the ray counts as parallel, since dividing by it would
// give a huge or unstable t.
constexpr float kParallelEpsilon = 0.0001f;
constexpr float kOnEdgeEpsilon = 0.00001f;

bool Between(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

bool IntersectRayPlane(const cPlane& plane, const cRay& ray, float& t)
{
    const float denominator = DotProduct(plane.Normal(), ray.m_direction);
    if (std::fabs(denominator) < kParallelEpsilon)
        return false;
    // Solves normal . (origin + t * direction) + d = 0 for t. Example: normal (0,0,1), d = -5,
    // origin z 0, direction z 1 gives t = -(0 - 5) / 1 = 5.
    t = -(DotProduct(plane.Normal(), ray.m_origin) + plane.d) / denominator;
    return t > 0.0f;
}

bool IntersectRayPolygon(const cVector3* vertices, int count, const cRay& ray, float& t)
{
    if (count < 3)
        return false;
    cPlane plane;
    // Only the first three vertices set the plane, so the rest are assumed to lie in it.
    PlaneFromPoints(plane, vertices[0], vertices[1], vertices[2]);
    if (!IntersectRayPlane(plane, ray, t))
        return false;
    // Passing false makes a hit exactly on an edge or vertex count as a miss.
    return PointInPolygon(vertices, count, ray.PointAt(t), false);
}

bool PointInPolygon(const cVector3* vertices, int count, const cVector3& point, bool boundary)
{
    int crossings = 0;
    // i runs from 1 to count, so each edge (i - 1, i mod count) is visited once, including the
    // closing edge back to vertex 0. next is the vertex after the edge's end and is used for
    // crossings through a vertex.
    for (int i = 1; i <= count; ++i)
    {
        const cVector3& previous = vertices[i - 1];
        const cVector3& current = vertices[i % count];
        const cVector3& next = vertices[(i + 1) % count];
        if (point == previous)
            return boundary;

        const float yLow = std::min(previous.y, current.y);
        const float yHigh = std::max(previous.y, current.y);
        // An edge wholly above or below the point's height cannot be crossed.
        if (point.y < yLow || point.y > yHigh)
            continue;

        // The point lies strictly inside the edge's y span and not to the right of both its ends.
        // Strictness keeps the divisor below from being zero.
        if (yLow < point.y && point.y < yHigh && point.x <= std::max(previous.x, current.x))
        {
            // For a vertical edge the crossing x is the edge's own x, which the condition above
            // already puts at or right of the point.
            if (previous.x == current.x)
            {
                if (point.x == previous.x)
                    return boundary;
                ++crossings;
                continue;
            }
            // Example: edge (0,0) to (4,4) and point y 1 give xCross = 0 + 4 * 1 / 4 = 1.
            const float xCross =
                previous.x + (current.x - previous.x) * (point.y - previous.y) / (current.y - previous.y);
            if (std::fabs(point.x - xCross) < kOnEdgeEpsilon)
                return boundary;
            if (point.x < xCross)
                ++crossings;
        }
        else if (point.y == current.y && point.x <= current.x)
        {
            // The ray passes through vertex i: once when the polygon goes on to the other side, twice (no change)
            // when it turns back.
            crossings += Between(point.y, previous.y, next.y) ? 1 : 2;
        }
    }
    // An odd number of crossings means inside.
    return crossings % 2 == 1;
}
