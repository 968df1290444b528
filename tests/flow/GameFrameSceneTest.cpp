#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/cGame.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

// Counts its draws and checks that the frame's camera was in place when it drew.
class cCountingDrawable : public cRecordingDrawable
{
public:
    void Draw() override
    {
        ++draws;
        cameraAtDraw = cGraphics::GetInstance()->GetCurrentCamera();
    }
    int draws = 0;
    const cCamera* cameraAtDraw = nullptr;
};

// Keeps the step of its last update.
class cStepRecorder : public cGameObject
{
public:
    using cGameObject::cGameObject;
    void Update(float dt) override
    {
        lastStep = dt;
        cGameObject::Update(dt);
    }
    float lastStep = 0.0f;
};

class GameFrameScene : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        MakeDefaultGameCamera(GetSceneManager()->GetScreenCamera());
    }
    cGame game;
};

// The frame runs the scene: queued objects arrive in the update, and the render draws them through the screen
// camera between the device's begin and end of frame.
TEST_F(GameFrameScene, TheFrameUpdatesAndDrawsTheScene)
{
    cSceneManager* scene = GetSceneManager();
    cCountingDrawable drawable;
    cGameObject* panel = new cGameObject("panel");
    panel->SetDrawable(&drawable);
    scene->QueueReparent(panel, &scene->GetRoot());
    game.Render();
    EXPECT_EQ(drawable.draws, 0) << "not attached before the update";
    ASSERT_TRUE(game.Update(0.016f));
    EXPECT_EQ(panel->GetParent(), &scene->GetRoot());
    game.Render();
    EXPECT_EQ(drawable.draws, 1);
    EXPECT_EQ(drawable.cameraAtDraw, &scene->GetScreenCamera());
    EXPECT_FLOAT_EQ(m_pGraphics->GetViewMatrix().m[3][2], 1800.0f) << "the camera placed at z -1800";
    panel->SetDrawable(nullptr);
}

// A hurried clock (the whole-program tests' hook) makes every step of the scene that much longer.
TEST_F(GameFrameScene, TheClockScaleLengthensTheScenesStep)
{
    cSceneManager* scene = GetSceneManager();
    auto* recorder = new cStepRecorder("recorder");
    scene->QueueReparent(recorder, &scene->GetRoot());
    ASSERT_TRUE(game.Update(0.02f));
    ASSERT_TRUE(game.Update(0.02f));
    EXPECT_FLOAT_EQ(recorder->lastStep, 0.02f);
    game.SetClockScale(5.0f);
    ASSERT_TRUE(game.Update(0.02f));
    EXPECT_FLOAT_EQ(recorder->lastStep, 0.1f);
    game.SetClockScale(1.0f);
    ASSERT_TRUE(game.Update(0.02f));
    EXPECT_FLOAT_EQ(recorder->lastStep, 0.02f);
}

} // namespace
