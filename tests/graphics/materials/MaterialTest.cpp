/*
 * Tests cMaterial and the reference-counted cMaterialPtr on the model fixture's fake device. A
 * material holds texture layers, per-stage states and a shared blend state, and Apply pushes them
 * to the graphics cache and the device stage by stage. The pointer tests trace texture and effect
 * reference counts through Reset, Assign, Release and Clone, because the last reference to a
 * material is what releases its textures. A missing picture shows as a 2 x 2 checker rather than
 * whatever the stage held before.
 */
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/materials/cMaterialPtr.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "tests/graphics/models/ModelTestFixture.h"

#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class MaterialTest : public ModelTest
{
protected:
    // A material of the given textures, one stage state per entry of `stages`.
    static cMaterial* Layered(const std::vector<cTextureResource*>& textures, size_t stages)
    {
        auto* material = new cMaterial();
        for (cTextureResource* texture : textures)
        {
            material->m_layers.emplace_back();
            material->m_layers.back().SetTextureResource(texture);
        }
        // Colour and alpha each modulate by the texture factor, which is what the stage 0 checks
        // look for.
        cTextureStageState modulate;
        modulate.colorOp = modulate.alphaOp = D3DTOP_MODULATE;
        modulate.colorArg2 = modulate.alphaArg2 = D3DTA_TFACTOR;
        // There may be fewer stage states than layers, as in the first test, where only stage 0
        // gets a state.
        material->m_stageStates.assign(stages, modulate);
        return material;
    }
    uint32_t Stage(uint32_t stage, uint32_t type) const { return Device()->GetTextureStageState(stage, type); }
};
} // namespace

