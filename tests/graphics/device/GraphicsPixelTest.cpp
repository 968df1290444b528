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

    // Begins a frame drawing a quad of one colour over a rectangle of the logical screen (1024 x 768, y down), as the
    // 2D screens draw; the frame's first stage states carry the colour.
    void BeginFrameWithLogicalQuad(const cColor& color, float left, float top, float right, float bottom)
    {
        struct Vertex
        {
            float x, y, z;
            uint32_t color;
        };
        const Vertex quad[4] = {
            {left, top, 100, 0}, {right, top, 100, 0}, {right, bottom, 100, 0}, {left, bottom, 100, 0}};
        cDirectXVertexBuffer buffer(D3DFVF_XYZ | D3DFVF_DIFFUSE, nullptr, 0);
        buffer.Assign(quad, 4);
        m_pGraphics->m_constantColor = color;
        m_pGraphics->BeginFrame();
        cMatrix ortho;
        MakeOrthoOffCenterMatrix(ortho, 0, 1024, 768, 0, 1, 2000);
        m_pGraphics->SetProjectionMatrix(ortho);
        m_pGraphics->SetViewMatrix(cMatrix());
        m_pGraphics->SetWorldMatrix(cMatrix());
        buffer.Bind();
        m_pGraphics->DrawQuads(0, 1);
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
    // The top-left quarter of the logical screen.
    BeginFrameWithLogicalQuad(cColor(1.0f, 0.0f, 0.0f, 1.0f), 0, 0, 512, 384);
    EXPECT_TRUE(ColorNear(Pixel(16, 0), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(47, 23), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(48, 10), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(20, 24), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(15, 10), 0xff000000u)) << "bar";
    EXPECT_EQ(cGraphics::GetDrawCallCount(), 1u);
    EXPECT_EQ(cGraphics::GetPrimitiveCount(), 2u);
    m_pGraphics->EndFrame();
}

// A screen drawn over the whole desktop while the picture is stretched leaves nothing in the bars once the player
// keeps the aspect: both buffers of the swap chain held the stretched screen, and each frame clears them.
TEST_F(GraphicsPixelTest, BarsStayBlackAfterTheStretchedPictureGetsItsAspectBack)
{
    ASSERT_TRUE(m_pGraphics->Reset(Mode(64, 48, false, false)));
    for (int frame = 0; frame < 2; ++frame)
    {
        BeginFrameWithLogicalQuad(cColor(1.0f, 1.0f, 1.0f, 1.0f), 0, 0, 1024, 768);
        ASSERT_TRUE(ColorNear(Pixel(2, 20), 0xffffffffu)) << "the stretched picture covers the whole desktop";
        ASSERT_EQ(m_pGraphics->EndFrame(), S_OK);
    }
    ASSERT_TRUE(m_pGraphics->Reset(Mode(64, 48, false, true)));
    for (int frame = 0; frame < 2; ++frame)
    {
        BeginFrameWithLogicalQuad(cColor(1.0f, 0.0f, 0.0f, 1.0f), 0, 0, 1024, 768);
        for (const uint32_t x : {0u, 15u, 80u, 95u})
            for (const uint32_t y : {0u, 24u, 47u})
                EXPECT_TRUE(ColorNear(Pixel(x, y), 0xff000000u)) << "frame " << frame << ", bar pixel " << x << ", " << y;
        EXPECT_TRUE(ColorNear(Pixel(16, 24), 0xffff0000u));
        EXPECT_TRUE(ColorNear(Pixel(79, 24), 0xffff0000u));
        ASSERT_EQ(m_pGraphics->EndFrame(), S_OK);
    }
}
} // namespace
