/*
 * Exercises device-level helpers on a test device created windowed at 1024 x 768. It covers the
 * depth-stencil surface across a lost device and a reset, the depth/stencil clear, and the
 * full-screen quad with the state it must leave behind. It also covers the adapter mode chooser
 * fed by the platform's display list, and the mapping from SDL pixel formats to Direct3D display
 * formats. Each test reads the fake device's call log or state afterwards.
 */
#include "engine/graphics/device/cDepthStencilSurface.h"
#include "engine/graphics/device/cScreenQuad.h"
#include "engine/graphics/device/cSdlGraphicsPlatform.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
class RenderTargetSupportTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Every test here assumes this back buffer size; the depth surface and the quad's far
        // corner are checked against 1024 and 768.
        CreateDevice(Mode(1024, 768, true));
    }
};
} // namespace

TEST_F(RenderTargetSupportTest, DepthSurfaceComesBackAtTheNewBackBufferSizeAfterAReset)
{
    cDepthStencilSurface surface;
    ASSERT_NE(surface.GetSurface(), nullptr);
    EXPECT_EQ(surface.GetWidth(), 1024u);
    EXPECT_EQ(surface.GetHeight(), 768u);
    EXPECT_EQ(surface.GetFormat(), uint32_t(D3DFMT_D24S8));

    // Losing the device must drop the surface and leave no default-pool objects, because Direct3D
    // 9 refuses to reset a device while default-pool resources are alive.
    cDeviceResource::NotifyDeviceLost();
    EXPECT_EQ(surface.GetSurface(), nullptr);
    EXPECT_EQ(Device()->CountDefaultPoolObjects(), 0u);

    // The reset uses a different size, which proves the surface is recreated from the new back
    // buffer rather than from its old dimensions.
    ASSERT_TRUE(m_pGraphics->Reset(Mode(800, 600, true)));
    ASSERT_NE(surface.GetSurface(), nullptr);
    EXPECT_EQ(surface.GetSurface()->GetWidth(), 800u);
    EXPECT_EQ(surface.GetSurface()->GetHeight(), 600u);
    EXPECT_EQ(surface.GetSurface()->GetFormat(), uint32_t(D3DFMT_D24S8));
}

TEST_F(RenderTargetSupportTest, ClearDepthStencilClearsOnlyDepthAndStencil)
{
    ClearDepthStencil();
    ASSERT_FALSE(Device()->GetCallLog().empty());
    const cGpuCall& clear = Device()->GetCallLog().back();
    EXPECT_EQ(clear.kind, eGpuCall::Clear);
    // The target flag is absent, so the colour buffer survives the clear.
    EXPECT_EQ(clear.a, uint32_t(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL));
}

TEST_F(RenderTargetSupportTest, ScreenQuadDrawsOneQuadAndLeavesTheDepthTestAsItWas)
{
    cScreenQuad* quad = cScreenQuad::GetInstance();
    // Both depth settings are tried because the quad may change the depth test while drawing. It
    // must restore whichever value was set, in the graphics cache and on the device alike.
    for (bool depthTest : {true, false})
    {
        m_pGraphics->SetDepthTest(depthTest);
        Device()->ClearCallLog();
        quad->Draw(true);
        EXPECT_EQ(Count(eGpuCall::Draw), 1u);
        EXPECT_EQ(m_pGraphics->IsDepthTest(), depthTest);
        EXPECT_EQ(Device()->GetRenderState(D3DRS_ZENABLE), depthTest ? 1u : 0u);
    }
    for (const cGpuCall& call : Device()->GetCallLog())
    {
        if (call.kind == eGpuCall::Draw)
        {
            // The quad is drawn as two triangles, so each draw call records 2.
            EXPECT_EQ(call.c, 2u) << "two triangles";
        }
    }
}

TEST_F(RenderTargetSupportTest, ScreenQuadCoversTheLogicalScreenWithVRunningAgainstY)
{
    struct Vertex
    {
        float x, y, z, u, v;
    };
    cScreenQuad* quad = cScreenQuad::GetInstance();
    quad->Draw(true);
    const cGpuVertexBuffer* bound = Device()->GetStreamSource();
    ASSERT_NE(bound, nullptr);
    Vertex v[4];
    // The bound vertex buffer is read back as raw bytes. This only holds while its layout is five
    // floats per vertex, in the order of the local struct.
    std::memcpy(v, bound->GetBytes(), sizeof v);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f) << "y 0 samples the bottom row";
    EXPECT_FLOAT_EQ(v[2].x, 1024.0f);
    EXPECT_FLOAT_EQ(v[2].y, 768.0f);
    EXPECT_FLOAT_EQ(v[2].v, 0.0f);
    // With false the quad is drawn in unit coordinates, so the far corner is (1, 1) instead of the
    // logical screen size.
    quad->Draw(false);
    std::memcpy(v, Device()->GetStreamSource()->GetBytes(), sizeof v);
    EXPECT_FLOAT_EQ(v[2].x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].y, 1.0f);
}

TEST_F(RenderTargetSupportTest, AdapterModesAreChosenFromTheDisplaysList)
{
    D3DDISPLAYMODE requested{1024, 768, 0, D3DFMT_X8R8G8B8};
    // The test platform starts with an empty display list, so the chooser fails and leaves the
    // request as it was.
    EXPECT_FALSE(m_pGraphics->ChooseAdapterMode(requested)) << "no modes listed";
    EXPECT_EQ(requested.Width, 1024u);

    m_pPlatform->displayModes = {{1280, 1024, 60, D3DFMT_X8R8G8B8},
                                 {1024, 768, 60, D3DFMT_X8R8G8B8},
                                 {1024, 768, 75, D3DFMT_X8R8G8B8},
                                 {1024, 768, 85, D3DFMT_R5G6B5}};
    // Of the 1024 x 768 modes only the X8R8G8B8 ones match the requested format. The 85 Hz R5G6B5
    // entry is therefore skipped, and 75 Hz wins over 60.
    ASSERT_TRUE(m_pGraphics->ChooseAdapterMode(requested));
    EXPECT_EQ(requested.Width, 1024u);
    EXPECT_EQ(requested.Height, 768u);
    EXPECT_EQ(requested.Format, uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(requested.RefreshRate, 75u) << "the highest refresh of the matching modes";
}

TEST(SdlDisplayFormats, MapToDirect3DDisplayFormats)
{
    // Both 32-bit SDL layouts map to X8R8G8B8, and a palette format gives UNKNOWN.
    EXPECT_EQ(DisplayFormatFromSdl(SDL_PIXELFORMAT_RGB888), uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(DisplayFormatFromSdl(SDL_PIXELFORMAT_ARGB8888), uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(DisplayFormatFromSdl(SDL_PIXELFORMAT_RGB565), uint32_t(D3DFMT_R5G6B5));
    EXPECT_EQ(DisplayFormatFromSdl(SDL_PIXELFORMAT_RGB555), uint32_t(D3DFMT_X1R5G5B5));
    EXPECT_EQ(DisplayFormatFromSdl(SDL_PIXELFORMAT_RGB24), uint32_t(D3DFMT_R8G8B8));
    EXPECT_EQ(DisplayFormatFromSdl(SDL_PIXELFORMAT_INDEX8), uint32_t(D3DFMT_UNKNOWN));
}
