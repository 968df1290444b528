#include "engine/scene/render/cSceneRenderer.h"

#include "engine/graphics/cCamera.h"
#include "engine/graphics/cGraphics.h"
#include "engine/graphics/cLight.h"
#include "engine/scene/cGameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A NaN depth would break the sort's ordering (and with it std::sort): it counts as the farthest.
float SortDepth(const cGameObject& object)
{
    const float z = object.GetNode().GetWorldMatrix().m[3][2];
    return std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
}

} // namespace

bool RenderItemLess(const cRenderItem& a, const cRenderItem& b)
{
    const int32_t sortA = a.m_pObject->GetSort();
    const int32_t sortB = b.m_pObject->GetSort();
    if (sortA != sortB)
        return sortA < sortB;
    if (a.m_flags != b.m_flags)
        return a.m_flags > b.m_flags;
    return SortDepth(*a.m_pObject) > SortDepth(*b.m_pObject);
}

cSceneRenderer::cSceneRenderer()
{
    m_items.reserve(kReservedItems);
}

void cSceneRenderer::RenderFrame(cGameObject& root)
{
    m_items.clear();
    cGraphics* graphics = cGraphics::GetInstance();
    m_bLightingAtFrameStart = graphics->IsLighting();
    RenderScene(root, m_items, nullptr);
    graphics->SetLighting(m_bLightingAtFrameStart);
}

void cSceneRenderer::RenderScene(cGameObject& root, cRenderList& list, const cCamera* camera)
{
    root.CollectRenderItems(list, camera);
    std::sort(list.begin(), list.end(), RenderItemLess);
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
