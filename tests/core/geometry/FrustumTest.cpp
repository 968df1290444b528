/*
 * Checks cFrustum, six planes taken from a combined view-projection matrix: the column formula
 * SetFromMatrix uses for each plane, which side of each plane counts as outside, and IsBoxVisible
 * for an orthographic screen camera and a 90 degree perspective cone. ScreenFrustum builds the
 * orthographic camera two tests share.
 */
#include "engine/core/geometry/cFrustum.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "tests/core/geometry/GeometryExpect.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The game's default camera: orthographic over 0..1024 x 0..768, near 1, far 2000, placed at z -1800.
cFrustum ScreenFrustum()
{
    // Inverting the camera's placement at z -1800 gives a view matrix that shifts the world by
    // +1800.
    cMatrix view = MakeTranslationMatrix({0.0f, 0.0f, -1800.0f});
    view.MatrixInvertInPlace();
    cMatrix projection;
    MakeOrthoOffCenterMatrix(projection, 0.0f, 1024.0f, 0.0f, 768.0f, 1.0f, 2000.0f);
    cFrustum frustum;
    frustum.SetFromMatrix(view * projection);
    return frustum;
}

TEST(Frustum, PlanesCombineMatrixColumns)
{
    cMatrix m;
    float value = 1.0f;
    // Fills elements 1 to 16 row by row, so the expected planes show which columns each one uses.
    for (auto& row : m.m)
        for (float& element : row)
            element = value++;
    // Left is column 4 plus column 1, right 4 minus 1, top 4 minus 2, bottom 4 plus 2, far 4 minus
    // 3, and near column 3 alone.
    cFrustum frustum;
    frustum.SetFromMatrix(m);
    // Columns read down the rows: 1 = (1, 5, 9, 13), 2 = (2, 6, 10, 14), 3 = (3, 7, 11, 15), 4 = (4, 8, 12, 16).
    EXPECT_EQ(frustum.m_planes[cFrustum::PLANE_LEFT], cPlane(5.0f, 13.0f, 21.0f, 29.0f));
    EXPECT_EQ(frustum.m_planes[cFrustum::PLANE_RIGHT], cPlane(3.0f, 3.0f, 3.0f, 3.0f));
    EXPECT_EQ(frustum.m_planes[cFrustum::PLANE_TOP], cPlane(2.0f, 2.0f, 2.0f, 2.0f));
    EXPECT_EQ(frustum.m_planes[cFrustum::PLANE_BOTTOM], cPlane(6.0f, 14.0f, 22.0f, 30.0f));
    EXPECT_EQ(frustum.m_planes[cFrustum::PLANE_FAR], cPlane(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(frustum.m_planes[cFrustum::PLANE_NEAR], cPlane(3.0f, 7.0f, 11.0f, 15.0f));
}

TEST(Frustum, EachPlaneRejectsItsOwnSide)
{
    const cFrustum frustum = ScreenFrustum();
    struct Case
    {
        const char* name;
        cVector3 point;
        int outsidePlane; // -1: inside every plane
    };
    // Depths are world z: the +1800 shift puts the near plane at z -1799 and the far plane at z
    // 200, so 210 is beyond far and -1805 before near.
    const Case cases[] = {
        {"centre", {512.0f, 384.0f, 0.0f}, -1},
        {"left", {-10.0f, 384.0f, 0.0f}, cFrustum::PLANE_LEFT},
        {"right", {1034.0f, 384.0f, 0.0f}, cFrustum::PLANE_RIGHT},
        {"top", {512.0f, 778.0f, 0.0f}, cFrustum::PLANE_TOP},
        {"bottom", {512.0f, -10.0f, 0.0f}, cFrustum::PLANE_BOTTOM},
        {"beyond far", {512.0f, 384.0f, 210.0f}, cFrustum::PLANE_FAR},
        {"before near", {512.0f, 384.0f, -1805.0f}, cFrustum::PLANE_NEAR},
    };
    // Outside means a negative DotCoord; each case must be outside exactly its named plane and
    // inside the other five.
    for (const Case& c : cases)
        for (int plane = 0; plane < cFrustum::PLANE_COUNT; ++plane)
            EXPECT_EQ(frustum.m_planes[plane].DotCoord(c.point) < 0.0f, plane == c.outsidePlane)
                << c.name << " plane " << plane;
}

TEST(Frustum, CullsBoxesOutsideTheScreen)
{
    const cFrustum frustum = ScreenFrustum();
    struct Case
    {
        const char* name;
        cBoundingBox box;
        bool visible;
    };
    // A box only touching the right edge at x 1024 is kept; below ends at y -1, just off screen,
    // and the box behind the camera lies before the near plane at z -1799.
    const Case cases[] = {
        {"on screen", MakeBox({100.0f, 100.0f, 0.0f}, {200.0f, 200.0f, 10.0f}), true},
        {"straddles the left edge", MakeBox({-50.0f, 100.0f, 0.0f}, {50.0f, 200.0f, 10.0f}), true},
        {"touches the right edge", MakeBox({1024.0f, 100.0f, 0.0f}, {1100.0f, 200.0f, 10.0f}), true},
        {"covers the whole screen", MakeBox({-5000.0f, -5000.0f, -100.0f}, {5000.0f, 5000.0f, 100.0f}), true},
        {"left", MakeBox({-300.0f, 100.0f, 0.0f}, {-100.0f, 200.0f, 10.0f}), false},
        {"right", MakeBox({1100.0f, 100.0f, 0.0f}, {1200.0f, 200.0f, 10.0f}), false},
        {"above", MakeBox({100.0f, 800.0f, 0.0f}, {200.0f, 900.0f, 10.0f}), false},
        {"below", MakeBox({100.0f, -300.0f, 0.0f}, {200.0f, -1.0f, 10.0f}), false},
        {"beyond far", MakeBox({100.0f, 100.0f, 300.0f}, {200.0f, 200.0f, 400.0f}), false},
        {"behind the camera", MakeBox({100.0f, 100.0f, -1900.0f}, {200.0f, 200.0f, -1850.0f}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.IsBoxVisible(c.box), c.visible) << c.name;
}

TEST(Frustum, PerspectiveCone)
{
    cMatrix projection;
    MakePerspectiveMatrix(projection, std::numbers::pi_v<float> / 2.0f, 1.0f, 1.0f, 100.0f);
    cFrustum frustum;
    frustum.SetFromMatrix(projection); // camera at the origin looking along +z
    // At depth 10 the 90 degree view spans x and y from -10 to 10.
    EXPECT_TRUE(frustum.IsBoxVisible(MakeBox({-1.0f, -1.0f, 9.0f}, {1.0f, 1.0f, 11.0f})));
    EXPECT_TRUE(frustum.IsBoxVisible(MakeBox({9.0f, -1.0f, 9.0f}, {12.0f, 1.0f, 11.0f})));
    // This box starts at x 11, past the edge at 10 for depths up to 10.
    EXPECT_FALSE(frustum.IsBoxVisible(MakeBox({11.0f, -1.0f, 9.0f}, {12.0f, 1.0f, 10.0f})));
    // Boxes wholly behind the camera or past the far plane at 100 are culled.
    EXPECT_FALSE(frustum.IsBoxVisible(MakeBox({-1.0f, -1.0f, -5.0f}, {1.0f, 1.0f, -2.0f})));
    EXPECT_FALSE(frustum.IsBoxVisible(MakeBox({-1.0f, -1.0f, 101.0f}, {1.0f, 1.0f, 120.0f})));
}

} // namespace
