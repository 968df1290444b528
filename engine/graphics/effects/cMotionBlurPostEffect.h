#pragma once

#include "engine/graphics/effects/cPostEffect.h"

// Motion blur: the target (game-viewport sized) is cleared, then the source is drawn through the effect.
class cMotionBlurPostEffect : public cPostEffect
{
public:
    using cPostEffect::cPostEffect;

    cDirectXTexture* CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;
};
