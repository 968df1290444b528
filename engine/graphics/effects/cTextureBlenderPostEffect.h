#pragma once

#include "engine/graphics/effects/cPostEffect.h"

// Blends the source (stage 0) with a second texture (stage 1) by two factors, into a logical-screen-sized target.
class cTextureBlenderPostEffect : public cPostEffect
{
public:
    using cPostEffect::cPostEffect;

    cDirectXTexture* CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;

    // Not owned.
    cDirectXTexture* m_pSecondTexture = nullptr;
    float m_blendFactor1 = 0.5f;
    float m_blendFactor2 = 0.5f;
};
