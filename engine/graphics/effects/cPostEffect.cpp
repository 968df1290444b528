/*
 * Post-effect passes that draw a source texture into a target through a full-screen quad. A pass's
 * Render calls BeginFrame, sets its own stages or effect values, then calls FinishFrame.
 * BeginFrame binds the target and its viewport, a clamped sampler on stage 0 and the source
 * texture. FinishFrame draws the quad and puts the game viewport back. The static helpers size
 * targets either from a texture or, when given null, from the screen. CreatePostEffect maps a
 * post-effect name to its pass class and effect name.
 */
#include "engine/graphics/effects/cPostEffect.h"

#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/effects/cDownsamplePostEffect.h"
#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/effects/cGaussBlurPostEffect.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/effects/cMotionBlurPostEffect.h"
#include "engine/graphics/device/cScreenQuad.h"
#include "engine/graphics/effects/cTextureBlenderPostEffect.h"

cPostEffect::cPostEffect(const std::string& effectName)
{
    m_shader.SetByName(effectName);
}

cPostEffect::~cPostEffect() = default;

cEffect* cPostEffect::GetEffect() const
{
    // Null when no shader resource is held or when the resource holds no effect.
    return m_shader.Get() ? m_shader.Get()->GetEffect() : nullptr;
}

void cPostEffect::DrawQuad()
{
    // The effect's variables are pushed before the quad is drawn and the effect is ended after it;
    // with no effect, only the quad is drawn.
    cEffect* effect = GetEffect();
    if (effect)
        effect->UpdateVariables();
    cScreenQuad::GetInstance()->Draw(false);
    if (effect)
        effect->End();
}

void cPostEffect::ApplyTargetViewport(cDirectXTexture* target)
{
    cGraphics* graphics = cGraphics::GetInstance();
    // For a target, the viewport covers the whole texture with depth 0 to 1; for example, a
    // 256x128 target gives (0, 0, 256, 128).
    if (target)
        graphics->SetViewport(cGameViewport{0, 0, target->GetWidth(), target->GetHeight(), 0.0f, 1.0f});
    else
        graphics->SetViewport(graphics->GetGameViewport());
}

void cPostEffect::GetTextureSize(cDirectXTexture* texture, float& width, float& height)
{
    if (texture)
    {
        width = static_cast<float>(texture->GetWidth());
        height = static_cast<float>(texture->GetHeight());
        return;
    }
    // Only x1 and y1 are used as the width and height (x0 and y0 are read but unused), so a rect
    // of 0, 0, 640, 480 gives 640x480.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cGraphics::GetInstance()->GetScreenRect(x0, y0, x1, y1);
    width = static_cast<float>(x1);
    height = static_cast<float>(y1);
}

void cPostEffect::SetClampedLinearSampler(uint32_t sampler)
{
    cGraphics* graphics = cGraphics::GetInstance();
    // Fetches the device's state object for these address modes and filter and binds that object,
    // not a local copy.
    graphics->SetSamplerState(sampler, graphics->GetSamplerState(cSamplerState{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, 1}));
}

void cPostEffect::BeginFrame(cDirectXTexture* source, cDirectXTexture* target)
{
    cGraphics* graphics = cGraphics::GetInstance();
    // The viewport is set after the target change, so the pass draws with the viewport chosen
    // here.
    graphics->SetRenderTarget(target);
    ApplyTargetViewport(target);
    SetClampedLinearSampler(0);
    graphics->SetTexture(0, source);
}

void cPostEffect::FinishFrame()
{
    DrawQuad();
    // The game viewport is restored so that later drawing does not inherit the size of the target.
    ApplyTargetViewport(nullptr);
}

cDirectXTexture* cPostEffect::MakeTarget(uint32_t width, uint32_t height)
{
    // Until release, the unique_ptr owns the texture, so a failed Create frees it; release then
    // hands ownership to the caller.
    auto texture = std::make_unique<cDirectXTexture>();
    if (!texture->Create(width, height, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true))
        return nullptr;
    return texture.release();
}

std::unique_ptr<cPostEffect> CreatePostEffect(const std::string& name)
{
    // Both blur names use the "gaussblur" effect; the flag is true only for "pe_hblur".
    if (name == "pe_hblur" || name == "pe_vblur")
        return std::make_unique<cGaussBlurPostEffect>("gaussblur", name == "pe_hblur");
    if (name == "pe_downfilter4")
        return std::make_unique<cDownsamplePostEffect>("downsample4");
    if (name == "pe_motionblur")
        return std::make_unique<cMotionBlurPostEffect>("pe_motionblur");
    if (name == "textureblender")
        return std::make_unique<cTextureBlenderPostEffect>("textureblender");
    return nullptr;
}
