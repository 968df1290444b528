/*
 * Checks cGameGeometry and its model drawable, using the "props" model registered through
 * SceneModelFixture and draws read back from the recording device's call log. The tests cover how
 * the filter, alpha_blend, intensive and opaque properties reach the first material's layers,
 * blend state and object flags. They also cover how the model sets the node's local box, which
 * geometry is collected for rendering, deferred texture loading, and animation control through the
 * drawable. The last tests check the two debug drawing modes, including how device state is
 * restored afterwards, and the DebugColorForId palette.
 */
#include "engine/graphics/device/cBlendState.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/device/cSamplerState.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "engine/scene/render/cDebugBoxDrawer.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gscene_test;

namespace {

// "props": "dummy" a static quad with a textured layer, "bare" a mesh without materials, "wave" a morph with the
// 2-second looping clip "ripple", "arm" a skin.
ModelDescription Props()
{
    // Each mesh is later addressed by its name as the part in a reference such as "props.bare".
    ModelDescription d;
    d.meshes.push_back(Quad("dummy", {{"wall.png", {}}}));
    ModelMesh bare = Quad("bare", {});
    // Emptying the material list gives the mesh with no materials that the collection test relies
    // on.
    bare.materials.clear();
    d.meshes.push_back(bare);
    d.meshes.push_back(MorphedTriangle());
    d.meshes.push_back(SkinnedArm());
    return d;
}

class ModelDrawableTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        // The model and both textures are registered before any test builds geometry that refers
        // to them.
        AddModel("props", Props());
        AddTexture("wall.png");
        AddTexture("water.png");
    }
    // The model reference is "file" or "file.part". Geometry goes under `parent` when one is
    // given, otherwise under the scene root.
    cGameGeometry* Geometry(const std::string& model, cGameObject* parent = nullptr)
    {
        auto* geometry = new cGameGeometry("geometry", parent ? parent : &m_pManager->GetRoot());
        geometry->SetModel(model);
        return geometry;
    }
    // The drawable must have a mesh with more than `slot` material controllers. The pointer chain
    // is dereferenced without any check.
    static cMaterial& Material(cGameGeometry& geometry, size_t slot = 0)
    {
        return *geometry.GetModelDrawable().GetMesh()->GetMaterialControllers()[slot].GetMaterial().Get();
    }
    // Only Draw entries are kept. Tests clear the call log first, so the count covers a single
    // render.
    std::vector<cGpuCall> Draws() const
    {
        std::vector<cGpuCall> draws;
        for (const cGpuCall& c : Device()->GetCallLog())
            if (c.kind == eGpuCall::Draw)
                draws.push_back(c);
        return draws;
    }
};

} // namespace

// Only the exact lower-case words count: "true" and "linear" give 1, and "anisotropic" gives 3.
// Other capitalisations, "1" and the empty string all give 0. The drawable's mode and the first
// layer's sampler must agree in every case.
TEST_F(ModelDrawableTest, FilterWordsAreExactAndReachTheFirstMaterialsLayers)
{
    cGameGeometry* geometry = Geometry("props");
    const struct
    {
        const char* text;
        uint32_t mode;
    } cases[] = {{"true", 1}, {"linear", 1}, {"anisotropic", 3}, {"True", 0}, {"Linear", 0}, {"1", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        geometry->SetProperty("filter", c.text);
        EXPECT_EQ(geometry->GetModelDrawable().GetFilterMode(), c.mode) << c.text;
        EXPECT_EQ(Material(*geometry).m_layers[0].GetSamplerState()->filter, c.mode) << c.text;
    }
}

TEST_F(ModelDrawableTest, AlphaBlendAndIntensiveChooseTheBlendStateOfEveryMaterial)
{
    cGameGeometry* geometry = Geometry("props");
    // By default blending is on with the usual inverse-source-alpha destination.
    const cBlendState* state = Material(*geometry).m_pBlendState;
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->enabled);
    EXPECT_EQ(state->dest, uint32_t(D3DBLEND_INVSRCALPHA));
    // intensive is set after alpha_blend is turned off, to show that it cannot turn blending back
    // on.
    geometry->SetProperty("alpha_blend", "0");
    geometry->SetProperty("intensive", "1");
    EXPECT_FALSE(Material(*geometry).m_pBlendState->enabled) << "no blending whatever intensive says";
    geometry->SetProperty("alpha_blend", "1");
    EXPECT_TRUE(Material(*geometry).m_pBlendState->enabled);
    EXPECT_EQ(Material(*geometry).m_pBlendState->dest, uint32_t(D3DBLEND_ONE)) << "additive";
    std::string text;
    // Index 8 is only a probe. The expected false shows that the drawable reports none of its
    // properties.
    EXPECT_FALSE(geometry->GetModelDrawable().GetProperty(8, text)) << "the drawable's properties are set only";
}

