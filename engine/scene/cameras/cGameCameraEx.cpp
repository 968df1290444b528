/*
 * A camera variant that follows its world matrix, builds its perspective with its own "aspect",
 * then multiplies the projection by m_adjustment.
 */
#include "engine/scene/cameras/cGameCameraEx.h"

#include "engine/core/geometry/MatrixMath.h"

cGameCameraEx::cGameCameraEx(std::string name, cGameObject* parent) : cGameCamera(std::move(name), parent)
{
    SetUseWorldMatrix(true);
}

void cGameCameraEx::UpdateProjection()
{
    m_bProjectionDirty = false;
    if (CopyDefaultProjection())
        return;
    m_camera.SetPerspective(GetFov(), GetAspect(), GetNear(), GetFar());
    m_camera.SetProjection(m_camera.GetProjection() * m_adjustment);
}

void cGameCameraEx::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    // The projection is also brought up to date before render collection, not only in Update.
    if (m_bProjectionDirty)
        UpdateProjection();
    cGameCamera::CollectRenderItems(list, camera);
}

void cGameCameraEx::Update(float dt)
{
    cGameObject::Update(dt);
    if (m_bProjectionDirty)
        UpdateProjection();
    // Placed again every frame.
    Place();
}
