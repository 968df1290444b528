#pragma once

#include <array>

// The sample tables the post effects hand to their effects.

// Five taps of a normal distribution of variance 0.64 at -2 .. 2 texels along one axis of a w x h source: each
// offset is (k / w, 0) for a horizontal blur or (0, k / h) for a vertical one; each weight, normalised so the five
// sum to 1, is repeated in all four components.
struct cGaussianSamples
{
    std::array<std::array<float, 2>, 5> offsets{};
    std::array<std::array<float, 4>, 5> weights{};
};
cGaussianSamples ComputeGaussianSamples(float width, float height, bool horizontal);

// The four taps of a 4x downsample of a w x h source: (0, 0), (2 / w, 0), (0, 2 / h), (2 / w, 2 / h).
std::array<std::array<float, 2>, 4> ComputeDownsampleOffsets(float width, float height);

// 1 / size, or 0 for a size of 0 (a source without a texture), so no table holds an infinity.
float TexelStep(float size);
