/*
 * Renders emitters through a real OpenGL device into a small offscreen window and checks the
 * resulting pixels rather than a call log. The fixture fixes the cosmetic random seed and sets up
 * the default game camera over a 1024 x 768 logical screen. Positions given in logical units
 * therefore map to known pixels through At. One test places three single-particle descriptions
 * side by side and probes the colours at them, between them and above them. The other loads the
 * sample particle scene from content files, simulates it, and counts pixels by hue in screen
 * regions.
 */
#include "EmitterTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/particles/cEmitter.h"
#include "engine/particles/cEmitterInstance.h"
#include "engine/particles/cGameEmitter.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "tests/graphics/GpuPixelTest.h"

#include <gtest/gtest.h>

namespace {

using enum AffectorParameter;
using enum AffectorKind;

// The 1024 x 768 logical screen in a 128 x 96 window (one pixel per 8 x 8 units), drawn by the OpenGL device
// through SDL's offscreen driver under the game's default camera (y up).
constexpr int kWidth = 128;
constexpr int kHeight = 96;

class EmitterPixelTest : public GpuPixelTest
{
protected:
    EmitterPixelTest() : GpuPixelTest(kWidth, kHeight, kWidth, kHeight) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kWidth, kHeight, false)));
        // The fixed seed keeps any randomised particle values the same from run to run, so the
        // pixel probes keep landing on the same colours.
        SeedCosmeticRandom(11);
        MakeDefaultGameCamera(camera, 1024, 768);
    }
    void TearDown() override
    {
        // The current camera is cleared before this fixture's camera and resources go away, so the
        // graphics object is not left pointing at them.
        m_pGraphics->SetCurrentCamera(nullptr);
        resources.Clear();
        GpuPixelTest::TearDown();
    }
    // The pixel showing logical point (x, y).
    uint32_t At(float x, float y) { return Pixel(uint32_t(x / 8), uint32_t((768 - y) / 8)); }

    cCamera camera;
    cResourceSet resources;
};

// One particle of size 160 at an offset from the emitter, in one colour.
std::unique_ptr<cEmitterDesc> Square(float offsetX, float r, float g, float b)
{
    // An emission rate of 0 over 3 s means the instance never emits by rate. The test instead
    // seeds each emission accumulator with 1. Offset and size stay constant across the key range.
    return MakeDesc({EmitPerSecond(0, 3),
                     {EmitterTime, PositionOffset, {{0, offsetX, 0, 0}, {3, offsetX, 0, 0}}},
                     {EmitterTime, Size, {{0, 160}, {3, 160}}},
                     Tinted(r, g, b, 3)});
}

TEST_F(EmitterPixelTest, ParticlesShowAsSquaresOfTheirColourWhereTheyAre)
{
    // The offsets -300, 0 and 300 from the emitter at x = 512 put the square centres at x = 212,
    // 512 and 812. For example, At(212, 384) reads pixel (26, 48).
    const auto effect = MakeEffect(Descriptions(Square(-300, 1, 0, 0), Square(0, 0, 1, 0), Square(300, 0, 0, 1)));
    cEmitter emitter(*effect);
    emitter.SetPosition({512, 384, 0});
    emitter.Play();
    for (const auto& instance : emitter.GetInstances())
        instance->SetEmissionAccumulator(1);
    m_pGraphics->BeginFrame();
    camera.Apply();
    emitter.Update(0.1f, {1, 1, 1, 1});
    ASSERT_EQ(emitter.GetParticleCount(), 3u);
    // An identity world matrix passes the particles' world positions to the screen unchanged.
    m_pGraphics->SetWorldMatrix(cMatrix());
    emitter.BuildVertices();
    EXPECT_TRUE(ColorNear(At(212, 384), 0xffff0000u)) << std::hex << At(212, 384);
    EXPECT_TRUE(ColorNear(At(512, 384), 0xff00ff00u)) << std::hex << At(512, 384);
    EXPECT_TRUE(ColorNear(At(812, 384), 0xff0000ffu)) << std::hex << At(812, 384);
    EXPECT_TRUE(ColorNear(At(512, 384 + 100), 0xff000000u)) << "above the squares: " << std::hex << At(512, 484);
    // The point 362 lies halfway between the red and green centres, 150 units from each. That is
    // more than half a square's size of 160, so it must stay black.
    EXPECT_TRUE(ColorNear(At(362, 384), 0xff000000u)) << "between them: " << std::hex << At(362, 384);
    // All three instances' particles go out in a single draw call.
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 1u);
    m_pGraphics->EndFrame();
}

TEST_F(EmitterPixelTest, TheSampleSceneShowsSnowAndASparkleWithTheSoftTexture)
{
    RegisterEmitterKinds();
    // These files are registered before the scene is compiled, so the objects it creates can find
    // them by name.
    resources.Add("png", "particle_soft", ContentFile("textures/particle_soft.png"));
    resources.Add("emitter", "snow", ContentFile("emitters/snow.emitter"));
    resources.Add("emitter", "sparkle", ContentFile("emitters/sparkle.emitter"));
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(ContentFile("scenes/particles_sample.rscene")));
    const auto scene =
        cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, "particles_sample"), "particles_sample");
    ASSERT_NE(scene, nullptr);
    cSceneManager* manager = GetSceneManager();
    MakeDefaultGameCamera(manager->GetScreenCamera(), 1024, 768);
    cGameObject* sample = manager->CreateObjectFromNode(&scene->GetRoot(), &manager->GetRoot());
    ASSERT_NE(sample, nullptr);
    sample->PlayAnimation("snowfall");
    sample->PlayAnimation("sparkle");
    camera.Apply();
    // 120 frames of 1/30 s simulate 4 s, which gives the snow time to fall into view before the
    // single rendered frame.
    for (int frame = 0; frame < 120; ++frame)
        manager->Update(1.0f / 30.0f);

    m_pGraphics->BeginFrame();
    camera.Apply();
    manager->Render();
    int snowPixels = 0, warmPixels = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t c = Pixel(x, y);
            const uint32_t r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
            // Pixel row 0 is the top of the screen, because At flips y, so y < 30 covers the top
            // 30 rows. A grey pixel brighter than 40 counts as snow.
            snowPixels += y < 30 && r > 40 && r == g && g == b;
            // A warm pixel has red over 60 and more than 30 above blue. It must lie in the central
            // box of columns 49 to 79 and rows 31 to 59.
            warmPixels += x > 48 && x < 80 && y > 30 && y < 60 && r > 60 && r > b + 30;
        }
    EXPECT_GT(snowPixels, 5) << "snow falls from the top";
    EXPECT_GT(warmPixels, 3) << "the sparkle glows golden in the middle";
    // At(20, 20) reads pixel (2, 93), near the bottom-left corner. The tolerance of 40 allows for
    // faint glow.
    EXPECT_TRUE(ColorNear(At(20, 20), 0xff000000u, 40)) << "the bottom corner stays dark: " << std::hex << At(20, 20);
    m_pGraphics->EndFrame();
    // The test deletes the object made by CreateObjectFromNode itself.
    delete sample;
}

} // namespace
