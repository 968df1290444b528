/*
 * Draws a render target's children into an off-screen target while it is live, and otherwise
 * behaves as a plain object. Update brackets the base update between the sub-scene's BeginUpdate
 * and EndUpdate, moving the object's tint onto the drawable when live. Collection forwards to the
 * base when not live, lets the sub-scene gather the children while it is collecting, and otherwise
 * adds the object's one render item. Render then draws the children into the target and shows the
 * target.
 */
#include "engine/scene/objects/cGameRenderTarget.h"

#include "engine/core/properties/PropertyBinders.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"

cGameRenderTarget::cGameRenderTarget(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_drawable);
    SetSort(kSortValue);
    cPropertyMap& properties = GetProperties();
    properties.BindBool("force", &m_bForce);
    properties.BindBool("auto_size", &m_bAutoSize);
    properties.BindBool("clear_z", &m_bClearZ);
    properties.GetTable().Bind("fill_color", new cHexBinder(&m_fillColor));
}

cGameRenderTarget::~cGameRenderTarget()
{
    // Only the object's own drawable is unset, because the member dies with the object; a drawable
    // set from elsewhere is left alone.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameRenderTarget::Update(float dt)
{
    m_subScene.BeginUpdate();
    cGameObject::Update(dt);
    if (IsLive())
        cSubScene::MoveTintToDrawable(*this, m_drawable);
    m_subScene.EndUpdate(IsLive());
}

void cGameRenderTarget::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    if (!IsLive())
        return cGameObject::CollectRenderItems(list, camera);
    // While the sub-scene draws, the children are gathered into its own sorted list instead of the
    // scene's; otherwise the object stands in the scene as a single item that later calls Render.
    if (m_subScene.IsCollecting())
        return m_subScene.CollectChildren(*this, camera);
    AddRenderItem(list, camera, 0u);
}

void cGameRenderTarget::Render()
{
    if (IsLive())
        RenderIntoTarget();
}

void cGameRenderTarget::ClearDepthIfAsked() const
{
    if (m_bClearZ)
        cGraphics::GetInstance()->Clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

void cGameRenderTarget::RenderIntoTarget()
{
    cGraphics* graphics = cGraphics::GetInstance();
    m_subScene.PushCountedTargets(m_fillColor);
    graphics->SetScissorTest(false);
    // The camera current before the target is bound is handed to the children's draw and to the
    // showing of the target.
    cCamera* saved = graphics->GetCurrentCamera();
    m_drawable.BeginTarget(m_fillColor, nullptr);
    ClearDepthIfAsked();
    m_subScene.Draw(*this, saved);
    ClearDepthIfAsked();
    cGameObject::Render();
    cSubScene::ShowPooledTarget(m_drawable, saved);
}
