#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cModelController.h"
#include "tests/graphics/models/ModelTestFixture.h"
#include "tests/graphics/GpuPixelTest.h"

#include <gtest/gtest.h>

namespace
{
// The game's 1024 x 768 logical screen shown whole in a 128 x 96 full-screen window (one pixel per 8 x 8 logical
// units), drawn by the OpenGL device through SDL's offscreen driver.
constexpr int kModelViewWidth = 128;
constexpr int kModelViewHeight = 96;

class ModelPixelTest : public GpuPixelTest, protected cTestResources
{
protected:
    ModelPixelTest() : GpuPixelTest(kModelViewWidth, kModelViewHeight, kModelViewWidth, kModelViewHeight) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kModelViewWidth, kModelViewHeight, false)));
        // The content's own files, registered under the names a content folder gives them.
        const std::string atlas = ContentFile("textures/engine_atlas.png");
        const std::string quad = ContentFile("models/unit_quad.gscene");
        ASSERT_FALSE(atlas.empty());
        ASSERT_FALSE(quad.empty());
        Add("png", "engine_atlas", atlas.data(), atlas.size());
        Add("gscene", "unit_quad", quad.data(), quad.size());
    }
    void TearDown() override
    {
        Clear();
        GpuPixelTest::TearDown();
    }

    // The unit quad scaled to 512 x 512 logical units around the screen's centre, under the game's default
    // orthographic camera (y downwards).
    void DrawQuad(cMesh& mesh, const cColor& color, float scale = 512.0f)
    {
        cMatrix ortho, world;
        MakeOrthoOffCenterMatrix(ortho, 0, 1024, 768, 0, 1, 2000);
        world.m[0][0] = world.m[1][1] = scale;
        world.m[3][0] = 512.0f;
        world.m[3][1] = 384.0f;
        world.m[3][2] = 100.0f;
        m_pGraphics->SetProjectionMatrix(ortho);
        m_pGraphics->SetViewMatrix(cMatrix());
        m_pGraphics->SetWorldMatrix(world);
        mesh.Draw(color);
    }
};
} // namespace

TEST_F(ModelPixelTest, UnitQuadShowsTheAtlasTheRightWayUp)
{
    cMesh quad;
    quad.SetModel("unit_quad");
    ASSERT_NE(quad.GetMeshRecord(), nullptr);
    m_pGraphics->BeginFrame();
    DrawQuad(quad, cColor(1, 1, 1, 1));
    // The quad covers pixels 32 .. 95 across and 16 .. 79 down; each atlas cell is 32 x 32 pixels of it.
    EXPECT_TRUE(ColorNear(Pixel(40, 24), 0xffffffffu)) << std::hex << Pixel(40, 24) << " white square, top left";
    EXPECT_TRUE(ColorNear(Pixel(66, 50), 0xffff0000u)) << std::hex << Pixel(66, 50) << " checker's red corner";
    EXPECT_TRUE(ColorNear(Pixel(20, 40), 0xff000000u)) << "left of the quad";
    EXPECT_TRUE(ColorNear(Pixel(64, 88), 0xff000000u)) << "below the quad";
    const uint32_t gradientTop = Pixel(40, 50), gradientBottom = Pixel(40, 76);
    EXPECT_LT(gradientTop & 0xff0000u, gradientBottom & 0xff0000u) << std::hex << gradientTop << " " << gradientBottom
                                                                    << ": pale blue above, white below";
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 1u);
    EXPECT_EQ(cGraphics::GetPrimitiveCount(), 2u);
    m_pGraphics->EndFrame();
}

TEST_F(ModelPixelTest, ColourTintsTheTextureAndAlphaBlendsIt)
{
    cMesh quad;
    quad.SetModel("unit_quad");
    m_pGraphics->BeginFrame();
    DrawQuad(quad, cColor(1, 0, 0, 1));
    EXPECT_TRUE(ColorNear(Pixel(40, 24), 0xffff0000u)) << std::hex << Pixel(40, 24);
    m_pGraphics->EndFrame();
    m_pGraphics->BeginFrame();
    DrawQuad(quad, cColor(1, 1, 1, 0.5f));
    EXPECT_TRUE(ColorNear(Pixel(40, 24), 0xff808080u, 12)) << std::hex << Pixel(40, 24) << " half white over black";
    m_pGraphics->EndFrame();
}

// The animated samples under the game's camera: the sign's texture steps to another cell and the pendulum's lower
// end leaves its rest place once half a second of their clips has played.
TEST_F(ModelPixelTest, AnimatedSamplesMoveOnScreen)
{
    for (const char* name : {"sample_sign", "sample_pendulum"})
    {
        const std::string bytes = ContentFile(std::string("models/") + name + ".gscene");
        Add("gscene", name, bytes.data(), bytes.size());
    }
    cMesh sign, pendulum;
    sign.SetModel("sample_sign");
    pendulum.SetModel("sample_pendulum");
    ASSERT_NE(sign.GetController(), nullptr);
    ASSERT_NE(pendulum.GetController(), nullptr);
    sign.GetController()->Play(0, PlayRequest{1.0f, "flip"});
    pendulum.GetController()->Play(0, PlayRequest{1.0f, "swing"});
    const auto brightness = [](uint32_t c) { return ((c >> 16) & 0xffu) + ((c >> 8) & 0xffu) + (c & 0xffu); };
    // The sign covers pixels 48 .. 79 across and 32 .. 63 down; the pendulum hangs from (64, 48) to (64, 85).
    const auto shoot = [&](cMesh& mesh, float scale, uint32_t x, uint32_t y) {
        m_pGraphics->BeginFrame();
        DrawQuad(mesh, cColor(1, 1, 1, 1), scale);
        const uint32_t c = Pixel(x, y);
        m_pGraphics->EndFrame();
        return c;
    };
    EXPECT_TRUE(ColorNear(shoot(sign, 256.0f, 52, 36), 0xffffffffu)) << "frame 0: the atlas's white square";
    EXPECT_GT(brightness(shoot(pendulum, 150.0f, 64, 82)), 0x60u) << "the lower end at rest";
    for (int frame = 0; frame < 30; ++frame)
    {
        sign.GetController()->Update(1.0f / 60.0f);
        pendulum.GetController()->Update(1.0f / 60.0f);
    }
    EXPECT_LT(brightness(shoot(sign, 256.0f, 52, 36)), 0x60u) << "frame 2: the dark corner of the soft disc's cell";
    EXPECT_LT(brightness(shoot(pendulum, 150.0f, 64, 82)), 0x20u) << "the lower end swung away";
}
