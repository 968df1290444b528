/*
 * Renders the shipped sparks effect through the real OpenGL device into a small window and checks
 * what reaches the pixels. The test compiles a one-object scene and plays its "fountain"
 * animation. It advances 90 updates of 1/30 s, which is three seconds, and then renders a single
 * frame. Each pixel with enough red is counted by its row relative to the emitter, and is also
 * checked for whether its blue exceeds its red. SetUp needs the device before the camera is made,
 * and TearDown unhooks the camera before the fixture's resources are released.
 */
#include "PsysTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/particles/cGamePSystem.h"
#include "engine/particles/cParticleSystem.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "tests/graphics/GpuPixelTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The 1024 x 768 logical screen in a 128 x 96 window (one pixel per 8 x 8 units), drawn by the OpenGL device
// through SDL's offscreen driver under the game's default camera (y up).
constexpr int kParticleViewWidth = 128;
// 1024 / 128 = 768 / 96 = 8, so each window pixel covers 8 x 8 logical units.
constexpr int kParticleViewHeight = 96;

class ParticlePixelTest : public GpuPixelTest
{
protected:
    ParticlePixelTest() : GpuPixelTest(kParticleViewWidth, kParticleViewHeight, kParticleViewWidth, kParticleViewHeight)
    {
    }
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        // ASSERT inside SetUp ends the test before its body runs if no device can be created.
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kParticleViewWidth, kParticleViewHeight, false)));
        SeedCosmeticRandom(17);
        MakeDefaultGameCamera(camera, 1024, 768);
    }
    void TearDown() override
    {
        // The current camera is cleared so the graphics object keeps no pointer to the fixture's
        // camera once the test ends.
        m_pGraphics->SetCurrentCamera(nullptr);
        resources.Clear();
        GpuPixelTest::TearDown();
    }

    cCamera camera;
    cResourceSet resources;
};

TEST_F(ParticlePixelTest, TheSparksFountainRisesWarmFromItsObjectAndFallsBack)
{
    RegisterParticleKinds();
    resources.Add("png", "particle_soft", ContentFile("textures/particle_soft.png"));
    resources.Add("psys", "sparks", ContentFile("particles/sparks.psys"));
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(
        R"(<sample><psystem name="sparks" particles="sparks" local="1 0 0 0 1 0 0 0 1 512 200 0"/></sample>)"));
    const auto scene = cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, "sample"), "sample");
    ASSERT_NE(scene, nullptr);
    cSceneManager* manager = GetSceneManager();
    // The scene manager's screen camera gets the same 1024 x 768 mapping as the fixture's camera.
    MakeDefaultGameCamera(manager->GetScreenCamera(), 1024, 768);
    cGameObject* sample = manager->CreateObjectFromNode(&scene->GetRoot(), &manager->GetRoot());
    ASSERT_NE(sample, nullptr);
    sample->PlayAnimation("fountain");
    camera.Apply();
    // 90 frames of 1/30 s give the three seconds named in the "below" expectation.
    for (int frame = 0; frame < 90; ++frame)
        manager->Update(1.0f / 30.0f);

    // Pixels are read between BeginFrame and EndFrame, after this frame's Render.
    m_pGraphics->BeginFrame();
    camera.Apply();
    manager->Render();
    // Rows count from the top: the emitter sits at row (768 - 200) / 8 = 71.
    int above = 0, below = 0, cold = 0;
    for (uint32_t y = 0; y < kParticleViewHeight; ++y)
        for (uint32_t x = 0; x < kParticleViewWidth; ++x)
        {
            const uint32_t c = Pixel(x, y);
            // The packed pixel keeps red in bits 16 to 23 and blue in bits 0 to 7.
            const uint32_t r = (c >> 16) & 0xff, b = c & 0xff;
            // Pixels with red under 40 count as background and are skipped.
            if (r < 40)
                continue;
            above += y < 71;
            // Rows 71 to 76 count as neither above nor below. This leaves a margin of six rows (48
            // units) at and just under the emitter.
            below += y > 76;
            cold += b > r;
        }
    EXPECT_GT(above, 20) << "the sparks rise above their object";
    EXPECT_EQ(below, 0) << "nothing falls far below it in three seconds";
    EXPECT_EQ(cold, 0) << "the colour keys are warm";
    // The draw call count shows that every particle was drawn in a single batch.
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 1u) << "one batch";
    m_pGraphics->EndFrame();
    delete sample;
}

} // namespace
