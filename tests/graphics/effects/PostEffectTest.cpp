/*
 * Tests post effects on a windowed 1024 x 768 test device with a 256 x 128 managed source texture.
 * CreatePostEffect maps a name to an effect, and each effect makes its render target through
 * CreateTarget. Render binds the source, sets the target's viewport, draws a screen quad and then
 * restores the game viewport. The tests read the device's call log and bound state to check sizes,
 * call order and sampler settings.
 */
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/effects/cGaussBlurPostEffect.h"
#include "engine/graphics/effects/cPostEffect.h"
#include "engine/graphics/effects/cTextureBlenderPostEffect.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PostEffectTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        // The source's size drives the blur offsets checked below: a 256-wide source gives taps
        // from -2 / 256 to 2 / 256.
        ASSERT_TRUE(m_source.Create(256, 128, 2, D3DPOOL_MANAGED, false));
    }
    // The viewports the device was given, in order.
    std::vector<cGpuCall> Viewports() const
    {
        std::vector<cGpuCall> calls;
        for (const cGpuCall& call : Device()->GetCallLog())
            if (call.kind == eGpuCall::Viewport)
                calls.push_back(call);
        return calls;
    }

    cDirectXTexture m_source;
};

TEST_F(PostEffectTest, EveryNameMakesItsKindWithItsTargetSize)
{
    struct Case
    {
        const char* name;
        uint32_t width, height;
    };
    const cGameViewport& viewport = m_pGraphics->GetGameViewport();
    // Blur and downfilter targets are a quarter of the game viewport in each direction. The motion
    // blur's target takes the whole viewport, and the blender's target is 1024 x 768.
    const Case cases[] = {{"pe_hblur", viewport.width / 4, viewport.height / 4},
                          {"pe_vblur", viewport.width / 4, viewport.height / 4},
                          {"pe_downfilter4", viewport.width / 4, viewport.height / 4},
                          {"pe_motionblur", viewport.width, viewport.height},
                          {"textureblender", 1024, 768}};
    for (const Case& c : cases)
    {
        std::unique_ptr<cPostEffect> effect = CreatePostEffect(c.name);
        ASSERT_NE(effect, nullptr) << c.name;
        std::unique_ptr<cDirectXTexture> target(effect->CreateTarget());
        ASSERT_NE(target, nullptr) << c.name;
        EXPECT_EQ(target->GetWidth(), c.width) << c.name;
        EXPECT_EQ(target->GetHeight(), c.height) << c.name;
        EXPECT_TRUE(target->renderTarget) << c.name;
    }
    // An unknown name gives null rather than a default effect.
    EXPECT_EQ(CreatePostEffect("pe_unknown"), nullptr);
    for (const bool horizontal : {true, false})
    {
        const std::unique_ptr<cPostEffect> blur = CreatePostEffect(horizontal ? "pe_hblur" : "pe_vblur");
        const auto* gauss = dynamic_cast<const cGaussBlurPostEffect*>(blur.get());
        ASSERT_NE(gauss, nullptr);
        EXPECT_EQ(gauss->IsHorizontal(), horizontal);
    }
}

TEST_F(PostEffectTest, BlurWithoutAnEffectDrawsThePlainQuadIntoTheBackBufferAndRestoresTheViewport)
{
    cGaussBlurPostEffect blur("gaussblur", true);
    Device()->ClearCallLog();
    // No effect file is loaded, so Render falls back to one plain quad draw; a null target means
    // the back buffer.
    blur.Render(&m_source, nullptr);
    EXPECT_EQ(Count(eGpuCall::Draw), 1u) << "the unit quad";
    EXPECT_NE(Device()->GetTexture(0), nullptr) << "the source on stage 0";
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_MINFILTER), uint32_t(D3DTEXF_LINEAR));
    const D3DVIEWPORT9& vp = Device()->GetViewport();
    EXPECT_EQ(vp.Width, m_pGraphics->GetGameViewport().width) << "the game viewport is back";
    EXPECT_EQ(vp.Height, m_pGraphics->GetGameViewport().height);
    // The taps follow the source's size: (-2 / w, 0) .. (2 / w, 0).
    EXPECT_FLOAT_EQ(blur.GetSamples().offsets[0][0], -2.0f / 256.0f);
    EXPECT_EQ(blur.GetSamples().offsets[0][1], 0.0f);
    EXPECT_FLOAT_EQ(blur.GetSamples().offsets[4][0], 2.0f / 256.0f);
}

TEST_F(PostEffectTest, TargetGetsItsOwnViewportForTheDraw)
{
    std::unique_ptr<cPostEffect> motion = CreatePostEffect("pe_motionblur");
    cDirectXTexture target;
    // This default-pool render target is smaller than the viewport, so a viewport left over from
    // before would show in the checks.
    ASSERT_TRUE(target.Create(64, 32, 2, D3DPOOL_DEFAULT, true));
    Device()->ClearCallLog();
    motion->Render(&m_source, &target);
    EXPECT_EQ(Count(eGpuCall::Clear), 1u) << "the motion blur clears its target";
    // The loop keeps the index of the last draw and the last clear, so the comparison proves the
    // clear happens before the draw.
    size_t drawAt = 0, clearAt = 0, i = 0;
    for (const cGpuCall& call : Device()->GetCallLog())
    {
        drawAt = call.kind == eGpuCall::Draw ? i : drawAt;
        clearAt = call.kind == eGpuCall::Clear ? i : clearAt;
        ++i;
    }
    EXPECT_LT(clearAt, drawAt);
    const std::vector<cGpuCall> viewports = Viewports();
    ASSERT_GE(viewports.size(), 2u);
    // The first viewport must match the 64 x 32 target, and the last must be the game viewport
    // again.
    EXPECT_EQ(viewports.front().c, 64u);
    EXPECT_EQ(viewports.front().d, 32u);
    EXPECT_EQ(viewports.back().c, m_pGraphics->GetGameViewport().width) << "the game viewport after the pass";
}

TEST_F(PostEffectTest, BlenderBindsTheSecondTextureOnStageOne)
{
    cTextureBlenderPostEffect blender("textureblender");
    // Both blend factors start at one half.
    EXPECT_EQ(blender.m_blendFactor1, 0.5f);
    EXPECT_EQ(blender.m_blendFactor2, 0.5f);
    cDirectXTexture second;
    ASSERT_TRUE(second.Create(16, 16, 2, D3DPOOL_MANAGED, false));
    // The second texture is set directly on the public member before rendering.
    blender.m_pSecondTexture = &second;
    blender.Render(&m_source, nullptr);
    EXPECT_NE(Device()->GetTexture(1), nullptr);
    EXPECT_EQ(Device()->GetSamplerState(1, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(Count(eGpuCall::Draw), 1u);
}

} // namespace
