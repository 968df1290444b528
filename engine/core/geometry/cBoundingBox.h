#pragma once

#include "engine/core/geometry/GeometryTypes.h"

struct cRay;

// Axis-aligned box. The empty box has its minimums at the largest float and its maximums at the lowest, so that
// adding any point makes it exactly that point; every constructed box starts empty.
class cBoundingBox
{
public:
    static constexpr float kFloatMax = 3.4028235e38f;

    constexpr cBoundingBox() = default;

    void Reset();
    bool IsEmpty() const;
    // Per axis, the smaller coordinate of a and b becomes the minimum, the larger one the maximum.
    void SetFromPoints(const cVector3& a, const cVector3& b);
    void AddPoint(const cVector3& p);
    // 0 (min, min, min), 1 (min x, min y, max z), 2 (max x, min y, min z), 3 (min x, max y, min z),
    // 4 (max x, max y, min z), 5 (max x, min y, max z), 6 (min x, max y, max z), any other index the max corner.
    cVector3 GetCorner(int index) const;
    // Replaces the box by the box of its eight transformed corners. An empty box stays empty.
    void Transform(const cMatrix& m);

    // The segment origin .. origin + direction against the box (separating axes). Touching counts as meeting.
    // The face tests compare against the segment's full length instead of half of it, so boxes up to half a segment
    // beyond either end also count; the picking of every object kind relies on this reach.
    bool IntersectsSegment(const cRay& ray) const;
    // Slab test. The distance (in units of the direction) is the entry when it is not negative, else the exit: a
    // ray starting inside gets the positive exit, a box wholly behind the origin a negative distance that callers
    // test.
    bool IntersectRay(const cRay& ray, float& distance) const;
    // The point nearest to p on the outline of the box's bottom face (z = min z).
    cVector3& ClosestEdgePoint(cVector3& out, const cVector3& p) const;

    cVector3 m_min{kFloatMax, kFloatMax, kFloatMax};
    cVector3 m_max{-kFloatMax, -kFloatMax, -kFloatMax};
};

// True when the boxes overlap in x and y, edges included; z is not looked at.
bool BoxesOverlapXY(const cBoundingBox& a, const cBoundingBox& b);
