/*
 * Tests the scene's camera kinds: plain and extended cameras, screen cameras and clip rectangles.
 * The fixture loads a "tiles" model with one quad mesh and a sliding motion, registers its texture
 * and makes a default game camera from the screen camera. Each test builds a scene from XML text
 * or from CreateObject, then runs Update, Render or ProcessInput. It then inspects which cCamera
 * each render item was drawn with, the projection and view matrices, the GPU call log (scissors,
 * render targets, draws, clears), the render target stack, or the pick ray that probe objects see
 * during the input walk.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/scene/cameras/cGameCamera.h"
#include "engine/scene/cameras/cGameCameraEx.h"
#include "engine/scene/cameras/cGameCameraScreen.h"
#include "engine/scene/cameras/cGameClipRect.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace gscene_test;

namespace {

ModelDescription SlidingTile()
{
    ModelDescription d;
    d.meshes.push_back(Quad("tile", {{"tile.png", {}}}));
    // The "slide" motion has keys at times 0, 10 and 20 that move x from 0 to 10 to 20, so the
    // frame played maps directly to an x position.
    d.motions.push_back(ModelMotion{"slide", {0.0f, 10.0f, 20.0f}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {}, {}, {}});
    return d;
}

// "local" text of a square of the side centred at (x, y).
std::string Square(float side, float x, float y)
{
    // A "local" value is twelve numbers: three rows of the 3x3 part, then the translation.
    // Square(200, 200, 300) scales x and y by 200, keeps z at 1 and translates to (200, 300, 0).
    return std::to_string(side) + " 0 0 0 " + std::to_string(side) + " 0 0 0 1 " + std::to_string(x) + " " +
           std::to_string(y) + " 0";
}

// An object that notes the scene's pick ray when the input walk reaches it.
class cRayProbe : public cGameObject
{
public:
    using cGameObject::cGameObject;
    bool OnInput() override
    {
        // The ray is captured when the walk reaches this object, so it shows what an earlier
        // sibling camera published; the base call keeps the object's normal input handling.
        seen = cSceneServices::Get()->GetPickRay();
        return cGameObject::OnInput();
    }
    cRay seen;
};

// An object that pushes a pooled render target in its update (as a post effect capturing its siblings does).
class cTargetPusher : public cGameObject
{
public:
    using cGameObject::cGameObject;
    void Update(float dt) override
    {
        // The pushed target is left on the graphics stack after Update; a camera_screen ancestor
        // is expected to collect it.
        cGraphics::GetInstance()->PushRenderTarget(nullptr);
        cGameObject::Update(dt);
    }
};

class CameraKindsTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("tiles", SlidingTile());
        AddTexture("tile.png");
        MakeDefaultGameCamera(m_pManager->GetScreenCamera());
    }

    // The camera each object's item was drawn with in the last frame, by object name.
    std::map<std::string, const cCamera*> ItemCameras() const
    {
        // Objects with the same name overwrite each other, so the last item drawn under a name
        // wins.
        std::map<std::string, const cCamera*> cameras;
        for (const cRenderItem& item : m_pManager->GetRenderer().GetItems())
            cameras[item.m_pObject->GetName()] = item.m_pCamera;
        return cameras;
    }
    // A scissor call of the frame named the rectangle, each side within a pixel (projected box sides may round
    // either way).
    bool WasScissoredTo(const GpuRect& rect) const
    {
        // The value is cast to signed before subtracting, so a call one pixel below the expected
        // side does not wrap around as an unsigned difference.
        const auto near = [](uint32_t value, int32_t expected) { return std::abs(int32_t(value) - expected) <= 1; };
        // Any scissor call of the frame may match; their order is not checked.
        for (const cGpuCall& c : Calls(eGpuCall::ScissorRect))
            if (near(c.a, rect.left) && near(c.b, rect.top) && near(c.c, rect.right) && near(c.d, rect.bottom))
                return true;
        return false;
    }
    static cMatrix Perspective(float fov, float aspect, float nearZ, float farZ)
    {
        // The expected matrix comes from the engine's own cCamera, so the cases can compare
        // matrices exactly rather than within a tolerance.
        cCamera camera;
        camera.SetPerspective(fov, aspect, nearZ, farZ);
        return camera.GetProjection();
    }
};

TEST_F(CameraKindsTest, ALoadedCameraComesFirstAndItsSiblingsRenderThroughIt)
{
    cGameObject* screen = Build("<scene><object name=\"form\">"
                                "<geometry name=\"a\" model=\"tiles.tile\"/>"
                                "<camera name=\"view\" fov=\"60\"/>"
                                "<geometry name=\"b\" model=\"tiles.tile\"/>"
                                "</object>"
                                "<geometry name=\"after\" model=\"tiles.tile\"/></scene>");
    ASSERT_NE(screen, nullptr);
    cGameObject* form = screen->FindChild("form");
    ASSERT_NE(form, nullptr);
    // The camera, third in the text, is moved to the front of its parent, which is why "a",
    // declared before it, still renders through it.
    EXPECT_EQ(form->GetChildren()[0]->GetName(), "view");
    auto* view = static_cast<cGameCamera*>(form->FindChild("view"));
    m_pManager->Update(0.0f);
    m_pManager->Render();
    const std::map<std::string, const cCamera*> cameras = ItemCameras();
    EXPECT_EQ(cameras.at("a"), &view->GetCamera());
    EXPECT_EQ(cameras.at("b"), &view->GetCamera());
    EXPECT_EQ(cameras.at("after"), &m_pManager->GetScreenCamera())
        << "a camera holds for the rest of its parent's subtree only";
}

TEST_F(CameraKindsTest, ProjectionPropertiesSetThePerspectiveAtTheNextUpdate)
{
    // The screen aspect of 1024 x 768; unset properties default to a near plane of 1 and a far
    // plane of 1000 in every expected case.
    const float screen = 1024.0f / 768.0f;
    const struct
    {
        const char* rule;
        const char* kind;
        std::map<std::string, std::string> properties;
        cMatrix projection;
    } cases[] = {
        {"fov 60 is sixty degrees", "camera", {{"fov", "60"}}, Perspective(60.0f, screen, 1.0f, 1000.0f)},
        {"an unset fov is 1.5707964 degrees", "camera", {{"znear", "2"}}, Perspective(1.5707964f, screen, 2.0f, 1000.0f)},
        {"a camera fits the screen, whatever its aspect", "camera", {{"fov", "45"}, {"aspect", "2"}},
         Perspective(45.0f, screen, 1.0f, 1000.0f)},
        {"camera_ex takes its aspect", "camera_ex", {{"fov", "45"}, {"aspect", "2"}},
         Perspective(45.0f, 2.0f, 1.0f, 1000.0f)},
        {"zfar", "camera_ex", {{"zfar", "50"}}, Perspective(1.5707964f, 4.0f / 3.0f, 1.0f, 50.0f)},
    };
    for (const auto& c : cases)
    {
        // Each case's camera is deleted at the end of its iteration, so cases never share a "cam".
        std::unique_ptr<cGameObject> object(m_pManager->CreateObject(c.kind, "cam", &m_pManager->GetRoot()));
        auto* camera = static_cast<cGameCamera*>(object.get());
        const cMatrix before = camera->GetCamera().GetProjection();
        for (const auto& [name, value] : c.properties)
            camera->SetProperty(name, value);
        // Setting properties only marks the projection; the matrix stays as it was until Update.
        EXPECT_EQ(camera->GetCamera().GetProjection(), before) << c.rule << ": nothing before the update";
        camera->Update(0.0f);
        EXPECT_EQ(camera->GetCamera().GetProjection(), c.projection) << c.rule;
        // The update both applies the projection and clears the dirty flag, so a second update
        // would not rebuild it.
        EXPECT_FALSE(camera->IsProjectionDirty());
    }
}

TEST_F(CameraKindsTest, OrthoCopiesTheDefaultCameraAndZenableOverridesTheDepthTest)
{
    auto* camera = static_cast<cGameCamera*>(m_pManager->CreateObject("camera", "cam", &m_pManager->GetRoot()));
    camera->SetProperty("ortho", "true");
    camera->SetProperty("zenable", "false");
    camera->Update(0.0f);
    EXPECT_EQ(camera->GetCamera().GetProjection(), m_pManager->GetScreenCamera().GetProjection());
    // The depth test is switched on first, so only Apply can have turned it off.
    m_pGraphics->SetDepthTest(true);
    camera->GetCamera().Apply();
    EXPECT_FALSE(m_pGraphics->IsDepthTest());
    // Projection properties are write-only: they are not read back as strings.
    EXPECT_EQ(camera->GetPropertyString("fov"), "") << "projection properties are set only";
}

TEST_F(CameraKindsTest, TheOffsetIsReadBackAndPlacesTheCameraBeforeItsMatrix)
{
    cGameObject* built = Build("<scene><camera name=\"cam\" local=\"1 0 0 0 1 0 0 0 1 100 50 0\" "
                               "offset=\"2 0 0 0 2 0 0 0 2 0 0 -10\"/></scene>");
    ASSERT_NE(built, nullptr);
    auto* camera = static_cast<cGameCamera*>(built->FindChild("cam"));
    ASSERT_NE(camera, nullptr);
    // The offset reads back as twelve numbers printed with six decimals, in the same layout as
    // "local".
    EXPECT_EQ(camera->GetPropertyString("offset"),
              "2.000000 0.000000 0.000000 0.000000 2.000000 0.000000 0.000000 0.000000 2.000000 0.000000 "
              "0.000000 -10.000000");
    // The expected view is the inverse of the offset applied before the local matrix (a
    // translation of (100, 50, 0)).
    cMatrix placement = camera->GetOffset() * camera->GetNode().GetLocalMatrix();
    // A singular placement would make the comparison meaningless, so the test stops there.
    ASSERT_TRUE(placement.MatrixInvertInPlace());
    EXPECT_EQ(camera->GetCamera().GetView(), placement) << "placed when loaded";
}

TEST_F(CameraKindsTest, ACameraLoadedIntoADetachedTreeLeavesTheAttachedTreeAlone)
{
    // What the loading thread does: a form is built without a parent and attached later.
    cGameObject* attached = new cGameObject("attached", &m_pManager->GetRoot());
    attached->GetNode().SetPosition(cVector3(5.0f, 0.0f, 0.0f));
    m_scene = CompileSceneText("<scene><object name=\"form\" local=\"1 0 0 0 1 0 0 0 1 10 0 0\">"
                               "<camera_ex name=\"cam\"/></object></scene>");
    ASSERT_NE(m_scene, nullptr);
    // A null parent keeps the form detached from the scene root, the way a background load builds
    // it.
    std::unique_ptr<cGameObject> form(m_pManager->CreateObjectFromNode(&m_scene->GetRoot(), nullptr));
    ASSERT_NE(form, nullptr);
    // The attached object's world matrix is still dirty, which shows loading the detached form did
    // not refresh the scene's tree.
    EXPECT_TRUE(attached->GetNode().IsWorldMatrixDirty()) << "the scene's tree was not refreshed";
    auto* camera = static_cast<cGameCamera*>(form->FindDescendant("cam"));
    ASSERT_NE(camera, nullptr);
    // Only the form's own translation of 10 counts, giving -10; the attached object's 5 plays no
    // part.
    EXPECT_EQ(camera->GetCamera().GetView(), MakeTranslationMatrix(cVector3(-10.0f, 0.0f, 0.0f)))
        << "placed by its own tree's world matrix";
}

TEST_F(CameraKindsTest, ACameraReplacesItselfOnlyAfterAProjectionChangeWhileCameraExFollowsEveryFrame)
{
    auto* plain = static_cast<cGameCamera*>(m_pManager->CreateObject("camera", "plain", &m_pManager->GetRoot()));
    auto* ex = static_cast<cGameCamera*>(m_pManager->CreateObject("camera_ex", "ex", &m_pManager->GetRoot()));
    for (cGameCamera* camera : {plain, ex})
    {
        camera->GetNode().SetPosition(cVector3(10.0f, 20.0f, -30.0f));
        m_pManager->UpdateHierarchy(camera);
        camera->Update(0.0f);
    }
    const cMatrix moved = MakeTranslationMatrix(cVector3(-10.0f, -20.0f, 30.0f));
    // The plain camera moved to (10, 20, -30) and updated still has the identity view, because
    // nothing changed its projection.
    EXPECT_EQ(plain->GetCamera().GetView(), cMatrix()) << "nothing changed its projection";
    // camera_ex follows its node each update: the position (10, 20, -30) inverts to the
    // translation (-10, -20, 30).
    EXPECT_EQ(ex->GetCamera().GetView(), moved);
    plain->SetProperty("fov", "30");
    plain->Update(0.0f);
    // The fov change makes the plain camera's next update re-place it at its current position.
    EXPECT_EQ(plain->GetCamera().GetView(), moved);
}

TEST_F(CameraKindsTest, ACameraFollowsItsOwnMotionWhileItPlays)
{
    cGameObject* built = Build("<scene><camera name=\"cam\" motion=\"tiles.slide\">"
                               "<add_motion name=\"go\" first=\"0\" last=\"20\" length=\"2\"/></camera></scene>");
    ASSERT_NE(built, nullptr);
    auto* camera = static_cast<cGameCamera*>(built->FindChild("cam"));
    ASSERT_NE(camera, nullptr);
    camera->PlayMotion("go");
    m_pManager->Update(1.0f);
    // One second into the two-second range over frames 0..20 is frame 10, where the slide puts x
    // at 10, so the view is the translation by -10.
    EXPECT_EQ(camera->GetCamera().GetView(), MakeTranslationMatrix(cVector3(-10.0f, 0.0f, 0.0f)));
    camera->StopMotion();
    camera->GetNode().SetPosition(cVector3(50.0f, 0.0f, 0.0f));
    // The camera was moved to x = 50, yet after StopMotion its view is not re-placed on update.
    m_pManager->Update(1.0f);
    EXPECT_EQ(camera->GetCamera().GetView(), MakeTranslationMatrix(cVector3(-10.0f, 0.0f, 0.0f)))
        << "a stopped motion leaves the camera where it was";
}

TEST_F(CameraKindsTest, ACameraPublishesThePickRayForItsLaterSiblingsAndTheWalkRestoresItAfterTheirParent)
{
    cFakeInput input;
    // The centre of the 1024 x 768 screen.
    input.SetMouse(512.0f, 384.0f);
    cGameObject* form = new cGameObject("form", &m_pManager->GetRoot());
    auto* before = new cRayProbe("before", form);
    // Made by CreateObject rather than loaded, the camera keeps its place between the two probes.
    auto* camera = static_cast<cGameCamera*>(m_pManager->CreateObject("camera", "cam", form));
    auto* after = new cRayProbe("after", form);
    auto* outside = new cRayProbe("outside", &m_pManager->GetRoot());
    camera->SetProperty("fov", "60");
    camera->GetNode().SetPosition(cVector3(0.0f, 0.0f, -100.0f));
    m_pManager->UpdateHierarchy(&m_pManager->GetRoot());
    camera->Update(0.0f);
    // An arbitrary ray that differs from any camera's ray, so every probe shows whose ray it saw.
    const cRay screen(cVector3(1.0f, 2.0f, 3.0f), cVector3(0.0f, 0.0f, 1.0f));
    m_pManager->SetPickRay(screen);
    m_pManager->ProcessInput();

    // The ray the camera should publish: the mouse point unprojected through the camera with an
    // identity world matrix.
    const cRay expected = camera->GetCamera().Unproject(512.0f, 384.0f, cMatrix());
    // "before" is walked ahead of the camera and still sees the screen's ray.
    EXPECT_EQ(before->seen.m_origin, screen.m_origin);
    EXPECT_EQ(after->seen.m_origin, expected.m_origin);
    EXPECT_EQ(after->seen.m_direction, expected.m_direction);
    EXPECT_EQ(outside->seen.m_origin, screen.m_origin) << "the form's camera ends with the form";
    // After the walk the manager holds the screen's ray again.
    EXPECT_EQ(m_pManager->GetPickRay().m_origin, screen.m_origin);

    camera->SetEnabled(false);
    m_pManager->UpdateHierarchy(&m_pManager->GetRoot());
    m_pManager->ProcessInput();
    // With the camera disabled, "after" sees the screen's ray again.
    EXPECT_EQ(after->seen.m_origin, screen.m_origin) << "a disabled camera publishes nothing";
}

TEST_F(CameraKindsTest, AClipRectScissorsItsChildrenToItsWorldBoxAndLeavesLaterSiblingsAlone)
{
    // Square(200, 200, 300) makes the clip box x 100..300, y 200..400; "after" has sort 1.
    cGameObject* built = Build("<scene>"
                               "<clip_rect name=\"clip\" model=\"tiles.tile\" local=\"" + Square(200, 200, 300) + "\">"
                               "<geometry name=\"inside\" model=\"tiles.tile\" local=\"" + Square(1, 0, 0) + "\"/>"
                               "</clip_rect>"
                               "<geometry name=\"after\" model=\"tiles.tile\" sort=\"1\"/></scene>");
    ASSERT_NE(built, nullptr);
    auto* clip = static_cast<cGameClipRect*>(built->FindChild("clip"));
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->GetClipCamera(), nullptr);
    // The clip camera is inserted as the clip's first child and named after it.
    EXPECT_EQ(clip->GetChildren()[0], clip->GetClipCamera());
    EXPECT_EQ(clip->GetClipCamera()->GetName(), "clip");
    m_pManager->Update(0.0f);
    // The log is cleared after the update, so only calls made by this frame's render are checked.
    Device()->ClearCallLog();
    m_pManager->Render();
    const std::map<std::string, const cCamera*> cameras = ItemCameras();
    EXPECT_EQ(cameras.at("inside"), &clip->GetClipCamera()->GetCamera());
    EXPECT_EQ(cameras.at("after"), &m_pManager->GetScreenCamera());
    // The box 100..300 x 200..400 of the 1024 x 768 screen, rows counted from the top.
    EXPECT_TRUE(WasScissoredTo({100, 368, 300, 568}));
    // The scissor test is off again by the end of the frame.
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SCISSORTESTENABLE), 0u) << "off again for the later sibling";
}

TEST_F(CameraKindsTest, ACameraScreenDrawsItsChildrenIntoAPooledTargetAndShowsIt)
{
    cGameObject* built = Build("<scene><camera_screen name=\"tv\">"
                               "<geometry name=\"one\" model=\"tiles.tile\"/>"
                               "<geometry name=\"two\" model=\"tiles.tile\"/>"
                               "</camera_screen></scene>");
    ASSERT_NE(built, nullptr);
    auto* tv = static_cast<cGameCameraScreen*>(built->FindChild("tv"));
    m_pManager->Update(0.0f);
    Device()->ClearCallLog();
    m_pManager->Render();
    // The two children go to the screen's sub-scene, so the main renderer holds only the screen's
    // own item.
    EXPECT_EQ(m_pManager->GetRenderer().GetItems().size(), 1u) << "the scene sees the screen only";
    EXPECT_EQ(tv->GetSubScene().GetItems().size(), 2u);
    std::vector<std::string> order;
    for (const cGpuCall& c : Device()->GetCallLog())
    {
        // A render target call with a nonzero second argument binds a target; zero returns to the
        // screen.
        if (c.kind == eGpuCall::RenderTarget)
            order.push_back(c.b ? "target" : "screen");
        else if (c.kind == eGpuCall::Draw)
            order.push_back("draw");
    }
    // The target is bound, the two children are drawn into it, the screen comes back, and the
    // screen's quad is drawn last.
    EXPECT_EQ(order, (std::vector<std::string>{"target", "draw", "draw", "screen", "draw"}));
    // Rendering leaves the target stack empty and restores the screen camera as current.
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    EXPECT_EQ(m_pGraphics->GetCurrentCamera(), &m_pManager->GetScreenCamera());
}

TEST_F(CameraKindsTest, ACameraScreenTakesTheTargetsItsSubtreePushedInTheUpdateAndPushesThemAgainToDraw)
{
    auto* tv = static_cast<cGameCameraScreen*>(m_pManager->CreateObject("camera_screen", "tv", &m_pManager->GetRoot()));
    new cTargetPusher("effect", tv);
    m_pManager->Update(0.0f);
    // The pusher's target was taken off the graphics stack during the update and counted in the
    // sub-scene.
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
    EXPECT_EQ(tv->GetSubScene().GetPushedTargets(), 1);
    Device()->ClearCallLog();
    tv->Render();
    // Rendering pushes the collected target again and leaves it on the stack for the effect to
    // pop.
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 1u) << "the effect's target waits for the effect";
    const std::vector<cGpuCall> clears = Calls(eGpuCall::Clear);
    ASSERT_FALSE(clears.empty());
    // The first clear of the render clears only the colour target.
    EXPECT_EQ(clears[0].a, uint32_t(D3DCLEAR_TARGET));
    // Pops the target so the graphics stack is left empty.
    m_pGraphics->PopRenderTarget();
}

TEST_F(CameraKindsTest, ACameraScreenPassesItsTintToTheQuadAndNotToItsChildren)
{
    cGameObject* parent = new cGameObject("parent", &m_pManager->GetRoot());
    parent->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 0.8f));
    auto* tv = static_cast<cGameCameraScreen*>(m_pManager->CreateObject("camera_screen", "tv", parent));
    tv->GetNode().SetLocalColor(cColor(1.0f, 0.5f, 1.0f, 0.5f));
    auto* child = new cGameObject("child", tv);
    m_pManager->UpdateHierarchy(parent);
    m_pManager->Update(0.0f);
    // The quad takes the screen's own colour exactly; the parent's alpha of 0.8 is not multiplied
    // in.
    EXPECT_EQ(tv->GetTargetDrawable().GetColor(), cColor(1.0f, 0.5f, 1.0f, 0.5f));
    // The child inherits the parent's colour only, so the screen's tint does not reach its
    // children.
    EXPECT_EQ(child->GetNode().GetWorldColor(), cColor(1.0f, 1.0f, 1.0f, 0.8f));
}

TEST_F(CameraKindsTest, ACameraScreenInPlaceFitsItsSubCameraToItsRectangleAndPutsItBack)
{
    cGameObject* built = Build("<scene><camera_screen name=\"tv\" use_rt=\"false\" model=\"tiles.tile\" local=\"" +
                               Square(256, 256, 576) + "\">"
                               "<geometry name=\"one\" model=\"tiles.tile\"/>"
                               "<camera_ex name=\"camera\" fov=\"40\"/>"
                               "</camera_screen></scene>");
    ASSERT_NE(built, nullptr);
    auto* tv = static_cast<cGameCameraScreen*>(built->FindChild("tv"));
    cGameCameraEx* sub = tv->GetSubCamera();
    ASSERT_NE(sub, nullptr);
    // The sub-camera of a camera screen does not publish the pick ray.
    EXPECT_FALSE(sub->PublishesPickRay());
    EXPECT_FALSE(tv->IsUsingRenderTarget());
    m_pManager->Update(0.0f);
    // A copy of the sub-camera before rendering, to check that the render puts it back.
    const cCamera kept = sub->GetCamera();
    Device()->ClearCallLog();
    m_pManager->Render();
    EXPECT_EQ(Calls(eGpuCall::RenderTarget).size(), 0u) << "straight onto the screen";
    // The box 128..384 x 448..704 of the screen: rows 64..320 from the top, and a square's aspect.
    EXPECT_TRUE(WasScissoredTo({128, 64, 384, 320}));
    EXPECT_FLOAT_EQ(sub->GetAspect(), 1.0f);
    EXPECT_EQ(sub->GetProjectionAdjustment(), cMatrix()) << "reset after the sub-scene";
    EXPECT_EQ(sub->GetCamera().GetProjection(), kept.GetProjection()) << "the sub-camera is put back";
    EXPECT_EQ(Device()->GetRenderState(D3DRS_SCISSORTESTENABLE), 0u);
}

TEST_F(CameraKindsTest, ACameraScreenWithASubCameraDrawsItsPassAsWideAsItsBoxAppears)
{
    cGameObject* built = Build("<scene><camera_screen name=\"tv\" model=\"tiles.tile\" local=\"" +
                               Square(256, 512, 384) + "\">"
                               "<camera_ex name=\"camera\"/>"
                               "<geometry name=\"one\" model=\"tiles.tile\"/>"
                               "</camera_screen></scene>");
    ASSERT_NE(built, nullptr);
    auto* tv = static_cast<cGameCameraScreen*>(built->FindChild("tv"));
    m_pManager->Update(0.0f);
    m_pManager->Render();
    const cGameViewport& pass = tv->GetTargetDrawable().GetViewport();
    // The pass viewport matches the box's size on screen, not the full 1024 x 768.
    EXPECT_EQ(pass.width, 256u);
    EXPECT_EQ(pass.height, 256u);
}

TEST_F(CameraKindsTest, ADeletedSubCameraOrClipCameraIsForgotten)
{
    cGameObject* built = Build("<scene><camera_screen name=\"tv\"><camera_ex name=\"camera\"/></camera_screen>"
                               "<clip_rect name=\"clip\"/></scene>");
    ASSERT_NE(built, nullptr);
    auto* tv = static_cast<cGameCameraScreen*>(built->FindChild("tv"));
    auto* clip = static_cast<cGameClipRect*>(built->FindChild("clip"));
    ASSERT_NE(tv->GetSubCamera(), nullptr);
    // Deleting the children directly must clear the pointers their owners hold.
    delete tv->GetSubCamera();
    delete clip->GetClipCamera();
    EXPECT_EQ(tv->GetSubCamera(), nullptr);
    EXPECT_EQ(clip->GetClipCamera(), nullptr);
    m_pManager->Update(0.0f);
    m_pManager->Render();
    // Update and render still run with both cameras gone and leave the target stack balanced.
    EXPECT_EQ(m_pGraphics->GetRenderTargetStackSize(), 0u);
}

} // namespace
