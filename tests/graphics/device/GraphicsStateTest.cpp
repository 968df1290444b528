/*
 * Tests how the graphics wrapper caches device state against a recording device, using Device() to
 * read back what was written and the call log to count writes. Blend and sampler states are
 * interned so equal requests return one pointer, and setting a pointer already in place writes
 * nothing. Reset restores device defaults, clears the per-stage caches and rebuilds pooled render
 * targets at the new mode. Lights share a small pool of device indices, and the matrix products
 * are rebuilt only when one of their inputs changes.
 */
#include "engine/core/geometry/Color.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cLight.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class GraphicsStateTest : public GraphicsTest
{
protected:
    // Each test gets a freshly created 1024 x 768 device, so caches start invalidated and the call
    // log starts from device creation.
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
    }
};

TEST_F(GraphicsStateTest, DisabledBlendStatesShareOneInstance)
{
    // Two disabled states that differ only in src and dest resolve to the same pointer, so blend
    // factors never split the cache while blending is off.
    cBlendState a;
    cBlendState b;
    b.src = D3DBLEND_ONE;
    b.dest = D3DBLEND_ZERO;
    EXPECT_EQ(m_pGraphics->GetBlendState(a), m_pGraphics->GetBlendState(b));
    cBlendState enabled = a;
    enabled.enabled = true;
    const cBlendState* shared = m_pGraphics->GetBlendState(enabled);
    EXPECT_NE(shared, m_pGraphics->GetBlendState(a));
    EXPECT_EQ(shared, m_pGraphics->GetBlendState(enabled));
    EXPECT_TRUE(shared->enabled);
    EXPECT_FALSE(m_pGraphics->GetBlendState(a)->enabled) << "a disabled request never finds an enabled state";
}

TEST_F(GraphicsStateTest, BlendStateWritesOnlyWhatChanged)
{
    cBlendState alpha;
    alpha.enabled = true;
    m_pGraphics->SetBlendState(m_pGraphics->GetBlendState(alpha));
    // The log is cleared after switching to alpha blending, so only the difference to additive is
    // counted: dest and alphaDest change, enable and src do not, giving exactly two writes.
    Device()->ClearCallLog();
    cBlendState additive = alpha;
    additive.dest = D3DBLEND_ONE;
    additive.alphaDest = D3DBLEND_ONE;
    m_pGraphics->SetBlendState(m_pGraphics->GetBlendState(additive));
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_SRCBLEND), 0u);
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_DESTBLEND), 1u);
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_DESTBLENDALPHA), 1u);
    Device()->ClearCallLog();
    m_pGraphics->SetBlendState(m_pGraphics->GetBlendState(additive));
    // The skip is decided by pointer identity, which is why interning in GetBlendState matters.
    EXPECT_TRUE(Device()->GetCallLog().empty()) << "the same shared state is skipped";
    // A default cBlendState is disabled (as state a shows), so this turns the device's alpha-blend
    // enable back to 0.
    m_pGraphics->SetBlendState(m_pGraphics->GetBlendState(cBlendState{}));
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
}

TEST_F(GraphicsStateTest, SamplerStatesAreSharedAndWrittenOnce)
{
    // The third field picks filtering: 1 gives a linear min filter here, 3 an anisotropic mag
    // filter on stage 1, and 2 adds a linear mip filter in the next test.
    const cSamplerState* linear = m_pGraphics->GetSamplerState(cSamplerState{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, 1});
    EXPECT_EQ(linear, m_pGraphics->GetSamplerState(cSamplerState{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, 1}));
    m_pGraphics->SetSamplerState(0, linear);
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_MINFILTER), D3DTEXF_LINEAR);
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_ADDRESSU), D3DTADDRESS_CLAMP);
    // The count is taken after the first write so that re-setting the same pointer on stage 0 can
    // be shown to add none.
    const size_t writes = Count(eGpuCall::SamplerState);
    m_pGraphics->SetSamplerState(0, linear);
    EXPECT_EQ(Count(eGpuCall::SamplerState), writes);
    m_pGraphics->SetSamplerState(1, m_pGraphics->GetSamplerState(cSamplerState{1, 1, 3}));
    EXPECT_EQ(Device()->GetSamplerState(1, D3DSAMP_MAGFILTER), D3DTEXF_ANISOTROPIC);
}

