/*
 * Blends the source with a second texture into a target the size of the logical screen; blend
 * weights reach the shader only when an effect exists.
 */
#include "engine/graphics/effects/cTextureBlenderPostEffect.h"

#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/device/cGraphics.h"

cDirectXTexture* cTextureBlenderPostEffect::CreateTarget()
{
    float width = 0.0f, height = 0.0f;
    GetTextureSize(nullptr, width, height);
    // The float size is truncated to whole pixels.
    return MakeTarget(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

void cTextureBlenderPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target)
{
    BeginFrame(source, target);
    // Stage 1 gets the same clamped sampler that BeginFrame gave stage 0.
    SetClampedLinearSampler(1);
    if (cEffect* effect = GetEffect())
    {
        effect->GetVariable("g_BlendFactor1").SetFloat(m_blendFactor1);
        effect->GetVariable("g_BlendFactor2").SetFloat(m_blendFactor2);
    }
    // The second texture is bound after BeginFrame has put the source on stage 0.
    cGraphics::GetInstance()->SetTexture(1, m_pSecondTexture);
    FinishFrame();
}
