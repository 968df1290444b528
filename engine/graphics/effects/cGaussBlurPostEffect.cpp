/*
 * Runs one direction of the separable blur into a quarter-size target. Each Render recomputes the
 * five taps from the source size and keeps them for GetSamples. It then binds source and target,
 * and, when an effect is loaded, sends the offsets, weights and half-texel shift before finishing
 * the frame.
 */
#include "engine/graphics/effects/cGaussBlurPostEffect.h"

#include "engine/graphics/models/GSceneFormat.h"
#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/device/cGraphics.h"

cGaussBlurPostEffect::cGaussBlurPostEffect(const std::string& effectName, bool horizontal)
    : cPostEffect(effectName), m_horizontal(horizontal)
{
}

cDirectXTexture* cGaussBlurPostEffect::CreateTarget()
{
    const cGameViewport& viewport = cGraphics::GetInstance()->GetGameViewport();
    // With a 1280 x 720 viewport the target is 320 x 180.
    return MakeTarget(viewport.width >> 2, viewport.height >> 2);
}

void cGaussBlurPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target)
{
    float width = 0.0f, height = 0.0f;
    GetTextureSize(source, width, height);
    // The taps are recomputed and stored even without an effect, so GetSamples always reflects the
    // last source.
    m_samples = ComputeGaussianSamples(width, height, m_horizontal);
    BeginFrame(source, target);
    if (cEffect* effect = GetEffect())
    {
        GSceneVector2 offsets[5];
        cVector4 weights[5];
        for (int i = 0; i < 5; ++i)
        {
            offsets[i] = GSceneVector2{m_samples.offsets[i][0], m_samples.offsets[i][1]};
            const auto& w = m_samples.weights[i];
            weights[i] = cVector4{w[0], w[1], w[2], w[3]};
        }
        // The half-texel shift that lines texels up with pixels.
        effect->GetVariable("g_VerticesOffset").SetVector2(GSceneVector2{-0.5f * TexelStep(width), 0.5f * TexelStep(height)});
        effect->GetVariable("g_SampleOffsets").SetVector2Array(offsets, 5);
        // The weights are converted to cVector4 so that each tap sends four floats.
        effect->GetVariable("g_SampleWeights").SetVectorArray(weights, 5);
    }
    FinishFrame();
}
