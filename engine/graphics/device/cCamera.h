#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>

struct cRay;

// A view and a projection applied to the graphics device before a scene or an overlay is drawn, with an optional
// scissor given in pixels or as a 3D box projected to the screen; also turns a screen point into a pick ray.
// Row-vector matrices and left-handed projections, as everywhere in the engine.
class cCamera
{
public:
    cCamera();

    // The view becomes the inverse of the camera's transform (a singular transform keeps the old view).
    void SetTransform(const cMatrix& transform);
    // Off-centre orthographic: left x, right x + width, bottom y, top y + height.
    void SetOrtho(float x, float y, float width, float height, float nearZ, float farZ);
    // Field of view in degrees.
    void SetPerspective(float fovDegrees, float aspectFactor, float nearZ, float farZ);
    // Copies the projection; the view-projection is not recomputed.
    void SetProjection(const cMatrix& projection) { m_projection = projection; }
    void SetScissorRect(bool on, const GpuRect& rect);
    void SetScissorBox(bool on, const cBoundingBox& box);
    // When set, applying the camera also sets the device's depth test to the value.
    void SetDepthOverride(bool overrideDepth, bool depthTest);

    // View and projection to the device, the scissor (a box is projected into the current viewport first), the
    // depth test when overridden; the camera becomes the device's current camera.
    void Apply();
    // A ray through the point (back-buffer pixels) for objects placed by the world matrix: from the near plane to
    // the far plane, direction not normalised.
    cRay Unproject(float x, float y, const cMatrix& world) const;
    // view x projection, recomputed when the device's projection adjustment changed since the last computation.
    const cMatrix& GetViewProjection();

    const cMatrix& GetView() const { return m_view; }
    const cMatrix& GetProjection() const { return m_projection; }
    float GetFarDistance() const { return m_far; }
    const GpuRect& GetScissorRect() const { return m_scissorRect; }
    bool IsScissorOn() const { return m_scissorOn; }

private:
    void RefreshViewProjection();

    cMatrix m_view;
    cMatrix m_viewProjection;
    int32_t m_orientation = -1;
    bool m_toTexture = false;
    cBoundingBox m_scissorBox;
    GpuRect m_scissorRect;
    bool m_scissorOn = false;
    bool m_scissorFromBox = false;
    bool m_depthTest = true;
    bool m_depthOverride = false;
    float m_far = 0.0f;
    cMatrix m_projection;
};

// The game's default camera: orthographic over the logical screen (0..width, 0..height; y up), near 1, far 2000,
// placed at z -1800, so the scene at z 0 sits 1800 deep.
void MakeDefaultGameCamera(cCamera& camera, float width = 1024.0f, float height = 768.0f);
