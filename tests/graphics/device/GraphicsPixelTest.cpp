#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "tests/graphics/GpuPixelTest.h"

#include <gtest/gtest.h>

namespace
{
// A 96 x 48 desktop (2:1) showing the 4:3 logical screen in full screen with bars: the game area is 64 x 48 at
// x 16, drawn by the OpenGL device through SDL's offscreen driver.
constexpr int kDesktopW = 96;
constexpr int kDesktopH = 48;

class GraphicsPixelTest : public GpuPixelTest
{
protected:
    GraphicsPixelTest() : GpuPixelTest(kDesktopW, kDesktopH, kDesktopW, kDesktopH) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(64, 48, false, true)));
    }
};

TEST_F(GraphicsPixelTest, FrameIsBlackWithBarsBesideTheGameArea)
{
    m_pGraphics->BeginFrame();
    EXPECT_TRUE(ColorNear(Pixel(40, 20), 0xff000000u));
    // A clear now fills the game area only: the bars stay black.
    m_pGraphics->Clear(D3DCLEAR_TARGET, 0xffffffffu, 1.0f, 0);
    EXPECT_TRUE(ColorNear(Pixel(15, 20), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(16, 20), 0xffffffffu));
    EXPECT_TRUE(ColorNear(Pixel(79, 47), 0xffffffffu));
    EXPECT_TRUE(ColorNear(Pixel(80, 0), 0xff000000u));
    EXPECT_EQ(m_pGraphics->EndFrame(), S_OK);
}

TEST_F(GraphicsPixelTest, LogicalQuadLandsInTheLetterboxedGameArea)
{
    struct Vertex
    {
        float x, y, z;
        uint32_t color;
    };
    // The top-left quarter of the logical screen.
    const Vertex quad[4] = {{0, 0, 100, 0}, {512, 0, 100, 0}, {512, 384, 100, 0}, {0, 384, 100, 0}};
    cDirectXVertexBuffer buffer(D3DFVF_XYZ | D3DFVF_DIFFUSE, nullptr, 0);
    buffer.Assign(quad, 4);
    m_pGraphics->m_constantColor = cColor(1.0f, 0.0f, 0.0f, 1.0f);
    m_pGraphics->BeginFrame();
    cMatrix ortho;
    MakeOrthoOffCenterMatrix(ortho, 0, 1024, 768, 0, 1, 2000);
    m_pGraphics->SetProjectionMatrix(ortho);
    m_pGraphics->SetViewMatrix(cMatrix());
    m_pGraphics->SetWorldMatrix(cMatrix());
    buffer.Bind();
    m_pGraphics->DrawQuads(0, 1);
    EXPECT_TRUE(ColorNear(Pixel(16, 0), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(47, 23), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(48, 10), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(20, 24), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(15, 10), 0xff000000u)) << "bar";
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 1u);
    EXPECT_EQ(cGraphics::GetPrimitiveCount(), 2u);
    m_pGraphics->EndFrame();
}
} // namespace
