/*
 * Wraps one fixed bounding box as a pick source; the bounds and the segment and ray tests are all
 * answered by that stored box.
 */
#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/picking/cPickSource.h"

// A flat box as a button's collision shape.
class cBoxPick : public cPickSource
{
public:
    explicit cBoxPick(const cBoundingBox& box) : m_box(box) {}
    cBoundingBox GetBounds() override { return m_box; }
    bool IntersectsSegment(const cRay& ray) override { return m_box.IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3& point) override
    {
        float distance = 0.0f;
        // The reported hit point is the ray's origin, not where the ray meets the box; the
        // distance the box computes is dropped.
        point = ray.m_origin;
        return m_box.IntersectRay(ray, distance);
    }

private:
    cBoundingBox m_box;
};