TEST_F(ModelDrawableTest, TheModelGivesTheObjectItsBoxAndAMissingPartDrawsNothing)
{
    cGameGeometry* geometry = Geometry("props");
    EXPECT_EQ(geometry->GetNode().GetLocalBox().m_min, cVector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(geometry->GetNode().GetLocalBox().m_max, cVector3(0.5f, 0.5f, 0));
    // Naming a part that does not exist empties the box, and the drawable then renders nothing and
    // reports a zero-length, forward, unnamed animation.
    geometry->SetModel("props.missing");
    EXPECT_TRUE(geometry->GetNode().GetLocalBox().IsEmpty());
    Device()->ClearCallLog();
    geometry->Render();
    EXPECT_TRUE(Draws().empty());
    EXPECT_FLOAT_EQ(geometry->GetAnimationLength(), 0.0f);
    EXPECT_TRUE(geometry->GetModelDrawable().IsAnimationForward());
    EXPECT_EQ(geometry->GetModelDrawable().GetAnimationName(), "");
}

TEST_F(ModelDrawableTest, GeometryWithoutMaterialsIsNotCollectedButItsChildrenAre)
{
    cGameGeometry* bare = Geometry("props.bare");
    cGameGeometry* child = Geometry("props", bare);
    cGameGeometry* empty = Geometry("");
    auto* replaced = Geometry("props.bare");
    cRecordingDrawable other;
    // The test drawable replaces the model drawable, so the materials rule no longer applies and
    // the object is collected as usual.
    replaced->SetDrawable(&other);
    m_pManager->UpdateHierarchy(&m_pManager->GetRoot());
    cRenderList list;
    const cCamera* camera = nullptr;
    m_pManager->GetRoot().CollectRenderItems(list, camera);
    std::vector<cGameObject*> collected;
    for (const cRenderItem& item : list)
        collected.push_back(item.m_pObject);
    // The mesh without materials is skipped but its child is still collected, so a skipped object
    // still lets the walk continue into its subtree.
    EXPECT_EQ(std::count(collected.begin(), collected.end(), bare), 0);
    EXPECT_EQ(std::count(collected.begin(), collected.end(), child), 1);
    EXPECT_EQ(std::count(collected.begin(), collected.end(), empty), 0);
    EXPECT_EQ(std::count(collected.begin(), collected.end(), replaced), 1) << "another drawable: the plain rule";
    // The drawable is detached before `other`, a local, goes out of scope, so the object never
    // keeps a pointer to a destroyed drawable.
    replaced->SetDrawable(nullptr);
}

TEST_F(ModelDrawableTest, UntilItsTexturesAreLoadedGeometryIsCollectedAndTheFirstDrawLoadsThem)
{
    // With deferred loading, SetModel leaves the first layer without a texture and the drawable
    // stays unprepared until the first Render.
    m_pManager->SetLoadTexturesAtOnce(false);
    cGameGeometry* geometry = Geometry("props");
    EXPECT_TRUE(geometry->GetModelDrawable().IsUnprepared());
    EXPECT_EQ(Material(*geometry).m_layers[0].GetTexture(), nullptr);
    m_pManager->Render();
    EXPECT_FALSE(geometry->GetModelDrawable().IsUnprepared());
    EXPECT_NE(Material(*geometry).m_layers[0].GetTexture(), nullptr);
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(ModelDrawableTest, AnimationsRunThroughTheControllerWithSceneSpeedsAsLengths)
{
    cGameGeometry* geometry = Geometry("props.wave");
    cModelDrawable& drawable = geometry->GetModelDrawable();
    // "ripple" is the 2-second clip, so a normalised time of 0.5 becomes 1.0 s.
    drawable.PlayAnimation("ripple");
    EXPECT_TRUE(drawable.IsAnimationPlayingByName("ripple"));
    EXPECT_FLOAT_EQ(drawable.GetAnimationLength(), 2.0f);
    drawable.SetAnimationTimeNormalized(0.5f);
    EXPECT_FLOAT_EQ(drawable.GetAnimationTime(), 1.0f);
    drawable.StopAnimation();
    EXPECT_FALSE(drawable.IsAnimationPlaying());
    EXPECT_TRUE(drawable.IsCurrentAnimation("ripple"));
    // The subtree length counts only playing animations, so the stopped clip gives 0 even though
    // it is still current.
    EXPECT_FLOAT_EQ(geometry->GetAnimationLength(), 0.0f) << "only playing animations count over a subtree";
    drawable.ResumeAnimation();
    EXPECT_TRUE(drawable.IsAnimationPlaying());
    // Resume continues from 1.0 s, and 0.5 s of scene time then brings it to 1.5 s.
    m_pManager->Update(0.5f);
    EXPECT_FLOAT_EQ(drawable.GetAnimationTime(), 1.5f);

    // The speed value is taken as the clip's length in seconds, so 4.0 makes the length 4.
    drawable.SetAnimationSpeed("ripple", 4.0f);
    drawable.PlayAnimationLoop("ripple", false);
    EXPECT_FLOAT_EQ(drawable.GetAnimationLength(), 4.0f);
    EXPECT_FALSE(drawable.IsAnimationLooping());
}

TEST_F(ModelDrawableTest, OpaqueMarksTheMaterialsAndASkinKeepsTheObjectOutOfBatches)
{
    cGameGeometry* geometry = Geometry("props");
    EXPECT_FALSE(geometry->HasFlag(cGameObject::FLAG_NO_BATCHING));
    geometry->SetProperty("opaque", "true");
    EXPECT_TRUE(Material(*geometry).IsOpaque());
    EXPECT_TRUE(geometry->HasFlag(cGameObject::FLAG_OPAQUE));
    geometry->SetProperty("opaque", "false");
    EXPECT_FALSE(Material(*geometry).IsOpaque());
    // Switching to the skinned part sets FLAG_NO_BATCHING, which the static quad did not set.
    geometry->SetModel("props.arm");
    EXPECT_TRUE(geometry->HasFlag(cGameObject::FLAG_NO_BATCHING));
}

TEST_F(ModelDrawableTest, DebugModeOneDrawsAWhiteTintFirstAndRestoresTheTexture)
{
    cGameGeometry* geometry = Geometry("props");
    geometry->SetDebugMode(1);
    cDirectXTexture* wall = Material(*geometry).m_layers[0].GetTexture();
    Device()->ClearCallLog();
    geometry->Render();
    // Two draws are expected: the white tint pass first, then the model. Afterwards the layer's
    // own texture is put back.
    EXPECT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Material(*geometry).m_layers[0].GetTexture(), wall);
    EXPECT_EQ(m_pGraphics->GetWorldMatrix(), geometry->GetNode().GetWorldMatrix()) << "the model itself comes last";
}

TEST(DebugColors, SevenHalfIntensityColoursNeverBlackRepeatingEverySevenIds)
{
    // Ids 0 to 13 cover two full periods of seven, so the repeat and neighbour checks cross a
    // wrap.
    for (uint32_t id = 0; id < 14; ++id)
    {
        const cColor c = DebugColorForId(id);
        EXPECT_GT(c.r + c.g + c.b, 0.0f) << id;
        EXPECT_FLOAT_EQ(c.a, 1.0f);
        for (float channel : {c.r, c.g, c.b})
            EXPECT_TRUE(channel == 0.0f || channel == 0.5f) << id;
        EXPECT_EQ(c, DebugColorForId(id + 7)) << id;
        EXPECT_NE(c, DebugColorForId(id + 1)) << id;
    }
    // Id 0 gives half red and id 6 gives half grey on every channel. The messages label these k =
    // 1 and k = 7.
    EXPECT_EQ(DebugColorForId(0), cColor(0.5f, 0, 0, 1)) << "k = 1: red";
    EXPECT_EQ(DebugColorForId(6), cColor(0.5f, 0.5f, 0.5f, 1)) << "k = 7: grey";
}

TEST_F(ModelDrawableTest, DebugModeTwoOutlinesTheBoxOverEverythingAndRestoresTheDeviceState)
{
    cGameGeometry* geometry = Geometry("props");
    geometry->SetDebugMode(2);
    // Depth test on and a point list are set beforehand, to show what is restored and what is
    // reset.
    m_pGraphics->SetDepthTest(true);
    m_pGraphics->SetPrimitiveType(D3DPT_POINTLIST);
    Device()->ClearCallLog();
    geometry->Render();
    const std::vector<cGpuCall> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].d, uint32_t(D3DPT_LINELIST));
    EXPECT_EQ(draws[1].c, 4u) << "four sides";
    EXPECT_TRUE(m_pGraphics->IsDepthTest()) << "the depth test as it was";
    // The primitive type returns to the triangle list default rather than to the point list that
    // was set before.
    EXPECT_EQ(m_pGraphics->GetPrimitiveType(), uint32_t(D3DPT_TRIANGLELIST)) << "the default, whatever was before";
    EXPECT_EQ(CountState(eGpuCall::RenderState, D3DRS_ZENABLE), 2u) << "off for the outline, then back on";

    // The rectangle at the box's minimum z, in the object's colour.
    const auto* corners = reinterpret_cast<const float*>(cDebugBoxDrawer::GetInstance()->GetVertexBuffer().GetBytes());
    const float expected[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(corners[i * 4], expected[i][0]);
        EXPECT_FLOAT_EQ(corners[i * 4 + 1], expected[i][1]);
        EXPECT_FLOAT_EQ(corners[i * 4 + 2], 0.0f);
    }
}
