#include "engine/graphics/materials/cMaterial.h"

#include "engine/core/ReportOnce.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterialPtr.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "engine/graphics/textures/cTextureResource.h"

#include <algorithm>

namespace
{
const cBlendState* SharedBlend(bool enabled, uint32_t destination)
{
    cBlendState state;
    state.op = D3DBLENDOP_ADD;
    state.src = D3DBLEND_SRCALPHA;
    state.dest = destination;
    state.alphaOp = D3DBLENDOP_ADD;
    state.alphaSrc = D3DBLEND_ONE;
    state.alphaDest = D3DBLEND_INVSRCALPHA;
    state.enabled = enabled;
    return cGraphics::GetInstance()->GetBlendState(state);
}
// The texture the layer draws: its own, or the checker when its picture is missing (not found by name, or a
// resource whose image could not be made, which is named in the log once).
cDirectXTexture* TextureToDraw(const cTextureLayer& layer)
{
    cDirectXTexture* texture = layer.GetTexture();
    if (layer.IsMissing())
        return cGraphics::GetInstance()->GetMissingTexture();
    const cTextureResource* resource = layer.GetTextureResource();
    if (!resource || (texture && texture->HasTexture()))
        return texture;
    if (IsFirstReport("texture without picture:" + resource->GetName()))
        LOG_ERROR("texture \"%s\" has no picture; its surfaces show a magenta and black checker",
                  resource->GetName().c_str());
    return cGraphics::GetInstance()->GetMissingTexture();
}
} // namespace

cMaterial::cMaterial() : m_pBlendState(SharedBlend(true, D3DBLEND_INVSRCALPHA))
{
}

cMaterial::cMaterial(cTextureHandle texture) : cMaterial()
{
    m_layers.emplace_back();
    m_layers.back().SetTextureResource(texture.Get());
    cTextureStageState stage;
    stage.colorOp = stage.alphaOp = D3DTOP_MODULATE;
    stage.colorArg1 = stage.alphaArg1 = D3DTA_TEXTURE;
    stage.colorArg2 = stage.alphaArg2 = D3DTA_TFACTOR;
    m_stageStates.push_back(stage);
}

void cMaterial::Clone(cMaterialPtr& out) const
{
    auto* copy = new cMaterial();
    copy->m_layers = m_layers;
    copy->m_stageStates = m_stageStates;
    copy->m_pBlendState = m_pBlendState;
    copy->SetEffect(m_pEffect);
    copy->m_flags = m_flags;
    out.Reset(copy);
}

void cMaterial::Clear()
{
    SetEffect(nullptr);
    m_stageStates.clear();
    m_stageStates.shrink_to_fit();
    m_layers.clear();
    m_layers.shrink_to_fit();
}

void cMaterial::SetUvOffset(float u, float v)
{
    for (cTextureLayer& layer : m_layers)
    {
        layer.m_matrix.m[3][0] = u;
        layer.m_matrix.m[3][1] = v;
        layer.m_matrix.m[3][2] = 0.0f;
    }
}

void cMaterial::SetFilter(uint32_t filter)
{
    for (cTextureLayer& layer : m_layers)
        layer.SetFilter(filter);
}

void cMaterial::SetBlendMode(int mode)
{
    m_pBlendState = SharedBlend(mode != 0, mode == 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

void cMaterial::SetEffect(cShaderResource* effect)
{
    if (effect)
        effect->Acquire();
    cShaderResource* old = m_pEffect;
    m_pEffect = effect;
    ReleaseResource(old);
}

void cMaterial::Apply() const
{
    cGraphics* graphics = cGraphics::GetInstance();
    // An opaque material drawn at full alpha is drawn without blending.
    const cBlendState* blend = m_pBlendState;
    if (IsOpaque() && graphics->m_constantColor.a == 1.0f)
        blend = graphics->GetDisabledBlendState();
    graphics->EndEffectMode();
    if (blend)
        graphics->SetBlendState(blend);
    const uint32_t layers = uint32_t(std::min<size_t>(m_layers.size(), kMaxStages));
    for (uint32_t i = 0; i < layers; ++i)
    {
        const cTextureLayer& layer = m_layers[i];
        // A layer without a texture keeps whatever its stage had (a caller may have bound one); its sampler and
        // combiners still apply. A picture that is missing shows as the checker rather than the stage's last one.
        if (cDirectXTexture* texture = TextureToDraw(layer))
        {
            texture->Bind(i);
            cMatrix matrix = layer.m_matrix;
            graphics->SetTextureTransform(i, texture->AdjustTextureMatrix(matrix));
        }
        graphics->SetSamplerState(i, layer.GetSamplerState());
        if (i < m_stageStates.size())
            graphics->SetTextureStageState(i, m_stageStates[i]);
    }
    graphics->UnbindStagesFrom(layers);
}

void cMaterial::UpdateEffectVariables() const
{
    if (!AreEffectsEnabled() || !m_pEffect || !m_pEffect->GetEffect())
        return;
    m_pEffect->GetEffect()->UpdateVariables();
}
