/*
 * Exercises the drawable that renders a pass into an off-screen texture and then shows that
 * texture, either as a quad covering the screen or on the first material layer of a model. Each
 * test opens a pass with BeginPooledTarget or BeginTarget and usually clears the call log. It then
 * closes the pass with EndPooledTarget or EndTarget, which issues the showing draw, and reads that
 * draw back from the recording device's log. The fixture applies a screen camera up front, whose
 * 1024 x 768 size the pooled targets take, and gives every test one host object embedding the
 * drawable. The last two tests cover the depth-clearing kind.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/device/cSamplerState.h"
#include "engine/scene/drawables/cGameClearZ.h"
#include "engine/scene/drawables/cRenderTargetDrawable.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace gscene_test;

namespace {

// "screens": "panel" a textured quad, "bare" a quad without materials, "wave" a morph with the clip "ripple".
ModelDescription Screens()
{
    ModelDescription d;
    d.meshes.push_back(Quad("panel", {{"glass.png", {}}}));
    ModelMesh bare = Quad("bare", {});
    // Clearing the list after Quad leaves a quad with geometry but no material slot, which the
    // test for a model without materials relies on.
    bare.materials.clear();
    d.meshes.push_back(bare);
    d.meshes.push_back(MorphedTriangle());
    return d;
}

// An object showing a render-target drawable, as the kinds that draw into targets embed it.
class cTargetHost : public cGameObject
{
public:
    // SetDrawable runs in the body, after the member drawable is constructed, so the object never
    // points at an unbuilt drawable.
    explicit cTargetHost(cGameObject* parent) : cGameObject("screen", parent) { SetDrawable(&drawable); }
    // Detaching matters because members are destroyed before the base destructor runs; without it
    // the base would still hold the address of the destroyed drawable.
    ~cTargetHost() override { SetDrawable(nullptr); }
    cRenderTargetDrawable drawable;
};

class RenderTargetDrawableTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("screens", Screens());
        AddTexture("glass.png");
        MakeDefaultGameCamera(m_pManager->GetScreenCamera());
        // Applying the screen camera makes it the current camera, which the pooled-target tests
        // expect to be applied again for the target and after the quad.
        m_pManager->GetScreenCamera().Apply();
        // The host hangs under the manager's root, so hierarchy updates and scene renders reach
        // it.
        m_pHost = new cTargetHost(&m_pManager->GetRoot());
        // Clearing the log here keeps setup calls out of every test's Find and Calls results.
        Device()->ClearCallLog();
    }

    // Position of the first call of the kind at or after `from` in the log; the log's size when there is none.
    size_t Find(eGpuCall kind, size_t from = 0) const
    {
        const std::vector<cGpuCall>& log = Device()->GetCallLog();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].kind == kind)
                return i;
        return log.size();
    }
    // Compares raw bytes, so matrices equal in value but different in bits, such as 0 against -0,
    // count as different; cMatrix's rows are read as one contiguous block of floats.
    static bool SameMatrix(const GpuMatrix& device, const cMatrix& expected)
    {
        return std::memcmp(device.m, &expected.m[0][0], sizeof(device.m)) == 0;
    }
    cRenderTargetDrawable& Drawable() { return m_pHost->drawable; }

    cTargetHost* m_pHost = nullptr;
};

TEST_F(RenderTargetDrawableTest, APooledPassIsPushedClearedAndPoppedAndItsTextureCoversTheScreen)
{
    // The pooled target takes the screen's size, 1024 by 768 with this camera; the colour given is
    // only the clear colour of the pass.
    Drawable().BeginPooledTarget(0xff102030u);
    ASSERT_EQ(m_pGraphics->GetRenderTargetStackSize(), 1u);
    cDirectXTexture* target = m_pGraphics->GetCurrentRenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 1024u);
    EXPECT_EQ(target->GetHeight(), 768u);
    const size_t bound = Find(eGpuCall::RenderTarget);
    // Searching for the clear from the bind onward makes the check fail if the clear came before
    // the target was current.
    const size_t cleared = Find(eGpuCall::Clear, bound);
    ASSERT_LT(cleared, Device()->GetCallLog().size()) << "the target is cleared once it is current";
    EXPECT_EQ(Device()->GetCallLog()[bound].b, 1u);
    // All three buffers are cleared for a pooled pass, unlike the depth-clearing kind further
    // down, which leaves the colour alone.
    EXPECT_EQ(Device()->GetCallLog()[cleared].a, uint32_t(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL));
    EXPECT_EQ(Device()->GetCallLog()[cleared].b, 0xff102030u);
    EXPECT_LT(Find(eGpuCall::Transform, cleared), Device()->GetCallLog().size())
        << "the current camera is applied again for the target";
    EXPECT_EQ(m_pGraphics->GetCurrentCamera(), &m_pManager->GetScreenCamera());

    // Read before closing the pass, so the state that the quad draw changes can be compared with
    // what it was.
    const bool depthTest = m_pGraphics->IsDepthTest();
    Device()->ClearCallLog();
    Drawable().EndPooledTarget();
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    // Ending returns the texture to a pool rather than freeing it; the pool count goes from 0 to 1
    // on this first use.
    EXPECT_EQ(m_pGraphics->GetRenderTargetPoolSize(), 1u) << "the pooled target went back to the pool";
    EXPECT_EQ(m_pGraphics->GetCurrentRenderTarget(), nullptr);
    ASSERT_EQ(Calls(eGpuCall::Draw).size(), 1u) << "one quad";
    EXPECT_LT(Find(eGpuCall::RenderTarget), Find(eGpuCall::Draw)) << "drawn onto the back buffer";
    EXPECT_EQ(Device()->GetCallLog()[Find(eGpuCall::RenderTarget)].b, 0u);
    // Texture stage 0 still holds the target after the draw, which shows the quad sampled the
    // pass's texture.
    EXPECT_EQ(m_pGraphics->GetCachedTexture(0), target);
    EXPECT_TRUE(SameMatrix(Device()->GetTransform(D3DTS_WORLD), cMatrix()));
    EXPECT_EQ(m_pGraphics->IsDepthTest(), depthTest) << "the depth test is restored";
    // The camera is applied again after the quad's own matrices.
    EXPECT_TRUE(SameMatrix(Device()->GetTransform(D3DTS_VIEW), m_pManager->GetScreenCamera().GetView()));
}

TEST_F(RenderTargetDrawableTest, TheQuadIsDrawnWithUnitOrthographicMatricesAndNoDepthTest)
{
    // Clear colour 0, since only the closing draw matters here.
    Drawable().BeginPooledTarget(0);
    // Without a current camera nothing is applied after the quad, so the device keeps the quad's matrices.
    m_pGraphics->SetCurrentCamera(nullptr);
    // Switching depth testing on first makes it visible both that the quad turns it off and that
    // it is turned back on afterwards.
    m_pGraphics->SetDepthTest(true);
    Device()->ClearCallLog();
    Drawable().EndPooledTarget();
    cMatrix unit;
    // Maps 0 to 1 in x and y onto the whole clip space, so a quad with unit corners fills the
    // screen.
    MakeOrthoOffCenterMatrix(unit, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // Moved half a pixel of the 1024 x 768 screen up and left, so texels land on pixel centres.
    unit.m[3][0] -= 1.0f / 1024.0f;
    // A pixel spans 2/1024 of clip space across and 2/768 down, so half a pixel is 1/1024 and
    // 1/768; y grows upward in clip space, hence the opposite sign.
    unit.m[3][1] += 1.0f / 768.0f;
    EXPECT_TRUE(SameMatrix(Device()->GetTransform(D3DTS_VIEW), cMatrix()));
    EXPECT_TRUE(SameMatrix(Device()->GetTransform(D3DTS_WORLD), cMatrix()));
    EXPECT_EQ(m_pGraphics->GetProjectionMatrix(), unit);
    const std::vector<cGpuCall>& log = Device()->GetCallLog();
    const size_t draw = Find(eGpuCall::Draw);
    ASSERT_LT(draw, log.size());
    // Starts true so the check fails unless an explicit ZENABLE off reaches the device before the
    // draw; the loop keeps the last such state set before it.
    bool depthAtDraw = true;
    for (size_t i = 0; i < draw; ++i)
        if (log[i].kind == eGpuCall::RenderState && log[i].a == D3DRS_ZENABLE)
            depthAtDraw = log[i].b != 0;
    EXPECT_FALSE(depthAtDraw);
    EXPECT_TRUE(m_pGraphics->IsDepthTest()) << "switched on again after the quad";
}

TEST_F(RenderTargetDrawableTest, AViewportIsLimitedToTheTargetAndTheQuadShowsOnlyThePartThePassDrew)
{
    // Each case sets a viewport at the origin, then reads back the viewport of the pass and the
    // texture matrix of the showing draw.
    const struct
    {
        uint32_t width, height;
        uint32_t passWidth, passHeight;
        float uScale, vScale;
    } cases[] = {
        {2000, 2000, 1024, 768, 1.0f, 1.0f}, // larger than the target: the whole target, the whole texture
        {512, 384, 512, 384, 0.5f, 0.5f},    // the lower left quarter the pass drew
        {0, 0, 1024, 768, 1.0f, 1.0f},       // no viewport: the whole target
    };
    for (const auto& c : cases)
    {
        // The viewport is set anew each round, so no case depends on the one before.
        Drawable().SetViewport(cGameViewport{0, 0, c.width, c.height, 0.0f, 1.0f});
        Device()->ClearCallLog();
        Drawable().BeginPooledTarget(0);
        // A 512 x 384 viewport fits inside the 1024 x 768 target and is kept, 2000 is cut to the
        // target's size, and 0 means the whole target.
        const D3DVIEWPORT9 pass = Device()->GetViewport();
        EXPECT_EQ(pass.Width, c.passWidth) << c.width;
        EXPECT_EQ(pass.Height, c.passHeight) << c.height;
        cDirectXTexture* target = m_pGraphics->GetCurrentRenderTarget();
        Drawable().EndPooledTarget();
        // m[0] and m[5] are the u and v scales on the diagonal: 512 / 1024 = 0.5 and 384 / 768 =
        // 0.5, so the quad samples only the corner the pass drew.
        const GpuMatrix& texture = Device()->GetTransform(D3DTS_TEXTURE0);
        EXPECT_FLOAT_EQ(texture.m[0], c.uScale) << c.width;
        EXPECT_FLOAT_EQ(texture.m[5], c.vScale) << c.height;
        // right and bottom hold the texture's image size; the test expects them back at the full
        // target once EndPooledTarget returns.
        EXPECT_EQ(target->right, 1024) << "the texture's image size is restored after the draw";
        EXPECT_EQ(target->bottom, 768);
        EXPECT_EQ(Device()->GetViewport().Width, 1024u) << "the screen's viewport is back";
        EXPECT_EQ(Device()->GetViewport().Height, 768u);
    }
}

TEST_F(RenderTargetDrawableTest, WithAModelTheTextureReplacesTheFirstLayerAndFollowsTheOwner)
{
    m_pHost->SetModel("screens.panel");
    m_pHost->GetNode().SetPosition(cVector3(300.0f, 200.0f, 5.0f));
    // Updating the hierarchy puts the new position into the node's world matrix before it is
    // compared with the device's world transform.
    m_pManager->UpdateHierarchy(m_pHost);
    // Each channel packs as value times 255 cut to a byte: 0.5 gives 127.5, so 0x7f, and the
    // factor reads 0xffff7f7f with alpha and red at full.
    Drawable().SetColor(cColor(1.0f, 0.5f, 0.5f, 1.0f));
    Drawable().BeginPooledTarget(0);
    cDirectXTexture* target = m_pGraphics->GetCurrentRenderTarget();
    Device()->ClearCallLog();
    Drawable().EndPooledTarget();
    // With a model there is no screen quad: the target becomes the texture of the mesh's first
    // material layer, and the single draw uses the owner's world matrix and the camera's view.
    cMaterial& material = *Drawable().GetMesh()->GetMaterialControllers()[0].GetMaterial().Get();
    EXPECT_EQ(material.m_layers[0].GetTexture(), target);
    ASSERT_EQ(Calls(eGpuCall::Draw).size(), 1u);
    EXPECT_TRUE(SameMatrix(Device()->GetTransform(D3DTS_WORLD), m_pHost->GetNode().GetWorldMatrix()));
    EXPECT_TRUE(SameMatrix(Device()->GetTransform(D3DTS_VIEW), m_pManager->GetScreenCamera().GetView()));
    EXPECT_EQ(Device()->GetRenderState(D3DRS_TEXTUREFACTOR), 0xffff7f7fu) << "drawn in the drawable's colour";
    EXPECT_TRUE(m_pHost->GetNode().GetLocalBox().m_max.x > 0.0f) << "the owner's box is the model's";
}

TEST_F(RenderTargetDrawableTest, AModelWithoutMaterialsShowsTheTargetNowhere)
{
    // With no material there is no layer to receive the texture, so nothing is drawn, yet the pass
    // is still popped off the stack.
    m_pHost->SetModel("screens.bare");
    Drawable().BeginPooledTarget(0);
    Device()->ClearCallLog();
    Drawable().EndPooledTarget();
    EXPECT_EQ(Calls(eGpuCall::Draw).size(), 0u);
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
}

TEST_F(RenderTargetDrawableTest, HalfAlphaDrawsTheScreenQuadHalfTransparent)
{
    Drawable().SetColor(cColor(1.0f, 1.0f, 1.0f, 0.5f));
    Drawable().BeginPooledTarget(0);
    Drawable().EndPooledTarget();
    // Alpha 0.5 packs to 0x7f in the top byte while white fills the rest; a colour below full
    // alpha also switches alpha blending on.
    EXPECT_EQ(Device()->GetRenderState(D3DRS_TEXTUREFACTOR), 0x7fffffffu);
    EXPECT_NE(Device()->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
}

TEST_F(RenderTargetDrawableTest, AGivenTextureIsDrawnIntoWithoutTouchingTheStack)
{
    cDirectXTexture texture;
    ASSERT_TRUE(texture.Create(256, 128, 2, 0, true));
    // The null push gives the stack one entry, so the test can see that BeginTarget neither adds
    // nor removes one.
    m_pGraphics->PushRenderTarget(nullptr);
    cDirectXTexture* outer = m_pGraphics->GetCurrentRenderTarget();
    // Given a texture, the pass binds it directly and sets the viewport from its size, 256 wide,
    // leaving the stack at one entry.
    Drawable().BeginTarget(0, &texture);
    EXPECT_EQ(m_pGraphics->GetCurrentRenderTarget(), &texture);
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 1u);
    EXPECT_EQ(Device()->GetViewport().Width, 256u);
    Device()->ClearCallLog();
    // Ending rebinds whatever is on top of the stack and draws the quad from the given texture.
    Drawable().EndTarget(&texture);
    EXPECT_EQ(m_pGraphics->GetCurrentRenderTarget(), outer) << "back to the top of the stack";
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 1u);
    EXPECT_EQ(Calls(eGpuCall::Draw).size(), 1u);
    EXPECT_EQ(m_pGraphics->GetCachedTexture(0), &texture);
    // Balances the push above.
    m_pGraphics->PopRenderTarget();
}

TEST_F(RenderTargetDrawableTest, EndingAPooledTargetOnAnEmptyStackDrawsNothing)
{
    // Both end calls meet no begun pass, so neither binds a target nor draws.
    Drawable().EndPooledTarget();
    Drawable().EndTarget(nullptr);
    EXPECT_EQ(Calls(eGpuCall::Draw).size(), 0u);
    EXPECT_EQ(Calls(eGpuCall::RenderTarget).size(), 0u);
}

TEST_F(RenderTargetDrawableTest, TheFilterReachesTheModelsFirstMaterialAndIsIgnoredWithoutAModel)
{
    // Set before any model exists, the filter has no material to land on and is not kept for the
    // model that comes later.
    m_pHost->SetProperty("filter", "anisotropic");
    EXPECT_EQ(Drawable().GetMesh()->GetMaterialControllers().size(), 0u);
    m_pHost->SetModel("screens.panel");
    cMaterial& material = *Drawable().GetMesh()->GetMaterialControllers()[0].GetMaterial().Get();
    // 3 is the value "anisotropic" gives in the table below, so any other value shows the earlier
    // setting was not applied.
    EXPECT_NE(material.m_layers[0].GetSamplerState()->filter, 3u) << "the earlier value was dropped";
    const struct
    {
        const char* text;
        uint32_t filter;
    } cases[] = {{"true", 1}, {"linear", 1}, {"anisotropic", 3}, {"Linear", 0}, {"none", 0}};
    for (const auto& c : cases)
    {
        m_pHost->SetProperty("filter", c.text);
        EXPECT_EQ(material.m_layers[0].GetSamplerState()->filter, c.filter) << c.text;
    }
}

TEST_F(RenderTargetDrawableTest, ItPlaysTheModelsAnimationsButNamesNoneAndDrawsNothingItself)
{
    m_pHost->SetModel("screens.wave");
    // The clip belongs to the model, so the drawable reports it playing by name while keeping no
    // current animation name of its own.
    Drawable().PlayAnimation("ripple");
    EXPECT_TRUE(Drawable().IsAnimationPlaying());
    EXPECT_TRUE(Drawable().IsAnimationPlayingByName("ripple"));
    EXPECT_FALSE(Drawable().IsCurrentAnimation("ripple"));
    EXPECT_EQ(Drawable().GetAnimationName(), "");
    EXPECT_GT(Drawable().GetAnimationLength(), 0.0f);
    Drawable().StopAnimation();
    EXPECT_FALSE(Drawable().IsAnimationPlaying());
    Device()->ClearCallLog();
    // Rendering the owner draws nothing, because this drawable draws only when its pass ends.
    m_pHost->Render();
    EXPECT_EQ(Calls(eGpuCall::Draw).size(), 0u);
}

// --- clear_z

TEST_F(RenderTargetDrawableTest, TheClearDepthKindClearsDepthAndStencilWhereTheRenderOrderPutsIt)
{
    AddModel("tiles", Screens());
    // Sort values run against document order: back (0) should draw first, then the clear (1), then
    // front (2).
    const char* source = "<scene>"
                         "<geometry name=\"front\" model=\"screens.panel\" sort=\"2\"/>"
                         "<clear_z name=\"clear\" sort=\"1\"/>"
                         "<geometry name=\"back\" model=\"screens.panel\" sort=\"0\"/>"
                         "</scene>";
    cGameObject* built = Build(source);
    ASSERT_NE(built, nullptr);
    cGameObject* clear = built->FindChild("clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_STREQ(clear->GetTypeName(), "clear_z");
    Device()->ClearCallLog();
    m_pManager->Render();
    std::vector<eGpuCall> order;
    for (const cGpuCall& c : Device()->GetCallLog())
        if (c.kind == eGpuCall::Draw || c.kind == eGpuCall::Clear)
            order.push_back(c.kind);
    // Only draws and clears are kept, so the order reads draw, clear, draw whatever other calls
    // come between.
    EXPECT_EQ(order, (std::vector<eGpuCall>{eGpuCall::Draw, eGpuCall::Clear, eGpuCall::Draw}));
    const cGpuCall cleared = Calls(eGpuCall::Clear).at(0);
    // The clear leaves the colour buffer alone and resets only depth and stencil, so the back quad
    // stays visible.
    EXPECT_EQ(cleared.a, uint32_t(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL));
}

TEST_F(RenderTargetDrawableTest, TheClearDepthDrawableAnswersNeutrally)
{
    // A free-standing clear drawable has no mesh and no animations, and every query answers with
    // an empty or default value.
    cClearZDrawable drawable;
    drawable.PlayAnimation("any");
    EXPECT_FALSE(drawable.IsAnimationPlaying());
    EXPECT_EQ(drawable.GetAnimationLength(), 0.0f);
    EXPECT_EQ(drawable.GetAnimationName(), "");
    EXPECT_TRUE(drawable.IsAnimationForward());
    EXPECT_EQ(drawable.GetMesh(), nullptr);
    EXPECT_TRUE(drawable.GetBox().IsEmpty());
}

} // namespace
