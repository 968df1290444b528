#pragma once

#include "engine/graphics/effects/PostEffectSamples.h"
#include "engine/graphics/effects/cPostEffect.h"

// One direction of a separable gaussian blur (five taps), into a quarter-size target.
class cGaussBlurPostEffect : public cPostEffect
{
public:
    cGaussBlurPostEffect(const std::string& effectName, bool horizontal);

    cDirectXTexture* CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;

    bool IsHorizontal() const { return m_horizontal; }
    // The taps of the last Render.
    const cGaussianSamples& GetSamples() const { return m_samples; }

private:
    bool m_horizontal;
    cGaussianSamples m_samples;
};
