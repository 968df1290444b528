#pragma once

#include "engine/core/geometry/GeometryTypes.h"

class cBoundingBox;

// View frustum for culling, taken from a view x projection matrix (clip depth 0..1). A point is inside a plane
// when the plane's equation is not negative there; the planes are not normalised, only their signs are used.
class cFrustum
{
public:
    enum ePlane
    {
        PLANE_LEFT = 0,
        PLANE_RIGHT,
        PLANE_TOP,
        PLANE_BOTTOM,
        PLANE_FAR,
        PLANE_NEAR,
        PLANE_COUNT,
    };

    void SetFromMatrix(const cMatrix& viewProjection);
    // False as soon as the box lies wholly outside one plane. Boxes near a corner outside two planes at once may
    // still report visible: culling only has to be conservative.
    bool IsBoxVisible(const cBoundingBox& box) const;

    cPlane m_planes[PLANE_COUNT];
};
