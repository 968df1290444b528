#pragma once

#include "engine/core/geometry/GeometryTypes.h"

// What the particles need of the camera: its axes for facing squares, and a reference point for sorting them.
struct cEmitterCamera
{
    cVector3 right{1.0f, 0.0f, 0.0f};
    cVector3 up{0.0f, 1.0f, 0.0f};
    cVector3 forward{0.0f, 0.0f, 1.0f};
    // Zero for an affine view matrix; depths are relative, so only their order matters.
    cVector3 reference;
    // Corner offsets of a unit square facing the camera: c0 = -right - up, c1 = up - right, c2 = right + up,
    // c3 = right - up.
    cVector3 corners[4];

    cEmitterCamera() { ComputeCorners(); }
    // The axes are the first three columns of the view matrix.
    explicit cEmitterCamera(const cMatrix& view)
        : right{view.m[0][0], view.m[1][0], view.m[2][0]}
        , up{view.m[0][1], view.m[1][1], view.m[2][1]}
        , forward{view.m[0][2], view.m[1][2], view.m[2][2]}
        , reference{view.m[0][3], view.m[1][3], view.m[2][3]}
    {
        ComputeCorners();
    }

private:
    void ComputeCorners()
    {
        corners[0] = -right - up;
        corners[1] = up - right;
        corners[2] = right + up;
        corners[3] = right - up;
    }
};
