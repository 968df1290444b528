#include "engine/scene/render/cSceneRenderer.h"

#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/device/cLight.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/device/cScreenQuad.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/render/cSceneLightList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Blur restarts only on a change within one class of screen modes: {1, 2}, or everything else.
bool IsSameBlurModeClass(int32_t a, int32_t b)
{
    const auto inPair = [](int32_t mode) { return mode == 1 || mode == 2; };
    return inPair(a) == inPair(b);
}

int32_t CurrentScreenMode()
{
    return cGraphics::IsCreated() ? cGraphics::GetInstance()->GetScreenMode() : 0;
}

// A NaN depth would break the sort's ordering (and with it std::sort): it counts as the farthest.
float SortDepth(const cGameObject& object)
{
    const float z = object.GetNode().GetWorldMatrix().m[3][2];
    return std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
}

template <class Key>
bool KeyLess(const Key& a, const Key& b)
{
    if (a.sort != b.sort)
        return a.sort < b.sort;
    if (a.flags != b.flags)
        return a.flags > b.flags;
    return a.depth > b.depth;
}

} // namespace

bool RenderItemLess(const cRenderItem& a, const cRenderItem& b)
{
    struct cKey
    {
        int32_t sort;
        uint32_t flags;
        float depth;
    };
    return KeyLess(cKey{a.m_pObject->GetSort(), a.m_flags, SortDepth(*a.m_pObject)},
                   cKey{b.m_pObject->GetSort(), b.m_flags, SortDepth(*b.m_pObject)});
}

cSceneRenderer::cSceneRenderer()
{
    m_items.reserve(kReservedItems);
    m_keys.reserve(kReservedItems);
    m_sorted.reserve(kReservedItems);
    MakeDefaultGameCamera(m_screenCamera);
}

void cSceneRenderer::SortItems(cRenderList& list)
{
    m_keys.clear();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const cGameObject& object = *list[i].m_pObject;
        m_keys.push_back({object.GetSort(), list[i].m_flags, SortDepth(object), uint32_t(i)});
    }
    std::sort(m_keys.begin(), m_keys.end(), KeyLess<cSortKey>);
    m_sorted.clear();
    for (const cSortKey& key : m_keys)
        m_sorted.push_back(list[key.index]);
    list.assign(m_sorted.begin(), m_sorted.end());
}

void cSceneRenderer::RenderFrame(cGameObject& root)
{
    FollowScreenMode();
    m_items.clear();
    cGraphics* graphics = cGraphics::GetInstance();
    m_bLightingAtFrameStart = graphics->IsLighting();
    if (m_pLights)
        m_pLights->ClearMarks();
    const bool blurring = IsBlurring();
    if (blurring)
        BeginBlurPass();
    RenderScene(root, m_items, nullptr);
    if (blurring)
        EndBlurPass();
    graphics->SetLighting(m_bLightingAtFrameStart);
}

void cSceneRenderer::FollowScreenMode()
{
    const int32_t mode = CurrentScreenMode();
    if (!m_bBlurOn || mode == m_blurMode)
        return;
    if (IsSameBlurModeClass(mode, m_blurMode))
        RestartBlur();
    else
        m_blurMode = mode;
}

void cSceneRenderer::BeginBlurPass()
{
    if (!m_pBlurTarget)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->PushRenderTarget(m_pBlurTarget);
    graphics->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
}

void cSceneRenderer::EndBlurPass()
{
    if (!m_pBlurTarget)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->PopRenderTarget();
    m_screenCamera.Apply();
    graphics->m_constantColor = cColor{1.0f, 1.0f, 1.0f, 1.0f};
    graphics->SetWorldMatrix(m_blurMatrix);
    if (m_blurMaterial.Get())
        m_blurMaterial.Get()->Apply();
    cScreenQuad::GetInstance()->Draw(true);
}

void cSceneRenderer::ComposeBlur()
{
    m_blurWeight = std::clamp(m_blurTime / kBlurSeconds, 0.0f, 1.0f);
}

void cSceneRenderer::Update(float dt)
{
    if (!IsBlurring())
        return;
    m_blurTime = std::max(m_blurTime - dt, 0.0f);
    ComposeBlur();
}

void cSceneRenderer::SetBlur(bool on, float seconds)
{
    m_bBlurOn = on;
    m_blurTime = on ? std::max(seconds, 0.0f) : 0.0f;
    m_blurMode = CurrentScreenMode();
    ComposeBlur();
}

void cSceneRenderer::RestartBlur()
{
    m_blurTime = kBlurSeconds - m_blurTime;
    m_blurMode = CurrentScreenMode();
    ComposeBlur();
}

void cSceneRenderer::SetBlurTarget(cDirectXTexture* target, const cMaterialPtr& material)
{
    m_pBlurTarget = target;
    m_blurMaterial = material;
}

void cSceneRenderer::RenderScene(cGameObject& root, cRenderList& list, const cCamera* camera)
{
    root.CollectRenderItems(list, camera);
    if (m_pLights)
        m_pLights->Apply();
    SortItems(list);
    const cCamera* current = nullptr;
    bool lighting = cGraphics::GetInstance()->IsLighting();
    for (const cRenderItem& item : list)
        DrawItem(item, current, lighting);
}

void cSceneRenderer::DrawItem(const cRenderItem& item, const cCamera*& current, bool& lighting)
{
    if (item.m_pCamera && item.m_pCamera != current)
    {
        // Applying is how a camera becomes the device's current one; it changes no camera data.
        const_cast<cCamera*>(item.m_pCamera)->Apply();
        current = item.m_pCamera;
    }
    cGameObject& object = *item.m_pObject;
    if (m_bLightingAtFrameStart)
    {
        const bool wanted = object.HasFlag(cGameObject::FLAG_LIGHT_REC);
        if (wanted != lighting)
        {
            lighting = wanted && cLight::GetEnabledCount() > 0;
            cGraphics::GetInstance()->SetLighting(lighting);
        }
    }
    object.Render();
}
