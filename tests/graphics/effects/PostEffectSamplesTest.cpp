/*
 * Checks the sample tables that post effects use. ComputeGaussianSamples gives five weights, each
 * repeated across four components, and five offsets one texel apart along a single axis.
 * ComputeDownsampleOffsets gives four taps on a two-texel grid. A zero source size must give zero
 * offsets.
 */
#include "engine/graphics/effects/PostEffectSamples.h"

#include <gtest/gtest.h>

namespace {

TEST(PostEffectSamples, GaussianWeightsSumToOneAndAreSymmetric)
{
    const cGaussianSamples samples = ComputeGaussianSamples(256.0f, 128.0f, true);
    float sum = 0.0f;
    for (const auto& weight : samples.weights)
    {
        sum += weight[0];
        EXPECT_EQ(weight[0], weight[1]);
        EXPECT_EQ(weight[0], weight[2]);
        EXPECT_EQ(weight[0], weight[3]);
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_EQ(samples.weights[0][0], samples.weights[4][0]);
    EXPECT_EQ(samples.weights[1][0], samples.weights[3][0]);
    // The reference weights sum to 1 and mirror each other around the middle tap.
    const float expected[5] = {0.02193f, 0.228512f, 0.499116f, 0.228512f, 0.02193f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(samples.weights[i][0], expected[i], 2e-6f) << i;
}

TEST(PostEffectSamples, BlurOffsetsRunAlongTheirAxis)
{
    const cGaussianSamples horizontal = ComputeGaussianSamples(200.0f, 100.0f, true);
    const cGaussianSamples vertical = ComputeGaussianSamples(200.0f, 100.0f, false);
    for (int i = 0; i < 5; ++i)
    {
        // k runs from -2 to 2. With a 200-wide source the horizontal offsets are therefore -0.01,
        // -0.005, 0, 0.005 and 0.01, and the weights are the same for both axes.
        const float k = static_cast<float>(i - 2);
        EXPECT_FLOAT_EQ(horizontal.offsets[i][0], k / 200.0f);
        EXPECT_EQ(horizontal.offsets[i][1], 0.0f);
        EXPECT_EQ(vertical.offsets[i][0], 0.0f);
        EXPECT_FLOAT_EQ(vertical.offsets[i][1], k / 100.0f);
        EXPECT_EQ(horizontal.weights[i], vertical.weights[i]);
    }
}

TEST(PostEffectSamples, DownsampleTakesFourTapsTwoTexelsApart)
{
    const auto offsets = ComputeDownsampleOffsets(64.0f, 32.0f);
    EXPECT_EQ(offsets[0], (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(offsets[1], (std::array<float, 2>{2.0f / 64.0f, 0.0f}));
    EXPECT_EQ(offsets[2], (std::array<float, 2>{0.0f, 2.0f / 32.0f}));
    EXPECT_EQ(offsets[3], (std::array<float, 2>{2.0f / 64.0f, 2.0f / 32.0f}));
}

TEST(PostEffectSamples, ASourceWithoutSizeGivesZeroOffsetsNotInfinities)
{
    const cGaussianSamples samples = ComputeGaussianSamples(0.0f, 0.0f, true);
    for (const auto& offset : samples.offsets)
        EXPECT_EQ(offset[0], 0.0f);
    EXPECT_EQ(ComputeDownsampleOffsets(0.0f, 0.0f)[3], (std::array<float, 2>{0.0f, 0.0f}));
}

} // namespace
