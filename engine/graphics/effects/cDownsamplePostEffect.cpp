/*
 * Sizes its target at a quarter of the game viewport. When an effect is loaded, it feeds that
 * effect the four downsample taps for the source, then draws the frame.
 */
#include "engine/graphics/effects/cDownsamplePostEffect.h"

#include "engine/graphics/models/GSceneFormat.h"
#include "engine/graphics/effects/PostEffectSamples.h"
#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/device/cGraphics.h"

cDirectXTexture* cDownsamplePostEffect::CreateTarget()
{
    const cGameViewport& viewport = cGraphics::GetInstance()->GetGameViewport();
    // >> 2 divides by four, rounding down: a 1280 x 720 viewport gives 320 x 180.
    return MakeTarget(viewport.width >> 2, viewport.height >> 2);
}

void cDownsamplePostEffect::Render(cDirectXTexture* source, cDirectXTexture* target)
{
    if (cEffect* effect = GetEffect())
    {
        float width = 0.0f, height = 0.0f;
        GetTextureSize(source, width, height);
        // A source of size 0 gives steps of 0, so all four taps fall on (0, 0).
        const auto taps = ComputeDownsampleOffsets(width, height);
        GSceneVector2 offsets[4];
        for (int i = 0; i < 4; ++i)
            offsets[i] = GSceneVector2{taps[i][0], taps[i][1]};
        effect->GetVariable("g_TextureOffsets").SetVector2Array(offsets, 4);
    }
    BeginFrame(source, target);
    FinishFrame();
}
