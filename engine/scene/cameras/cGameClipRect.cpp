/*
 * Draws the object's subtree through a camera child that copies the outer camera at each
 * collection and scissors to the object's world box in x and y. The copy is swapped into the
 * shared camera reference only while the children are collected, then swapped back, so later
 * siblings keep the outer camera.
 */
#include "engine/scene/cameras/cGameClipRect.h"

#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cameras/cGameCamera.h"

#include <algorithm>

cGameClipRect::cGameClipRect(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_drawable(false)
    , m_pClipCamera(new cGameCamera(GetName(), this))
{
    SetDrawable(&m_drawable);
    if (cSceneManager::IsCreated())
        m_pClipCamera->GetCamera() = cSceneManager::GetInstance()->GetScreenCamera();
}

cGameClipRect::~cGameClipRect()
{
    if (GetNode().GetCollisionModel().GetMeshSource() == m_drawable.GetMesh())
        GetNode().GetCollisionModel().SetSource(nullptr);
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

cGameCamera* cGameClipRect::GetClipCamera() const
{
    // The camera is an ordinary child: scripts and scenes may delete it.
    const cObjectChildList& children = GetChildren();
    const bool present = std::find(children.begin(), children.end(), m_pClipCamera) != children.end();
    return present ? m_pClipCamera : nullptr;
}

void cGameClipRect::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    if (m_drawable.IsUnprepared())
        m_drawable.Prepare();
    cGameCamera* clip = GetClipCamera();
    if (!clip)
    {
        cGameObject::CollectRenderItems(list, camera);
        return;
    }
    // A null reference means "the device's current camera".
    const cCamera* outer = camera ? camera : (cGraphics::IsCreated() ? cGraphics::GetInstance()->GetCurrentCamera()
                                                                     : nullptr);
    // The address check avoids assigning the camera to itself.
    if (outer && outer != &clip->GetCamera())
        clip->GetCamera() = *outer;
    const cBoundingBox& world = GetNode().GetWorldBox();
    cBoundingBox scissor;
    // z spans 0..1, so only x and y restrict the scissor.
    scissor.SetFromPoints(cVector3(world.m_min.x, world.m_min.y, 0.0f), cVector3(world.m_max.x, world.m_max.y, 1.0f));
    clip->GetCamera().SetScissorBox(true, scissor);
    const cCamera* kept = camera;
    camera = &clip->GetCamera();
    cGameObject::CollectRenderItems(list, camera);
    // The caller's reference is restored, null included.
    camera = kept;
}
