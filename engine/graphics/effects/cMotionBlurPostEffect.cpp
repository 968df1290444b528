/*
 * Renders into a full-viewport target. Render binds source and target, clears the colour and
 * finishes the frame without setting any effect parameter.
 */
#include "engine/graphics/effects/cMotionBlurPostEffect.h"

#include "engine/graphics/device/cGraphics.h"

cDirectXTexture* cMotionBlurPostEffect::CreateTarget()
{
    const cGameViewport& viewport = cGraphics::GetInstance()->GetGameViewport();
    return MakeTarget(viewport.width, viewport.height);
}

void cMotionBlurPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target)
{
    BeginFrame(source, target);
    // Only the colour is cleared, to 0; the 1.0 depth and 0 stencil values go unused with this
    // flag.
    cGraphics::GetInstance()->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    FinishFrame();
}