TEST_F(GraphicsStateTest, ResetForgetsTheSamplerStatesSetBeforeIt)
{
    const cSamplerState* trilinear =
        m_pGraphics->GetSamplerState(cSamplerState{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, 2});
    m_pGraphics->SetSamplerState(0, trilinear);
    // After Reset the device is back at wrap addressing and the stage 0 cache is null, so setting
    // the same pointer again must write it rather than be skipped as unchanged.
    ASSERT_TRUE(m_pGraphics->Reset(Mode(800, 600, true)));
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_ADDRESSU), D3DTADDRESS_WRAP) << "the device is at its defaults";
    EXPECT_EQ(m_pGraphics->GetCachedSamplerState(0), nullptr);
    m_pGraphics->SetSamplerState(0, trilinear);
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_ADDRESSU), D3DTADDRESS_CLAMP);
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_MINFILTER), D3DTEXF_LINEAR);
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_MIPFILTER), D3DTEXF_LINEAR);
}

TEST_F(GraphicsStateTest, StageFieldsAreWrittenOnlyOnChange)
{
    cTextureStageState s;
    s.colorOp = D3DTOP_MODULATE;
    s.alphaOp = D3DTOP_SELECTARG1;
    m_pGraphics->SetTextureStageState(0, s);
    const size_t first = Count(eGpuCall::StageState);
    // The first set writes every field because the cache starts invalidated; an identical set then
    // writes none, and changing colorArg1 alone writes one entry whose b field names that stage
    // state.
    EXPECT_GE(first, 6u) << "an invalidated cache writes every field";
    m_pGraphics->SetTextureStageState(0, s);
    EXPECT_EQ(Count(eGpuCall::StageState), first);
    s.colorArg1 = D3DTA_DIFFUSE;
    Device()->ClearCallLog();
    m_pGraphics->SetTextureStageState(0, s);
    ASSERT_EQ(Count(eGpuCall::StageState), 1u);
    EXPECT_EQ(Device()->GetCallLog()[0].b, uint32_t(D3DTSS_COLORARG1));
}

TEST_F(GraphicsStateTest, TextureFactorCarriesTheConstantColour)
{
    // With lighting off the constant colour reaches the device as the texture factor; with
    // lighting on it moves into the material diffuse (green 0.5), with the material as the diffuse
    // source, and stage 0 reads diffuse instead of TFACTOR.
    m_pGraphics->m_constantColor = cColor(1.0f, 0.5f, 0.0f, 1.0f);
    cTextureStageState s;
    s.colorOp = D3DTOP_MODULATE;
    s.colorArg2 = D3DTA_TFACTOR;
    m_pGraphics->SetTextureStageState(0, s);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_TEXTUREFACTOR), PackColor(1.0f, 1.0f, 0.5f, 0.0f));
    m_pGraphics->SetLighting(true);
    m_pGraphics->SetTextureStageState(0, s);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_DIFFUSEMATERIALSOURCE), D3DMCS_MATERIAL);
    EXPECT_FLOAT_EQ(Device()->GetMaterial().Diffuse.g, 0.5f);
    EXPECT_EQ(Device()->GetTextureStageState(0, D3DTSS_COLORARG2), D3DTA_DIFFUSE) << "lit stage 0 reads diffuse";
}