TEST_F(MaterialTest, TwoLayersWithOneStageStateApplyStageZeroAndUnbindTheRest)
{
    cMaterialPtr material;
    material.Reset(Layered({AddTexture("a"), AddTexture("b")}, 1));
    // A texture is bound on stage 2 beforehand, so the test can see Apply unbind stages past the
    // material's layers.
    m_pGraphics->SetTexture(2, material->m_layers[0].GetTexture());
    cTextureStageState select;
    select.colorOp = D3DTOP_SELECTARG1;
    // Stage 1 gets a distinct colour op, so the test can see that Apply leaves stages without a
    // stage state alone.
    m_pGraphics->SetTextureStageState(1, select);

    material->Apply();
    EXPECT_EQ(Stage(0, D3DTSS_COLOROP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(Stage(0, D3DTSS_COLORARG2), uint32_t(D3DTA_TFACTOR));
    EXPECT_EQ(Stage(1, D3DTSS_COLOROP), uint32_t(D3DTOP_SELECTARG1)) << "stage 1 keeps its combination";
    EXPECT_NE(Device()->GetTexture(0), nullptr);
    EXPECT_NE(Device()->GetTexture(1), nullptr);
    // Stages 2 to 7 are cleared in the cache, and stage 2 is cleared on the device too because it
    // held a texture.
    for (uint32_t stage = 2; stage < 8; ++stage)
        EXPECT_EQ(m_pGraphics->GetCachedTexture(stage), nullptr) << stage;
    EXPECT_EQ(Device()->GetTexture(2), nullptr);
}

TEST_F(MaterialTest, OpaqueMaterialBlendsOnlyBelowFullAlpha)
{
    cMaterialPtr material;
    material.Reset(new cMaterial());
    material->SetOpaque(true);
    // The material is opaque and the constant alpha is full, so blending is off on the device even
    // though the material's own blend state stays enabled.
    m_pGraphics->m_constantColor = cColor(1, 1, 1, 1.0f);
    material->Apply();
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(material->m_pBlendState->enabled, true) << "the material keeps its own state";

    // At half alpha the material's own blend state is bound as it is.
    m_pGraphics->m_constantColor = cColor(1, 1, 1, 0.5f);
    material->Apply();
    EXPECT_EQ(m_pGraphics->GetCurrentBlendState(), material->m_pBlendState);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(Device()->GetRenderState(D3DRS_DESTBLEND), uint32_t(D3DBLEND_INVSRCALPHA));

    material->SetOpaque(false);
    m_pGraphics->m_constantColor = cColor(1, 1, 1, 1.0f);
    material->Apply();
    EXPECT_EQ(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u) << "not opaque: blended at full alpha too";
}

TEST_F(MaterialTest, BlendModesChooseSharedStates)
{
    cMaterial material;
    const struct
    {
        int mode;
        bool enabled;
        uint32_t destination;
    } cases[] = {{0, false, D3DBLEND_INVSRCALPHA}, {1, true, D3DBLEND_INVSRCALPHA}, {2, true, D3DBLEND_ONE},
                 {7, true, D3DBLEND_INVSRCALPHA}};
    for (const auto& c : cases)
    {
        // Mode 0 disables blending, mode 1 blends by alpha, mode 2 uses a destination factor of
        // ONE, and mode 7 gets the alpha state.
        material.SetBlendMode(c.mode);
        ASSERT_NE(material.m_pBlendState, nullptr);
        EXPECT_EQ(material.m_pBlendState->enabled, c.enabled) << c.mode;
        if (c.enabled)
        {
            EXPECT_EQ(material.m_pBlendState->src, uint32_t(D3DBLEND_SRCALPHA)) << c.mode;
            EXPECT_EQ(material.m_pBlendState->dest, c.destination) << c.mode;
        }
    }
    material.SetBlendMode(1);
    const cBlendState* alpha = material.m_pBlendState;
    material.SetBlendMode(7);
    EXPECT_EQ(material.m_pBlendState, alpha) << "other modes share the alpha-blending state";
    EXPECT_EQ(cMaterial().m_pBlendState, alpha) << "a new material blends by alpha";
}

TEST_F(MaterialTest, LayersWithTheSameAddressingShareOneSamplerState)
{
    cMaterialPtr material;
    material.Reset(Layered({AddTexture("a"), AddTexture("b")}, 2));
    for (cTextureLayer& layer : material->m_layers)
    {
        // Both layers ask for the same addressing and filter, so they resolve to a single shared
        // sampler-state object.
        layer.SetAddressMode(D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP);
        layer.SetFilter(1);
    }
    EXPECT_EQ(material->m_layers[0].GetSamplerState(), material->m_layers[1].GetSamplerState());
    EXPECT_EQ(material->m_layers[0].GetSamplerState()->addressU, uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(material->m_layers[0].GetSamplerState()->filter, 1u) << "the filter survives a new address mode";
    // SetFilter on the material changes the filter of both layers but keeps their address modes.
    // Filter 0 reaches the device as point filtering.
    material->SetFilter(0);
    EXPECT_EQ(material->m_layers[1].GetSamplerState()->addressU, uint32_t(D3DTADDRESS_CLAMP))
        << "the address modes survive a new filter";
    material->Apply();
    for (uint32_t stage = 0; stage < 2; ++stage)
    {
        EXPECT_EQ(Device()->GetSamplerState(stage, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
        EXPECT_EQ(Device()->GetSamplerState(stage, D3DSAMP_MAGFILTER), uint32_t(D3DTEXF_POINT));
    }
    // A fresh layer wraps by default.
    EXPECT_EQ(cTextureLayer().GetSamplerState()->addressU, uint32_t(D3DTADDRESS_WRAP));
}

TEST_F(MaterialTest, LastReferenceReleasesTexturesAndEffect)
{
    cTextureResource* a = AddTexture("a");
    cTextureResource* b = AddTexture("b");
    auto* effect = static_cast<cShaderResource*>(Add("fx", "glow", nullptr, 0));
    cMaterialPtr first;
    // The material takes a reference to each texture, which loads it, and one to the effect.
    first.Reset(Layered({a, b}, 1));
    first->SetEffect(effect);
    EXPECT_NE(a->GetTexture(), nullptr);
    EXPECT_EQ(effect->GetRefCount(), 1);
    cMaterialPtr second;
    // Assign shares the material and raises its count to 2, and Release then drops only this
    // pointer's reference.
    second.Assign(first);
    EXPECT_EQ(first.GetCount(), 2);
    first.Release();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(a->GetRefCount(), 1) << "the other reference keeps the material";
    const cMaterialPtr& alias = second;
    second = alias; // assigning a reference to itself keeps the material
    EXPECT_EQ(second.GetCount(), 1);
    // The last release frees the material, which releases both textures, unloading them, and the
    // effect.
    second.Release();
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_EQ(b->GetRefCount(), 0);
    EXPECT_EQ(a->GetTexture(), nullptr) << "unloaded with its last reference";
    EXPECT_EQ(effect->GetRefCount(), 0);
}

TEST_F(MaterialTest, AssigningAnotherMaterialReleasesTheOneHeld)
{
    cTextureResource* a = AddTexture("a");
    cMaterialPtr held;
    held.Reset(Layered({a}, 1));
    cMaterialPtr other;
    other.Reset(new cMaterial());
    // Assign drops the material held before, so its texture count falls to 0, and then shares
    // other, raising that count to 2.
    held.Assign(other);
    EXPECT_EQ(a->GetRefCount(), 0) << "the material held before is not leaked";
    EXPECT_EQ(other.GetCount(), 2);
}

TEST_F(MaterialTest, CloneIsIndependentOfItsSource)
{
    cTextureResource* a = AddTexture("a");
    cMaterialPtr source;
    source.Reset(Layered({a}, 1));
    source->SetOpaque(true);
    source->SetUvOffset(0.25f, 0.5f);
    cMaterialPtr copy;
    // The clone has its own count and its own texture references, and shares only the blend state
    // object with the source.
    source->Clone(copy);
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(a->GetRefCount(), 2) << "the copy holds its own texture reference";
    EXPECT_TRUE(copy->IsOpaque());
    EXPECT_EQ(copy->m_pBlendState, source->m_pBlendState);
    EXPECT_EQ(copy->m_layers[0].m_matrix.m[3][0], 0.25f);
    // Changing the copy's UV offset leaves the source's matrix as it was, so layer matrices are
    // copied, not shared.
    copy->SetUvOffset(0.75f, 0.0f);
    EXPECT_EQ(source->m_layers[0].m_matrix.m[3][0], 0.25f);
    EXPECT_EQ(source->m_layers[0].m_matrix.m[3][1], 0.5f);
    source.Release();
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_NE(copy->m_layers[0].GetTexture(), nullptr);
}

TEST_F(MaterialTest, UvOffsetReachesTheStageTextureMatrix)
{
    cMaterialPtr material;
    material.Reset(Layered({AddTexture("a")}, 1));
    material->SetUvOffset(0.25f, 0.5f);
    material->Apply();
    // Two-component coordinates read the translation from the third row.
    const GpuMatrix& m = Device()->GetTransform(D3DTS_TEXTURE0);
    // The layer keeps the offset in row 3 of its matrix, as the clone test reads it. On the
    // device, in a 16-float row-major array, the third row starts at index 8, so the u and v
    // offsets land at 8 and 9.
    EXPECT_FLOAT_EQ(m.m[8], 0.25f);
    EXPECT_FLOAT_EQ(m.m[9], 0.5f);
}

TEST_F(MaterialTest, LayerWithoutTextureKeepsTheStagesTexture)
{
    cTextureResource* a = AddTexture("a");
    a->Acquire();
    m_pGraphics->SetTexture(0, a->GetTexture());
    cMaterial material;
    material.m_layers.emplace_back();
    // This layer has no texture, so Apply keeps stage 0's texture but still applies the layer's
    // sampler state.
    material.m_layers[0].SetAddressMode(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
    material.Apply();
    EXPECT_EQ(m_pGraphics->GetCachedTexture(0), a->GetTexture());
    EXPECT_EQ(Device()->GetSamplerState(0, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_CLAMP));
    a->Release();
}

TEST_F(MaterialTest, MaterialOfATextureModulatesItByTheConstantColour)
{
    cTextureResource* a = AddTexture("a");
    {
        // Building a material from a texture handle makes one modulating layer. The temporary
        // handle gives back its reference at the end of the statement, leaving the layer's as the
        // only one.
        cMaterial material{cTextureHandle("a")};
        EXPECT_EQ(a->GetRefCount(), 1) << "the handle is released, the layer keeps its own reference";
        ASSERT_EQ(material.m_layers.size(), 1u);
        EXPECT_EQ(material.m_layers[0].GetTexture(), a->GetTexture());
        ASSERT_EQ(material.m_stageStates.size(), 1u);
        EXPECT_EQ(material.m_stageStates[0].colorOp, uint32_t(D3DTOP_MODULATE));
        EXPECT_EQ(material.m_stageStates[0].alphaArg2, uint32_t(D3DTA_TFACTOR));
        EXPECT_TRUE(material.m_pBlendState->enabled);
    }
    // Destroying the material drops the last reference.
    EXPECT_EQ(a->GetRefCount(), 0);
}

// A picture that is missing shows the magenta and black checker, never the picture the stage held before: a
// texture name no source has, and a texture whose bytes make no image (named in the log once). A layer that
// never had a texture still keeps the stage's picture, which callers that bind their own rely on.
TEST_F(MaterialTest, AMissingPictureShowsTheCheckerNotTheStagesLastPicture)
{
    cMaterialPtr before;
    // A texture is bound on stage 0 first, so each case shows whether the material replaces it or
    // keeps it.
    before.Reset(Layered({AddTexture("grass", 0xff00ff00u)}, 1));
    // Six bytes that are not a PNG: the resource exists, but no image can be made from it.
    cTextureResource* damaged = static_cast<cTextureResource*>(Add("png", "damaged.png", "no png", 6));
    struct sCase
    {
        const char* what;
        cTextureResource* texture;
        bool missing;
        bool checker;
    };
    const sCase cases[] = {
        {"a name no source has", nullptr, true, true},
        {"bytes that make no image", damaged, false, true},
        {"no texture at all", nullptr, false, false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cMaterialPtr material;
        // A null entry gives a layer without a texture. SetMissing then marks it as a name that
        // was looked up and not found.
        material.Reset(Layered({c.texture}, 1));
        if (c.missing)
            material->m_layers[0].SetMissing();
        before->Apply();
        ASSERT_EQ(m_pGraphics->GetCachedTexture(0), before->m_layers[0].GetTexture());
        testing::internal::CaptureStderr();
        // Apply runs twice, so the check that the damaged name is logged only once covers repeated
        // applies.
        material->Apply();
        material->Apply();
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.checker)
            EXPECT_EQ(m_pGraphics->GetCachedTexture(0), m_pGraphics->GetMissingTexture());
        else
            EXPECT_EQ(m_pGraphics->GetCachedTexture(0), before->m_layers[0].GetTexture());
        EXPECT_EQ(CountOf(log, "\"damaged.png\" has no picture"), c.texture ? 1u : 0u) << log;
    }

    cDirectXTexture* checker = m_pGraphics->GetMissingTexture();
    ASSERT_EQ(checker->GetWidth(), 2u);
    ASSERT_EQ(checker->GetHeight(), 2u);
    uint32_t pitch = 0, height = 0;
    // The pitch can be wider than a row of texels, so each row is copied from its own offset.
    const auto* bits = static_cast<const uint8_t*>(checker->Lock(&pitch, &height));
    ASSERT_NE(bits, nullptr);
    uint32_t texels[2][2];
    for (uint32_t y = 0; y < 2; ++y)
        std::memcpy(texels[y], bits + size_t(y) * pitch, sizeof texels[y]);
    checker->Unlock();
    // The checker alternates diagonally: texels (0,0) and (1,1) hold one colour, and (0,1) and
    // (1,0) the other.
    EXPECT_EQ(texels[0][0], 0xffff00ffu);
    EXPECT_EQ(texels[0][1], 0xff000000u);
    EXPECT_EQ(texels[1][0], 0xff000000u);
    EXPECT_EQ(texels[1][1], 0xffff00ffu);
}
