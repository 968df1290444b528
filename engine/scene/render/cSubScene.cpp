/*
 * Counts the render targets a subtree pushes during its update by comparing the render-target
 * stack depth before and after. It can pop those targets, or later push as many fresh targets,
 * each cleared. BeginUpdate must come before EndUpdate, since EndUpdate measures against the depth
 * BeginUpdate stored. Draw hands the owner's subtree to the scene manager while m_bCollecting is
 * set.
 */
#include "engine/scene/render/cSubScene.h"

#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cRenderTargetDrawable.h"

namespace {

size_t StackDepth()
{
    // Without a graphics device the depth reads as 0, so no targets are ever counted.
    return cGraphics::IsCreated() ? cGraphics::GetInstance()->GetRenderTargetStackSize() : 0;
}

} // namespace

void cSubScene::BeginUpdate()
{
    m_depthBefore = StackDepth();
}

void cSubScene::EndUpdate(bool pop)
{
    const size_t depth = StackDepth();
    // Something in the subtree may also have popped targets it did not push: nothing is then owed.
    m_pushedTargets = depth > m_depthBefore ? int32_t(depth - m_depthBefore) : 0;
    if (!pop)
        return;
    for (int32_t i = 0; i < m_pushedTargets; ++i)
        cGraphics::GetInstance()->PopRenderTarget();
}

void cSubScene::MoveTintToDrawable(cGameObject& owner, cRenderTargetDrawable& drawable)
{
    // The hierarchy is updated first so the world colour read is current, and again after so the
    // changed local colour reaches the subtree.
    owner.UpdateHierarchy(true, true);
    drawable.SetColor(owner.GetNode().GetWorldColor());
    const cGameObject* parent = owner.GetParent();
    owner.GetNode().SetLocalColor(parent ? parent->GetNode().GetWorldColor() : cColor(1.0f, 1.0f, 1.0f, 1.0f));
    owner.UpdateHierarchy(true, true);
}

void cSubScene::PushCountedTargets(uint32_t clearColor) const
{
    cGraphics* graphics = cGraphics::GetInstance();
    for (int32_t i = 0; i < m_pushedTargets; ++i)
    {
        // There is one push per counted target, each cleared with the given colour, depth 1 and
        // stencil 0.
        graphics->PushRenderTarget(nullptr);
        graphics->Clear(D3DCLEAR_TARGET, clearColor, 1.0f, 0);
    }
}

void cSubScene::CollectChildren(cGameObject& owner, const cCamera*& camera)
{
    for (cGameObject* child : owner.GetChildren())
        if (child->IsVisible())
            child->CollectRenderItems(m_items, camera);
}

void cSubScene::Draw(cGameObject& owner, const cCamera* camera)
{
    // Reserving only when short keeps the list's capacity from draw to draw.
    if (m_items.capacity() < kReservedItems)
        m_items.reserve(kReservedItems);
    m_items.clear();
    // The flag is set only for the duration of the collection; without a scene manager the list
    // stays empty.
    m_bCollecting = true;
    if (cSceneManager::IsCreated())
        cSceneManager::GetInstance()->RenderSubtree(owner, m_items, camera);
    m_bCollecting = false;
}

void cSubScene::ShowPooledTarget(cRenderTargetDrawable& drawable, cCamera* saved)
{
    cGraphics* graphics = cGraphics::GetInstance();
    if (saved && graphics->GetCurrentCamera() != saved)
        saved->Apply();
    // Depth testing is off while the target is ended and then restored to the caller's state.
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    drawable.EndTarget(nullptr);
    graphics->SetDepthTest(depthTest);
}