TEST_F(GraphicsStateTest, UnbindingATextureDisablesItsStage)
{
    // Unbinding clears both the device slot and the cached pointer, and disables the stage's
    // colour op and texture transform, so the cache holds nothing that refers to the texture
    // destroyed below.
    std::unique_ptr<cDirectXTexture> texture(CreateWhiteTexture());
    cTextureStageState s;
    s.colorOp = D3DTOP_MODULATE;
    s.alphaOp = D3DTOP_MODULATE;
    m_pGraphics->SetTextureStageState(2, s);
    m_pGraphics->SetTexture(2, texture.get());
    EXPECT_NE(Device()->GetTexture(2), nullptr);
    m_pGraphics->SetTexture(2, nullptr);
    EXPECT_EQ(Device()->GetTexture(2), nullptr);
    EXPECT_EQ(Device()->GetTextureStageState(2, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_EQ(Device()->GetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);
    texture.reset();
    EXPECT_EQ(m_pGraphics->GetCachedTexture(2), nullptr);
}

TEST_F(GraphicsStateTest, TwoComponentTextureTransformTakesTheTranslationInTheThirdRow)
{
    cTextureStageState s;
    s.colorOp = D3DTOP_MODULATE;
    m_pGraphics->SetTextureStageState(0, s);
    // The translation (0.25, 0.5) sits in row 3 of the 4x4 matrix, yet the device receives it in
    // row 2 (flat elements 8 and 9), which is where a two-component coordinate transform with
    // COUNT2 takes its translation.
    const cMatrix shift = MakeTranslationMatrix(cVector3(0.25f, 0.5f, 0.0f));
    m_pGraphics->SetTextureTransform(0, shift);
    const GpuMatrix& m = Device()->GetTransform(D3DTS_TEXTURE0);
    EXPECT_FLOAT_EQ(m.m[8], 0.25f);
    EXPECT_FLOAT_EQ(m.m[9], 0.5f);
    EXPECT_EQ(Device()->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_COUNT2);
}

TEST_F(GraphicsStateTest, RenderTargetPoolIsReused)
{
    // Passing nullptr makes a screen-sized target; with an empty pool both pushes create new ones,
    // so the pool stays at 0.
    m_pGraphics->PushRenderTarget(nullptr);
    m_pGraphics->PushRenderTarget(nullptr);
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 2u);
    EXPECT_EQ(m_pGraphics->GetRenderTargetPoolSize(), 0u);
    cDirectXTexture* top = m_pGraphics->GetCurrentRenderTarget();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetWidth(), 1024u) << "screen sized";
    EXPECT_EQ(Device()->GetRenderTarget(), top->GetGpuTexture());
    EXPECT_EQ(Device()->GetViewport().Width, 1024u);

    // Popping returns the top target and rebinds the one below; once both are popped, the pool
    // holds 2 and no target is current.
    EXPECT_EQ(m_pGraphics->PopRenderTarget(), top);
    EXPECT_NE(m_pGraphics->GetCurrentRenderTarget(), nullptr) << "the one below is bound again";
    cDirectXTexture* bottom = m_pGraphics->PopRenderTarget();
    EXPECT_NE(bottom, nullptr);
    EXPECT_NE(bottom, top);
    EXPECT_EQ(m_pGraphics->GetRenderTargetPoolSize(), 2u);
    EXPECT_EQ(m_pGraphics->GetCurrentRenderTarget(), nullptr);
    EXPECT_EQ(Device()->GetRenderTarget(), nullptr);

    // A push takes the pool's last entry, which is bottom because it was popped last, leaving 1 in
    // the pool; a pop on the empty stack returns null.
    m_pGraphics->PushRenderTarget(nullptr);
    EXPECT_EQ(m_pGraphics->GetRenderTargetPoolSize(), 1u) << "taken from the pool, none made";
    EXPECT_EQ(m_pGraphics->GetCurrentRenderTarget(), bottom) << "the pool's last entry";
    m_pGraphics->PopRenderTarget();
    EXPECT_EQ(m_pGraphics->PopRenderTarget(), nullptr) << "empty stack";
    EXPECT_EQ(Device()->GetRenderTarget(), nullptr);
}

TEST_F(GraphicsStateTest, ResetReplacesPooledTargetsAndEmptiesTheStack)
{
    m_pGraphics->PushRenderTarget(nullptr);
    // Reset empties the stack and sends its target back to the pool, still counted as 1, but
    // rebuilt at the new mode, so the next push is 800 wide.
    m_pGraphics->Reset(Mode(800, 600, true));
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    ASSERT_EQ(m_pGraphics->GetRenderTargetPoolSize(), 1u);
    m_pGraphics->PushRenderTarget(nullptr);
    EXPECT_EQ(m_pGraphics->GetCurrentRenderTarget()->GetWidth(), 800u) << "follows the new mode";
}

