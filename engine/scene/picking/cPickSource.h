#pragma once

#include "engine/core/geometry/cBoundingBox.h"

struct cRay;
struct cVector3;

// A drawable that picks by a shape of its own (a text picks by its box) implements this and hands itself to its
// owner's collision model.
class cPickSource
{
public:
    virtual cBoundingBox GetBounds() = 0;
    virtual ~cPickSource() = default;
    // The plain hit test.
    virtual bool IntersectsSegment(const cRay& ray) = 0;
    // The nearest hit and its point.
    virtual bool IntersectRay(const cRay& ray, cVector3& point) = 0;
};
