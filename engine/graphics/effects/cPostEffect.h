#pragma once

#include "engine/graphics/effects/cShaderResource.h"

#include <memory>
#include <string>

class cDirectXTexture;
class cEffect;

// A pass that draws a source texture through an effect into a target (a render-target texture, or the current
// render target of the stack / the back buffer for null): the gaussian blur, the 4x downsample, the motion blur
// and the two-texture blender. The effects switch is off in this game, so the shader resources hold no effect and
// every pass draws the plain textured unit quad; the effect parameters are set only when an effect exists.
class cPostEffect
{
public:
    // Holds the shader resource of the effect's name.
    explicit cPostEffect(const std::string& effectName);
    virtual ~cPostEffect();
    cPostEffect(const cPostEffect&) = delete;
    cPostEffect& operator=(const cPostEffect&) = delete;

    // Through the effect when there is one (fed, begun and ended around the quad), else the plain unit quad.
    void DrawQuad();
    // A new render-target texture of the size the pass draws into (caller owns it); null when it cannot be made.
    virtual cDirectXTexture* CreateTarget() = 0;
    virtual void Render(cDirectXTexture* source, cDirectXTexture* target) = 0;

    // The target's size, or the game viewport for null.
    static void ApplyTargetViewport(cDirectXTexture* target);
    // The texture's size, or the logical screen's for null.
    static void GetTextureSize(cDirectXTexture* texture, float& width, float& height);

protected:
    // The effect of the shader resource, or null (always, in this build).
    cEffect* GetEffect() const;
    // What every pass begins with: the target current with its viewport, sampler 0 clamped and linear, the source
    // on stage 0. The pass then sets what is its own and ends with FinishFrame.
    void BeginFrame(cDirectXTexture* source, cDirectXTexture* target);
    // The quad, then the game viewport again.
    void FinishFrame();
    // Sets the shared clamped, linear sampler state on the sampler.
    static void SetClampedLinearSampler(uint32_t sampler);
    // A render target of the size in the A8R8G8B8 format; null (logged by the texture) when it cannot be made.
    static cDirectXTexture* MakeTarget(uint32_t width, uint32_t height);

    cShaderRef m_shader;
};

// The pass of a post-effect name: "pe_hblur" and "pe_vblur" (gaussian "gaussblur"), "pe_downfilter4" (downsample
// "downsample4"), "pe_motionblur" (motion blur "pe_motionblur"), "textureblender"; null for any other name.
std::unique_ptr<cPostEffect> CreatePostEffect(const std::string& name);
