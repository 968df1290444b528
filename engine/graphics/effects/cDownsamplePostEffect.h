#pragma once

#include "engine/graphics/effects/cPostEffect.h"

// A 4x downsample (four taps two texels apart) into a quarter-size target.
class cDownsamplePostEffect : public cPostEffect
{
public:
    using cPostEffect::cPostEffect;

    cDirectXTexture* CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;
};