TEST_F(GraphicsStateTest, FiveLightsShareFourIndices)
{
    // The enabled count is shared by every cLight: the first four lights take indices 0 to 3 and
    // the fifth gets -1, meaning it has no device slot.
    std::vector<std::unique_ptr<cLight>> lights;
    for (int i = 0; i < 5; ++i)
    {
        lights.push_back(std::make_unique<cLight>());
        lights.back()->Enable();
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lights[size_t(i)]->GetIndex(), i);
    EXPECT_EQ(lights[4]->GetIndex(), -1);
    EXPECT_EQ(cLight::GetEnabledCount(), 4u);
    // Disabling light 2 frees index 2, which the fifth light takes when it is enabled again;
    // clearing the vector destroys every light and the enabled count drops to 0.
    lights[2]->Disable();
    EXPECT_FALSE(Device()->IsLightEnabled(2));
    lights[4]->Enable();
    EXPECT_EQ(lights[4]->GetIndex(), 2);
    EXPECT_TRUE(Device()->IsLightEnabled(2));
    lights.clear();
    EXPECT_EQ(cLight::GetEnabledCount(), 0u);
}

TEST_F(GraphicsStateTest, LightTransformAndType)
{
    cLight light;
    // Row 3 carries the position (1, 2, 3) and row 2 the direction (0, -1, 0); as the only enabled
    // light it lands at device index 0.
    cMatrix m = MakeTranslationMatrix(cVector3(1, 2, 3));
    m.m[2][0] = 0.0f;
    m.m[2][1] = -1.0f;
    m.m[2][2] = 0.0f;
    light.SetTransform(m);
    light.SetType(7);
    light.Enable();
    const D3DLIGHT9& sent = Device()->GetLight(0);
    EXPECT_EQ(sent.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(sent.Position.z, 3.0f);
    EXPECT_FLOAT_EQ(sent.Direction.y, -1.0f);
}

TEST_F(GraphicsStateTest, MatrixProductsAreComputedLazily)
{
    const cMatrix a = MakeTranslationMatrix(cVector3(1, 0, 0));
    const cMatrix b = MakeTranslationMatrix(cVector3(0, 2, 0));
    m_pGraphics->SetViewMatrix(a);
    m_pGraphics->SetProjectionMatrix(b);
    // This first call sets the baseline counts after view and projection have changed.
    m_pGraphics->GetWorldViewProjection();
    const uint32_t vp = m_pGraphics->GetViewProjectionComputations();
    const uint32_t wvp = m_pGraphics->GetWorldViewProjectionComputations();

    // Worked values: world z 3, view x 1, projection y 2 give a translation of (1, 2, 3); because
    // only the world matrix changed, view-projection is reused and only the full product is
    // rebuilt.
    m_pGraphics->SetWorldMatrix(MakeTranslationMatrix(cVector3(0, 0, 3)));
    const cMatrix& product = m_pGraphics->GetWorldViewProjection();
    EXPECT_EQ(m_pGraphics->GetViewProjectionComputations(), vp) << "world alone";
    EXPECT_EQ(m_pGraphics->GetWorldViewProjectionComputations(), wvp + 1);
    EXPECT_FLOAT_EQ(product.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(product.m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(product.m[3][2], 3.0f);

    m_pGraphics->GetWorldViewProjection();
    EXPECT_EQ(m_pGraphics->GetWorldViewProjectionComputations(), wvp + 1) << "nothing changed";

    // View becomes y 2, so both products are rebuilt once each and y sums to 2 + 2 = 4.
    m_pGraphics->SetViewMatrix(b);
    m_pGraphics->GetWorldViewProjection();
    EXPECT_EQ(m_pGraphics->GetViewProjectionComputations(), vp + 1);
    EXPECT_EQ(m_pGraphics->GetWorldViewProjectionComputations(), wvp + 2);
    EXPECT_FLOAT_EQ(m_pGraphics->GetWorldViewProjection().m[3][1], 4.0f);
}

TEST_F(GraphicsStateTest, ProjectionGoesToTheDeviceAsIs)
{
    cMatrix ortho;
    // A y-down ortho over 1024 x 768 with depth 1 to 2000; flat element 0 is m[0][0] and 13 is
    // m[3][1], so the device receives the matrix row-major and unmodified.
    MakeOrthoOffCenterMatrix(ortho, 0, 1024, 768, 0, 1, 2000);
    m_pGraphics->SetProjectionMatrix(ortho);
    EXPECT_FLOAT_EQ(Device()->GetTransform(D3DTS_PROJECTION).m[0], ortho.m[0][0]);
    EXPECT_FLOAT_EQ(Device()->GetTransform(D3DTS_PROJECTION).m[13], ortho.m[3][1]);
}
} // namespace
