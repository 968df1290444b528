#include "engine/scene/drawables/cRenderTargetDrawable.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/device/cScreenQuad.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/scene/cGameObject.h"

#include <algorithm>

namespace {

// The owner property "filter", as the model drawable reads it.
constexpr int32_t kFilterId = 6;

// Orthographic over 0..1 in x, y and z, moved up and left by half a pixel: pixel centres lie on whole pixel
// coordinates, texel centres half a texel in, so without the move every pixel of a target drawn back at its own
// size would fall between four texels and a filtered quad would blur it.
cMatrix ScreenQuadProjection(const cGameViewport& viewport)
{
    cMatrix projection;
    MakeOrthoOffCenterMatrix(projection, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    if (viewport.width > 0 && viewport.height > 0)
    {
        projection.m[3][0] -= 1.0f / float(viewport.width);
        projection.m[3][1] += 1.0f / float(viewport.height);
    }
    return projection;
}

void ApplyCurrentCamera()
{
    if (cCamera* camera = cGraphics::GetInstance()->GetCurrentCamera())
        camera->Apply();
}

} // namespace

cRenderTargetDrawable::cRenderTargetDrawable() : m_model(false) {}

cRenderTargetDrawable::~cRenderTargetDrawable() = default;

bool cRenderTargetDrawable::SetProperty(int32_t id, const std::string& text)
{
    if (id != kFilterId)
        return false;
    // Without a model there is no material to filter: the value is dropped.
    m_model.SetProperty(id, text);
    return true;
}

void cRenderTargetDrawable::PlayAnimation(const std::string& name)
{
    if (cModelController* controller = m_model.GetMesh()->GetController())
        controller->Play(0, PlayRequest{1.0f, name, 0.0f, 0.0f, false});
}

void cRenderTargetDrawable::UpdateObjectBounds()
{
    const MeshRecord* record = m_model.GetMeshView()->GetMeshRecord();
    if (!GetOwner() || !record)
        return;
    cBoundingBox box;
    box.SetFromPoints(record->boxMin, record->boxMax);
    GetOwner()->GetNode().SetLocalBox(box);
}

void cRenderTargetDrawable::SetModel(const std::string& name)
{
    m_model.GetMesh()->SetModel(name);
    UpdateObjectBounds();
}

// --- the pass

void cRenderTargetDrawable::BeginTarget(uint32_t clearColor, cDirectXTexture* texture)
{
    cGraphics* graphics = cGraphics::GetInstance();
    if (texture)
        graphics->SetRenderTarget(texture);
    else
        graphics->PushRenderTarget(nullptr);
    if (graphics->GetCurrentRenderTarget())
        graphics->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, clearColor, 1.0f, 0);
    if (HasViewport())
        LimitAndApplyViewport();
    ApplyCurrentCamera();
}

void cRenderTargetDrawable::LimitAndApplyViewport()
{
    cGraphics* graphics = cGraphics::GetInstance();
    m_savedViewport = graphics->GetCurrentViewport();
    // Without a target (a failed push) the pass goes to the back buffer: the viewport then limits it to the
    // viewport that was current.
    const cDirectXTexture* target = graphics->GetCurrentRenderTarget();
    const uint32_t width = target ? target->GetWidth() : m_savedViewport.width;
    const uint32_t height = target ? target->GetHeight() : m_savedViewport.height;
    m_viewport.width = std::clamp<uint32_t>(m_viewport.width, 1, std::max<uint32_t>(width, 1));
    m_viewport.height = std::clamp<uint32_t>(m_viewport.height, 1, std::max<uint32_t>(height, 1));
    graphics->SetViewport(m_viewport);
}

void cRenderTargetDrawable::EndTarget(cDirectXTexture* texture)
{
    if (!texture)
    {
        EndPooledTarget();
        return;
    }
    cGraphics::GetInstance()->SetRenderTarget(nullptr);
    DrawTarget(texture);
}

void cRenderTargetDrawable::EndPooledTarget()
{
    if (cDirectXTexture* popped = cGraphics::GetInstance()->PopRenderTarget())
        DrawTarget(popped);
}

void cRenderTargetDrawable::DrawTarget(cDirectXTexture* texture)
{
    cGraphics* graphics = cGraphics::GetInstance();
    const bool viewport = HasViewport();
    const int32_t previousWidth = texture->right;
    const int32_t previousHeight = texture->bottom;
    if (viewport)
    {
        graphics->SetViewport(m_savedViewport);
        // The texture coordinates then cover only the part the pass drew.
        texture->SetImageSize(m_viewport.width, m_viewport.height);
    }
    if (m_pBlendState)
        graphics->SetBlendState(m_pBlendState);
    if (HasModel())
        DrawOnModel(texture);
    else
        DrawScreenQuad(texture);
    if (viewport)
        texture->SetImageSize(uint32_t(std::max(previousWidth, 0)), uint32_t(std::max(previousHeight, 0)));
}

void cRenderTargetDrawable::DrawOnModel(cDirectXTexture* texture)
{
    cMesh* mesh = m_model.GetMesh();
    // A model without materials has nowhere to show the target.
    if (mesh->GetMaterialControllers().empty() || !GetOwner())
        return;
    ApplyCurrentCamera();
    cGraphics::GetInstance()->SetWorldMatrix(GetOwner()->GetNode().GetWorldMatrix());
    mesh->GetMaterialControllers().front().SetLayerTexture(0, texture);
    mesh->Draw(m_color);
}

void cRenderTargetDrawable::DrawScreenQuad(cDirectXTexture* texture)
{
    cGraphics* graphics = cGraphics::GetInstance();
    if (!m_pQuadMaterial)
        // One layer modulated by the constant colour, colour and alpha alike; the effects switch is off in this
        // build, so the quad gets no "default" effect.
        m_pQuadMaterial = std::make_unique<cMaterial>(cTextureHandle());
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    graphics->SetWorldMatrix(cMatrix());
    graphics->SetViewMatrix(cMatrix());
    graphics->SetProjectionMatrix(ScreenQuadProjection(graphics->GetCurrentViewport()));
    m_pQuadMaterial->m_layers[0].SetTexture(texture);
    graphics->m_constantColor = m_color;
    m_pQuadMaterial->Apply();
    cScreenQuad::GetInstance()->Draw(false);
    graphics->SetDepthTest(depthTest);
    ApplyCurrentCamera();
}
