/*
 * Keeps a camera's view, projection and their cached product, and pushes them with scissor and
 * depth settings to the graphics singleton. Each view or projection setter refreshes the product
 * and records orientation 0 and whether drawing goes into a texture; GetViewProjection recomputes
 * when those differ. Apply projects a scissor box into viewport pixels, and Unproject reverses the
 * same chain for a pick ray.
 */
#include "engine/graphics/device/cCamera.h"

#include "engine/core/NumberCast.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cGraphics.h"

#include <algorithm>

namespace
{
// pi / 180.
constexpr float kDegreesToRadians = 0.017453292f;

// The device's adjustment state: the orientation (always 0 here) and whether drawing goes into a texture.
bool DrawsIntoTexture()
{
    return cGraphics::IsCreated() && cGraphics::GetInstance()->GetCurrentRenderTarget() != nullptr;
}

cMatrix DeviceAdjustment()
{
    return cGraphics::IsCreated() ? cGraphics::GetInstance()->GetProjectionAdjustment() : cMatrix();
}
} // namespace

cCamera::cCamera() = default;

void cCamera::RefreshViewProjection()
{
    m_viewProjection = m_view * m_projection;
    // The constructor leaves -1 here, so a GetViewProjection before any setter still computes the
    // product.
    m_orientation = 0;
    m_toTexture = DrawsIntoTexture();
}

void cCamera::SetTransform(const cMatrix& transform)
{
    cMatrix inverse = transform;
    if (inverse.MatrixInvertInPlace())
        m_view = inverse;
    RefreshViewProjection();
}

void cCamera::SetOrtho(float x, float y, float width, float height, float nearZ, float farZ)
{
    MakeOrthoOffCenterMatrix(m_projection, x, x + width, y, y + height, nearZ, farZ);
    m_far = farZ;
    RefreshViewProjection();
}

void cCamera::SetPerspective(float fovDegrees, float aspectFactor, float nearZ, float farZ)
{
    MakePerspectiveMatrix(m_projection, fovDegrees * kDegreesToRadians, aspectFactor, nearZ, farZ);
    m_far = farZ;
    RefreshViewProjection();
}

void cCamera::SetScissorRect(bool on, const GpuRect& rect)
{
    m_scissorOn = on;
    m_scissorFromBox = false;
    m_scissorRect = rect;
}

void cCamera::SetScissorBox(bool on, const cBoundingBox& box)
{
    m_scissorOn = on;
    m_scissorFromBox = true;
    m_scissorBox = box;
}

void cCamera::SetDepthOverride(bool overrideDepth, bool depthTest)
{
    m_depthOverride = overrideDepth;
    m_depthTest = depthTest;
}

const cMatrix& cCamera::GetViewProjection()
{
    // After any refresh the orientation is 0, so in practice the texture flag decides; a product
    // computed for the back buffer is recomputed once a render target is current.
    if (m_orientation != 0 || m_toTexture != DrawsIntoTexture())
        RefreshViewProjection();
    return m_viewProjection;
}

void cCamera::Apply()
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetViewMatrix(m_view);
    graphics->SetProjectionMatrix(m_projection);
    graphics->SetScissorTest(m_scissorOn);
    if (m_scissorOn && m_scissorFromBox)
    {
        // The box also goes through the device adjustment, so the scissor matches where geometry
        // actually lands.
        const cMatrix m = m_view * m_projection * graphics->GetProjectionAdjustment();
        cVector3 a, b;
        TransformCoord(a, m_scissorBox.m_min, m);
        TransformCoord(b, m_scissorBox.m_max, m);
        // Normalised device coordinates to texture-like 0..1 with v down, then into the viewport.
        const float u0 = a.x * 0.5f + 0.5f, u1 = b.x * 0.5f + 0.5f;
        const float v0 = 0.5f - a.y * 0.5f, v1 = 0.5f - b.y * 0.5f;
        const cGameViewport& vp = graphics->GetCurrentViewport();
        // Min and max, because with a y-up projection the box's max corner ends up at the smaller
        // v.
        m_scissorRect.left = SaturateToInt32(float(vp.x) + float(vp.width) * std::min(u0, u1));
        m_scissorRect.top = SaturateToInt32(float(vp.y) + float(vp.height) * std::min(v0, v1));
        m_scissorRect.right = SaturateToInt32(float(vp.x) + float(vp.width) * std::max(u0, u1));
        m_scissorRect.bottom = SaturateToInt32(float(vp.y) + float(vp.height) * std::max(v0, v1));
    }
    if (m_scissorOn)
        graphics->SetScissorRect(m_scissorRect.left, m_scissorRect.top, m_scissorRect.right, m_scissorRect.bottom);
    if (m_depthOverride)
        graphics->SetDepthTest(m_depthTest);
    graphics->SetCurrentCamera(this);
}

cRay cCamera::Unproject(float x, float y, const cMatrix& world) const
{
    cMatrix inverse = world * m_view * m_projection * DeviceAdjustment();
    inverse.MatrixInvertInPlace();
    cGameViewport vp;
    if (cGraphics::IsCreated())
        vp = cGraphics::GetInstance()->GetScreenViewport();
    // A viewport with zero width or height counts as 1 pixel, so the divisions stay finite.
    const float width = std::max(float(vp.width), 1.0f), height = std::max(float(vp.height), 1.0f);
    const float depth = vp.maxZ - vp.minZ != 0.0f ? vp.maxZ - vp.minZ : 1.0f;
    // Example: a viewport at 0 of width 1024 maps x 512 to nx 0; y 0 gives ny 1, the top edge.
    const float nx = (x - float(vp.x)) * 2.0f / width - 1.0f;
    const float ny = 1.0f - (y - float(vp.y)) * 2.0f / height;
    // Device depths 0 and 1 mapped through the viewport's depth range; with minZ 0 and maxZ 1 they
    // stay 0 and 1.
    const float zn = (0.0f - vp.minZ) / depth, zf = (1.0f - vp.minZ) / depth;
    cVector3 nearPoint, farPoint;
    TransformCoord(nearPoint, cVector3(nx, ny, zn), inverse);
    TransformCoord(farPoint, cVector3(nx, ny, zf), inverse);
    return cRay(nearPoint, farPoint - nearPoint);
}

void MakeDefaultGameCamera(cCamera& camera, float width, float height)
{
    camera.SetOrtho(0.0f, 0.0f, width, height, 1.0f, 2000.0f);
    camera.SetTransform(MakeTranslationMatrix(cVector3(0.0f, 0.0f, -1800.0f)));
}
