/*
 * Implements the camera object on top of cGameObject. Property setters only store a value and
 * raise m_bProjectionDirty; Update runs the base update first, so motion has moved the node, then
 * recomputes the projection if it is dirty and places the camera. CollectRenderItems hands
 * m_camera to the caller for what is collected after it, and PrepareInput publishes the pick ray
 * through the installed scene services. OnLoaded refreshes the whole tree before placing, so the
 * matrices it reads are current.
 */
#include "engine/scene/cameras/cGameCamera.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/motion/cMotionPlayer.h"

namespace {

// Width over height of the logical screen; 4:3 before the device has one.
float ScreenAspect()
{
    if (!cGraphics::IsCreated())
        return cGameCamera::kDefaultAspect;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cGraphics::GetInstance()->GetScreenRect(x0, y0, x1, y1);
    // x1 over y1 is taken as width over height, e.g. 1280 and 720 give 1.7778; a zero y1 falls
    // back to 4:3.
    return y1 != 0 ? float(x1) / float(y1) : cGameCamera::kDefaultAspect;
}

cGameObject& TopOf(cGameObject& object)
{
    cGameObject* top = &object;
    while (top->GetParent())
        top = top->GetParent();
    return *top;
}

} // namespace

cGameCamera::cGameCamera(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
{
    // Each binder has no getter; its setter stores the value and marks the projection dirty, so
    // the next Update recomputes it.
    BindProjectionFloat("fov", &cGameCamera::m_fov);
    BindProjectionFloat("znear", &cGameCamera::m_near);
    BindProjectionFloat("zfar", &cGameCamera::m_far);
    BindProjectionFloat("aspect", &cGameCamera::m_aspect);
    cPropertyTable& table = GetProperties().GetTable();
    table.Bind("ortho", new cBoolAccessorBinder(nullptr, [this](const bool& ortho) {
                   m_bOrtho = ortho;
                   m_bProjectionDirty = true;
               }));
    table.Bind("zenable", new cBoolAccessorBinder(nullptr, [this](const bool& depth) {
                   // Recorded so that CopyDefaultProjection can apply it again after copying the
                   // screen camera overwrites the depth setting.
                   m_bZenableSet = true;
                   m_bZenable = depth;
                   m_camera.SetDepthOverride(true, depth);
               }));
    table.Bind("offset", new cMatrixBinder(&m_offset));
}

void cGameCamera::BindProjectionFloat(std::string_view name, float cGameCamera::*field)
{
    GetProperties().GetTable().Bind(name, new cFloatAccessorBinder(nullptr, [this, field](const float& value) {
                                        this->*field = value;
                                        m_bProjectionDirty = true;
                                    }));
}

void cGameCamera::Place()
{
    // The base camera places itself by the local matrix; only a subclass that calls
    // SetUseWorldMatrix(true) follows the world matrix.
    const cMatrix& base = m_bUseWorldMatrix ? GetNode().GetWorldMatrix() : GetNode().GetLocalMatrix();
    m_camera.SetTransform(m_offset * base);
}

void cGameCamera::OnLoaded()
{
    // The tree the camera was built in: the scene's own when attached, a detached form's on the loading thread
    // (which must not touch the attached tree).
    TopOf(*this).UpdateHierarchy(true, true);
    Place();
    // Placing comes after the hierarchy refresh, which brings the node's matrices up to date.
    MoveWithinParent(true);
}

void cGameCamera::PrepareInput()
{
    cSceneServices* services = cSceneServices::Get();
    if (!m_bPublishesPickRay || !services)
        return;
    const cVector3 mouse = InputEdges::GetMousePosition();
    services->SetPickRay(m_camera.Unproject(mouse.x, mouse.y, cMatrix()));
}

void cGameCamera::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    // `camera` refers to the caller's pointer, so it still points to this camera after the call
    // returns, which is how the objects collected later get it.
    camera = &m_camera;
    cGameObject::CollectRenderItems(list, camera);
}

void cGameCamera::Update(float dt)
{
    const cMotionPlayer* motion = GetMotionPlayer();
    // Read before the base update advances the motion, so a motion that ends in this frame still
    // gets its last placement.
    const bool moving = motion && motion->IsPlaying();
    cGameObject::Update(dt);
    if (m_bProjectionDirty)
    {
        UpdateProjection();
        Place();
    }
    else if (moving)
        Place();
}

bool cGameCamera::CopyDefaultProjection()
{
    if (!m_bOrtho)
        return false;
    // Without a scene manager nothing is copied, yet true is still returned, so no perspective is
    // set.
    if (cSceneManager::IsCreated())
    {
        const cCamera& screen = cSceneManager::GetInstance()->GetScreenCamera();
        // Skips the copy when this camera is itself the screen camera.
        if (&screen != &m_camera)
            m_camera = screen;
    }
    // The copy brings the default camera's depth setting; this camera's own "zenable" stays in force.
    if (m_bZenableSet)
        m_camera.SetDepthOverride(true, m_bZenable);
    return true;
}

void cGameCamera::UpdateProjection()
{
    // Cleared first; CopyDefaultProjection returns false only when "ortho" is off, and then the
    // perspective from fov, near and far applies.
    m_bProjectionDirty = false;
    // "aspect" is not used here: a camera fits the logical screen.
    if (!CopyDefaultProjection())
        m_camera.SetPerspective(m_fov, ScreenAspect(), m_near, m_far);
}
