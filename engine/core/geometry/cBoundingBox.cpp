/*
 * Axis-aligned box operations: growing a box from points, reading its corners, moving it through a
 * matrix, and two ray tests for picking. IntersectRay runs a slab test axis by axis through
 * SpanInSlab and narrows one entry/exit interval. IntersectsSegment is a separating-axis test of
 * the segment against the box. Transform needs IsEmpty and GetCorner, and ClosestEdgePoint
 * measures against the four edges of the bottom face.
 */
#include "engine/core/geometry/cBoundingBox.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cRay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where a ray enters and leaves the slab between two parallel faces, in units of its direction.
struct SlabSpan
{
    // Distance at which the ray crosses into the slab; never greater than leave.
    float enter;
    float leave;
    // False only for a ray parallel to the faces that lies outside the slab.
    bool crosses;
};

SlabSpan SpanInSlab(float origin, float direction, float min, float max)
{
    // A ray parallel to the faces stays in the slab for ever or never enters it. Dividing by the zero component
    // would give 0 / 0 = NaN for an origin exactly on a face (an orthographic pick ray at a box's edge).
    if (direction == 0.0f)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {-inf, inf, origin >= min && origin <= max};
    }
    // Example: origin 0, direction 2, slab 1..5 gives toMin 0.5 and toMax 2.5. A negative
    // direction swaps them below, so enter is always the smaller value.
    const float toMin = (min - origin) / direction;
    const float toMax = (max - origin) / direction;
    if (direction > 0.0f)
        return {toMin, toMax, true};
    return {toMax, toMin, true};
}

float SquaredDistance(const cVector3& a, const cVector3& b)
{
    const cVector3 d = a - b;
    return DotProduct(d, d);
}

} // namespace

void cBoundingBox::Reset()
{
    *this = cBoundingBox();
}

bool cBoundingBox::IsEmpty() const
{
    // A default box has every minimum above its maximum, so it counts as empty. A box holding one
    // point has min == max and does not.
    return m_min.x > m_max.x || m_min.y > m_max.y || m_min.z > m_max.z;
}

void cBoundingBox::SetFromPoints(const cVector3& a, const cVector3& b)
{
    m_min = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    m_max = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

void cBoundingBox::AddPoint(const cVector3& p)
{
    // Starting from the empty sentinels, the first point sets both min and max to that point.
    m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
    m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
}

cVector3 cBoundingBox::GetCorner(int index) const
{
    switch (index)
    {
    case 0: return m_min;
    case 1: return {m_min.x, m_min.y, m_max.z};
    case 2: return {m_max.x, m_min.y, m_min.z};
    case 3: return {m_min.x, m_max.y, m_min.z};
    case 4: return {m_max.x, m_max.y, m_min.z};
    case 5: return {m_max.x, m_min.y, m_max.z};
    case 6: return {m_min.x, m_max.y, m_max.z};
    default: return m_max;
    }
}

void cBoundingBox::Transform(const cMatrix& m)
{
    // The corners of an empty box are +-infinity-like sentinels; transforming them would make a box covering
    // everything.
    if (IsEmpty())
        return;
    // result starts empty, so its first AddPoint makes it exactly the first transformed corner.
    cBoundingBox result;
    for (int i = 0; i < 8; ++i)
    {
        cVector3 corner;
        result.AddPoint(TransformCoord(corner, GetCorner(i), m));
    }
    *this = result;
}

bool cBoundingBox::IntersectsSegment(const cRay& ray) const
{
    // Half extents and centre of the box. t is the box centre relative to the segment's midpoint.
    const cVector3 e = (m_max - m_min) * 0.5f;
    const cVector3 centre = (m_max + m_min) * 0.5f;
    const cVector3 t = centre - (ray.m_origin + ray.m_direction * 0.5f);
    cVector3 u = ray.m_direction;
    u.Normalize();
    const float length = ray.m_direction.Length();

    if (std::fabs(t.x) > e.x + length * std::fabs(u.x) || std::fabs(t.y) > e.y + length * std::fabs(u.y) ||
        std::fabs(t.z) > e.z + length * std::fabs(u.z))
        return false;
    // Axes formed by crossing the segment direction with x, y and z in turn. These reject segments
    // that pass diagonally beside an edge, which the three face tests miss.
    if (std::fabs(t.y * u.z - t.z * u.y) > e.y * std::fabs(u.z) + e.z * std::fabs(u.y))
        return false;
    if (std::fabs(t.z * u.x - t.x * u.z) > e.x * std::fabs(u.z) + e.z * std::fabs(u.x))
        return false;
    if (std::fabs(t.x * u.y - t.y * u.x) > e.x * std::fabs(u.y) + e.y * std::fabs(u.x))
        return false;
    return true;
}

bool cBoundingBox::IntersectRay(const cRay& ray, float& distance) const
{
    const SlabSpan x = SpanInSlab(ray.m_origin.x, ray.m_direction.x, m_min.x, m_max.x);
    const SlabSpan y = SpanInSlab(ray.m_origin.y, ray.m_direction.y, m_min.y, m_max.y);
    // The x and y spans must overlap before they are narrowed into one interval.
    if (!x.crosses || !y.crosses || y.leave < x.enter || x.leave < y.enter)
        return false;
    float enter = std::max(x.enter, y.enter);
    float leave = std::min(x.leave, y.leave);

    const SlabSpan z = SpanInSlab(ray.m_origin.z, ray.m_direction.z, m_min.z, m_max.z);
    // z narrows the interval further; no overlap means no hit.
    if (!z.crosses || z.leave < enter || z.enter > leave)
        return false;
    enter = std::max(enter, z.enter);
    leave = std::min(leave, z.leave);

    // Example: enter -1 and leave 3 (the origin is inside) give a distance of 3.
    distance = enter >= 0.0f ? enter : leave;
    return true;
}

cVector3& cBoundingBox::ClosestEdgePoint(cVector3& out, const cVector3& p) const
{
    // Corners of the face at z = min z. All four edges below lie in that face.
    const cVector3 lowLeft(m_min.x, m_min.y, m_min.z);
    const cVector3 highLeft(m_min.x, m_max.y, m_min.z);
    const cVector3 lowRight(m_max.x, m_min.y, m_min.z);
    const cVector3 highRight(m_max.x, m_max.y, m_min.z);
    const cVector3 edges[4][2] = {
        {lowLeft, highLeft},   // x = min x
        {lowLeft, lowRight},   // y = min y
        {highLeft, highRight}, // y = max y
        {lowRight, highRight}, // x = max x
    };

    // best is read only after the first edge has set it.
    float best = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        cVector3 candidate;
        ClosestPointOnSegment(candidate, edges[i][0], edges[i][1], p);
        const float d = SquaredDistance(candidate, p);
        if (i == 0 || d < best) // ties keep the earlier edge
        {
            best = d;
            out = candidate;
        }
    }
    return out;
}

bool BoxesOverlapXY(const cBoundingBox& a, const cBoundingBox& b)
{
    return a.m_max.x >= b.m_min.x && a.m_min.x <= b.m_max.x && a.m_max.y >= b.m_min.y && a.m_min.y <= b.m_max.y;
}
