#include "engine/scene/objects/cGamePostEffect.h"

#include "engine/scene/cSceneManager.h"

cGamePostEffect::cGamePostEffect(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_drawable);
}

cGamePostEffect::~cGamePostEffect()
{
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGamePostEffect::CollectRenderItems(cRenderList& list, const cCamera*& /*camera*/)
{
    if (GetWorldAlpha() > kInvisibleAlpha)
        m_drawable.BeginCapture();
    // The subtree is collected under the scene's screen camera; the caller's camera is kept.
    const cCamera* screen = &cSceneManager::GetInstance()->GetScreenCamera();
    cGameObject::CollectRenderItems(list, screen);
}
