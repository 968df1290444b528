#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cCamera.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// A 1024 x 768 window on a large work area: the game viewport is 1024 x 768 at (0, 0), no letterbox.
class CameraTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        MakeDefaultGameCamera(m_camera);
    }
    cCamera m_camera;
};
} // namespace

TEST_F(CameraTest, DefaultCameraUnprojectsScreenPointsOntoTheLogicalScreen)
{
    const cRay centre = m_camera.Unproject(512.0f, 384.0f, cMatrix());
    EXPECT_NEAR(centre.m_origin.x, 512.0f, 0.01f);
    EXPECT_NEAR(centre.m_origin.y, 384.0f, 0.01f);
    EXPECT_NEAR(centre.m_origin.z, -1799.0f, 0.05f) << "on the near plane";
    EXPECT_NEAR(centre.m_direction.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.m_direction.y, 0.0f, 0.01f);
    EXPECT_NEAR(centre.m_direction.z, 1999.0f, 0.1f) << "along +z to the far plane";
    // Screen y runs down, the logical screen's y up.
    const cRay top = m_camera.Unproject(512.0f, 0.0f, cMatrix());
    EXPECT_NEAR(top.m_origin.y, 768.0f, 0.01f);
    // A world matrix moves the ray into the object's space.
    const cRay local = m_camera.Unproject(512.0f, 384.0f, MakeTranslationMatrix(cVector3(100.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(local.m_origin.x, 412.0f, 0.01f);
}

TEST_F(CameraTest, ApplySetsTheMatricesAndBecomesTheCurrentCamera)
{
    m_camera.SetDepthOverride(true, false);
    m_camera.Apply();
    EXPECT_EQ(m_pGraphics->GetCurrentCamera(), &m_camera);
    EXPECT_EQ(m_pGraphics->GetViewMatrix(), m_camera.GetView());
    EXPECT_EQ(m_pGraphics->GetProjectionMatrix(), m_camera.GetProjection());
    EXPECT_FLOAT_EQ(m_camera.GetView().m[3][2], 1800.0f) << "the inverse of the placement at z -1800";
    EXPECT_FLOAT_EQ(m_camera.GetFarDistance(), 2000.0f);
    EXPECT_FALSE(m_pGraphics->IsDepthTest()) << "depth override";
    EXPECT_EQ(m_camera.GetViewProjection(), m_camera.GetView() * m_camera.GetProjection());
}

TEST_F(CameraTest, PerspectiveTakesItsFieldOfViewInDegrees)
{
    cCamera camera;
    camera.SetPerspective(90.0f, 0.75f, 1.0f, 100.0f);
    EXPECT_NEAR(camera.GetProjection().m[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(camera.GetProjection().m[0][0], 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.GetFarDistance(), 100.0f);
}

TEST_F(CameraTest, ScissorBoxIsProjectedAndClampedToTheTarget)
{
    cBoundingBox box;
    box.SetFromPoints(cVector3(-100.0f, -100.0f, 0.0f), cVector3(200.0f, 100.0f, 0.0f));
    m_camera.SetScissorBox(true, box);
    m_camera.Apply();
    const GpuRect& rect = m_camera.GetScissorRect();
    EXPECT_EQ(rect.left, -100);
    EXPECT_EQ(rect.top, 668);
    EXPECT_EQ(rect.right, 200);
    EXPECT_EQ(rect.bottom, 868);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SCISSORTESTENABLE), 1u);
    const GpuRect& applied = Device()->GetScissorRect();
    EXPECT_EQ(applied.left, 0);
    EXPECT_EQ(applied.top, 668);
    EXPECT_EQ(applied.right, 200);
    EXPECT_EQ(applied.bottom, 768) << "clamped by the device";
}

// The box comes from a clipping object's model: one without a finite size still gives a rectangle on the target.
// A corner past the 32-bit range stops at its end (the device then clamps it to the target); an infinite box
// projects to NaN, which gives the empty rectangle at the origin.
TEST_F(CameraTest, AScissorBoxWithoutAFiniteSizeStaysOnTheTarget)
{
    const struct
    {
        float end;
        GpuRect projected;
        GpuRect applied;
    } cases[] = {
        {INFINITY, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {NAN, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {3e38f, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.end);
        cBoundingBox box;
        box.SetFromPoints(cVector3(-c.end, -c.end, 0.0f), cVector3(c.end, c.end, 0.0f));
        m_camera.SetScissorBox(true, box);
        m_camera.Apply();
        for (const auto& [rect, expected] : {std::pair{m_camera.GetScissorRect(), c.projected},
                                             std::pair{Device()->GetScissorRect(), c.applied}})
        {
            EXPECT_EQ(rect.left, expected.left);
            EXPECT_EQ(rect.top, expected.top);
            EXPECT_EQ(rect.right, expected.right);
            EXPECT_EQ(rect.bottom, expected.bottom);
        }
    }
}

TEST_F(CameraTest, ACameraWithoutScissorSwitchesTheScissorTestOff)
{
    cCamera clipped;
    MakeDefaultGameCamera(clipped);
    clipped.SetScissorRect(true, GpuRect{10, 20, 30, 40});
    clipped.Apply();
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SCISSORTESTENABLE), 1u);
    EXPECT_EQ(Device()->GetScissorRect().right, 30);
    m_camera.Apply();
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SCISSORTESTENABLE), 0u);
    EXPECT_FALSE(m_pGraphics->IsScissorTest());
}
