/*
 * Builds the tap tables that the blur and downsample effects hand to their shaders, in the
 * source's texture coordinates.
 */
#include "engine/graphics/effects/PostEffectSamples.h"

#include <cmath>

float TexelStep(float size)
{
    return size > 0.0f ? 1.0f / size : 0.0f;
}

cGaussianSamples ComputeGaussianSamples(float width, float height, bool horizontal)
{
    cGaussianSamples samples;
    const float stepX = horizontal ? TexelStep(width) : 0.0f;
    const float stepY = horizontal ? 0.0f : TexelStep(height);
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        const float k = static_cast<float>(i - 2);
        samples.offsets[i] = {k * stepX, k * stepY};
        // The square-root factor is the same for every tap and cancels in the normalisation below.
        // Relative weights of 1, 0.458 and 0.044 for |k| = 0, 1 and 2 sum to 1.903, and become
        // 0.525, 0.241 and 0.023.
        const float weight = std::exp(-k * k / 1.28f) / std::sqrt(4.0212388f);
        samples.weights[i] = {weight, weight, weight, weight};
        sum += weight;
    }
    for (auto& weight : samples.weights)
        for (float& component : weight)
            component /= sum;
    return samples;
}

std::array<std::array<float, 2>, 4> ComputeDownsampleOffsets(float width, float height)
{
    // The steps are two texels, so a 256-wide source gives u = 2 / 256 = 0.0078125.
    const float u = 2.0f * TexelStep(width);
    const float v = 2.0f * TexelStep(height);
    return {{{0.0f, 0.0f}, {u, 0.0f}, {0.0f, v}, {u, v}}};
}
