#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"

#include <gtest/gtest.h>

// Tolerant comparisons for the geometry tests (float results differ from exact values by rounding only), and
// their boxes.

// The box spanned by two corners, in any order.
inline cBoundingBox MakeBox(const cVector3& a, const cVector3& b)
{
    cBoundingBox box;
    box.SetFromPoints(a, b);
    return box;
}

inline void ExpectVectorNear(const cVector3& actual, const cVector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectMatrixNear(const cMatrix& actual, const cMatrix& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(actual.m[row][col], expected.m[row][col], tolerance) << "element " << row + 1 << col + 1;
}

inline void ExpectQuaternionNear(const cQuaternion& actual, const cQuaternion& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}
