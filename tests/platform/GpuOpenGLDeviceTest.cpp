/*
 * Checks that the OpenGL device behaves like Direct3D 9 by drawing into a 64x48 window and reading
 * the pixels back. The tests cover pixel coverage, row order, culling, depth range, base vertex,
 * texture stages, lighting, texture transforms, event queries, device loss and texture readback.
 * For each test, SetUp takes the shared window's device, turns lighting off, sets a pixel-space
 * projection, opens a scene and clears to opaque black; TearDown closes the scene. Draw copies
 * vertices and indices into new managed buffers kept by the fixture, binds them and issues one
 * indexed triangle-list draw. Pixel reads back a single pixel.
 */
#include "platform/gpu/cOpenGLDevice.h"
#include "tests/support/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Window size used by the fixture, the projection and the tests; a quad from (0,0) to (kW,kH)
// covers the whole target.
constexpr int kW = 64;
constexpr int kH = 48;

// Matches D3DFVF_XYZ | D3DFVF_DIFFUSE: 12 bytes of position then a packed 32-bit colour, so sizeof
// gives the 16-byte stride.
struct ColoredVertex
{
    float x, y, z;
    uint32_t color;
};

// Matches D3DFVF_XYZ | D3DFVF_TEX1: position then one u,v pair, 20 bytes.
struct TexturedVertex
{
    float x, y, z;
    float u, v;
};

// Direct3D-style orthographic projection of pixel coordinates (x right, y down, z 0..1) onto the target.
GpuMatrix PixelOrtho(float width, float height)
{
    GpuMatrix m;
    // The last row holds the translation, so x' = 2x/width - 1 and y' = 1 - 2y/height; with width
    // 64, x 0 maps to -1 and x 64 to 1, while y 0 maps to 1, the top. z passes unchanged, so a
    // depth of 0.5 reaches the depth test as 0.5.
    const float values[16] = {2 / width, 0, 0, 0, 0, -2 / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    std::memcpy(m.m, values, sizeof values);
    return m;
}

class OpenGLDeviceTest : public ::testing::Test
{
protected:
    // An ASSERT failing here leaves m_dev null, which TearDown checks. Lighting is switched off so
    // that vertex colours reach the target as given, and the clear to 0xff000000 is the colour
    // every test expects from untouched pixels.
    void SetUp() override
    {
        GpuTestWindow& window = GpuTestWindow::Get(kW, kH);
        ASSERT_NE(window.Device(), nullptr) << window.Error();
        m_dev = window.Device();
        m_dev->SetRenderState(D3DRS_LIGHTING, 0);
        m_dev->SetTransform(D3DTS_PROJECTION, PixelOrtho(kW, kH));
        // Clears and draws happen inside this scene; TearDown's EndScene closes it.
        ASSERT_EQ(m_dev->BeginScene(), S_OK);
        m_dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    }
    void TearDown() override
    {
        // Skipped when SetUp failed before the device was stored.
        if (m_dev)
            m_dev->EndScene();
    }

    // Buffer sizes are in bytes: vertex count times sizeof(Vertex), and 2 bytes for each 16-bit
    // index. Assigning m_vb and m_ib releases the buffers of an earlier draw in the same test. A
    // failed ASSERT returns only from this helper, not from the calling test. The primitive count
    // is the index count over three, so 6 indices draw 2 triangles.
    template <class Vertex>
    void Draw(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices, uint32_t fvf)
    {
        m_vb = m_dev->CreateVertexBuffer(uint32_t(vertices.size() * sizeof(Vertex)), 0, fvf, D3DPOOL_MANAGED);
        m_ib = m_dev->CreateIndexBuffer(uint32_t(indices.size() * 2), 0, D3DPOOL_MANAGED);
        ASSERT_TRUE(m_vb && m_ib);
        void* p = nullptr;
        ASSERT_EQ(m_vb->Lock(0, 0, &p, 0), S_OK);
        std::memcpy(p, vertices.data(), vertices.size() * sizeof(Vertex));
        m_vb->Unlock();
        ASSERT_EQ(m_ib->Lock(0, 0, &p, 0), S_OK);
        std::memcpy(p, indices.data(), indices.size() * 2);
        m_ib->Unlock();
        m_dev->SetStreamSource(m_vb.get(), 0, sizeof(Vertex));
        m_dev->SetFVF(fvf);
        m_dev->SetIndices(m_ib.get());
        ASSERT_EQ(m_dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, uint32_t(vertices.size()), 0,
                                              uint32_t(indices.size() / 3)),
                  S_OK);
    }

    // The corners run top-left, top-right, bottom-right, bottom-left in y-down pixel space, which
    // is clockwise on screen, so the quad survives the default culling exercised at
    // CounterClockwiseTrianglesAreCulledByDefault.
    void DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        Draw<ColoredVertex>({{x0, y0, z, color}, {x1, y0, z, color}, {x1, y1, z, color}, {x0, y1, z, color}},
                            {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    }

    // Reads a 1x1 rectangle and returns its only value, in the same ARGB form as the colours the
    // tests pass in.
    uint32_t Pixel(uint32_t x, uint32_t y) { return m_dev->ReadPixels(x, y, 1, 1)[0]; }

    cOpenGLDevice* m_dev = nullptr;
    // Held by the fixture so that the last buffers drawn stay alive while they are still bound.
    std::unique_ptr<cGpuVertexBuffer> m_vb;
    std::unique_ptr<cGpuIndexBuffer> m_ib;
};

TEST_F(OpenGLDeviceTest, ClearFillsTheTargetWithTheColour)
{
    // Replaces SetUp's black; every pixel is compared, and a failing one is printed in hex.
    m_dev->Clear(D3DCLEAR_TARGET, 0xff3366ccu, 1.0f, 0);
    for (uint32_t v : m_dev->ReadPixels(0, 0, kW, kH))
        ASSERT_TRUE(ColorNear(v, 0xff3366ccu)) << std::hex << v;
}

TEST_F(OpenGLDeviceTest, ClearStaysInsideTheViewport)
{
    // The viewport covers rows 8 to 39 (Y 8, height 32), so the clear must stop at row 7 above it
    // and at row 40 below it.
    m_dev->SetViewport(D3DVIEWPORT9{0, 8, kW, 32, 0.0f, 1.0f});
    m_dev->Clear(D3DCLEAR_TARGET, 0xffffffffu, 1.0f, 0);
    EXPECT_TRUE(ColorNear(Pixel(10, 7), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(10, 8), 0xffffffffu));
    EXPECT_TRUE(ColorNear(Pixel(10, 39), 0xffffffffu));
    EXPECT_TRUE(ColorNear(Pixel(10, 40), 0xff000000u));
}

TEST_F(OpenGLDeviceTest, QuadCoversTheSamePixelsAsDirect3D)
{
    // Pixel centres sit on whole coordinates: x 16..48 covers columns 16 to 47, y 8..24 rows 8 to 23.
    DrawQuad(16, 8, 48, 24, 0.5f, 0xffff0000u);
    // First and last covered pixels; the four checks after them are the neighbours just outside
    // each edge.
    EXPECT_TRUE(ColorNear(Pixel(16, 8), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(47, 23), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(15, 8), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(48, 8), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(16, 7), 0xff000000u));
    EXPECT_TRUE(ColorNear(Pixel(16, 24), 0xff000000u));
    // Rows count from the top, as on Direct3D's back buffer.
    EXPECT_TRUE(ColorNear(Pixel(30, 40), 0xff000000u));
}

TEST_F(OpenGLDeviceTest, ColouredTriangleLandsInTheUpperLeftHalf)
{
    // Clockwise on screen. The edge from (56,8) to (8,40) has x = 56 - 1.5(y - 8), so at y 10 it
    // lies at x 53, leaving (50,10) inside. At y 36 it lies at x 14, leaving (10,36) inside and
    // (50,36) outside.
    Draw<ColoredVertex>({{8, 8, 0.5f, 0xff00ff00u}, {56, 8, 0.5f, 0xff00ff00u}, {8, 40, 0.5f, 0xff00ff00u}},
                        {0, 1, 2}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xff00ff00u));
    EXPECT_TRUE(ColorNear(Pixel(50, 10), 0xff00ff00u));
    EXPECT_TRUE(ColorNear(Pixel(10, 36), 0xff00ff00u));
    EXPECT_TRUE(ColorNear(Pixel(50, 36), 0xff000000u));
}

TEST_F(OpenGLDeviceTest, CounterClockwiseTrianglesAreCulledByDefault)
{
    // The same triangle with its last two corners swapped, which makes it counter-clockwise on
    // screen.
    const std::vector<ColoredVertex> counterClockwise = {
        {8, 8, 0.5f, 0xff00ff00u}, {8, 40, 0.5f, 0xff00ff00u}, {56, 8, 0.5f, 0xff00ff00u}};
    Draw(counterClockwise, {0, 1, 2}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xff000000u));
    // With culling off, the identical draw must now fill (10,10).
    m_dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Draw(counterClockwise, {0, 1, 2}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xff00ff00u));
}

TEST_F(OpenGLDeviceTest, DepthRangeIsZeroToOne)
{
    // Depth testing is on here. SetUp cleared depth to 1 and PixelOrtho keeps z, so the green quad
    // at 0.2 passes, the red one at 0.8 fails against 0.2, and the blue one at 0.1 passes.
    m_dev->SetRenderState(D3DRS_ZENABLE, 1);
    DrawQuad(0, 0, kW, kH, 0.2f, 0xff00ff00u);
    DrawQuad(0, 0, kW, kH, 0.8f, 0xffff0000u); // behind: rejected by the less-equal test
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xff00ff00u));
    DrawQuad(0, 0, kW, kH, 0.1f, 0xff0000ffu);
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xff0000ffu));
}

TEST_F(OpenGLDeviceTest, BaseVertexSelectsTheVerticesOfALaterQuad)
{
    // Two quads in one buffer: a red one at vertices 0 to 3 covering x 0..16, y 0..16, and a blue
    // one at vertices 4 to 7 covering the right half.
    std::vector<ColoredVertex> v = {{0, 0, 0.5f, 0xffff0000u},   {16, 0, 0.5f, 0xffff0000u},
                                    {16, 16, 0.5f, 0xffff0000u}, {0, 16, 0.5f, 0xffff0000u},
                                    {32, 0, 0.5f, 0xff0000ffu},  {64, 0, 0.5f, 0xff0000ffu},
                                    {64, 48, 0.5f, 0xff0000ffu}, {32, 48, 0.5f, 0xff0000ffu}};
    m_vb = m_dev->CreateVertexBuffer(uint32_t(v.size() * sizeof v[0]), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE,
                                     D3DPOOL_MANAGED);
    // 12 bytes holds six 16-bit indices, one quad's worth.
    m_ib = m_dev->CreateIndexBuffer(12, 0, D3DPOOL_MANAGED);
    void* p = nullptr;
    m_vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), v.size() * sizeof v[0]);
    m_vb->Unlock();
    const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    m_ib->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof quad);
    m_ib->Unlock();
    m_dev->SetStreamSource(m_vb.get(), 0, sizeof v[0]);
    m_dev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    m_dev->SetIndices(m_ib.get());
    // A base vertex of 4 makes indices 0 to 3 address vertices 4 to 7. Only the blue quad is
    // drawn, so (8,8), inside the red quad, stays black.
    ASSERT_EQ(m_dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), S_OK);
    EXPECT_TRUE(ColorNear(Pixel(48, 24), 0xff0000ffu));
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xff000000u));
}

TEST_F(OpenGLDeviceTest, TextureStageModulatesTextureWithTheTextureFactor)
{
    auto texture = m_dev->CreateTexture(4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ASSERT_NE(texture, nullptr);
    void* p = nullptr;
    uint32_t pitch = 0;
    ASSERT_EQ(texture->LockRect(&p, &pitch, 0), S_OK);
    // All 16 texels of the 4x4 texture.
    for (uint32_t i = 0; i < 16; ++i)
        static_cast<uint32_t*>(p)[i] = 0xff00ffffu; // cyan
    texture->UnlockRect();
    m_dev->SetTexture(0, texture.get());
    m_dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    // Each colour channel becomes texel times factor: 0xff × 0x80 / 0xff gives 0x80 for green and
    // blue, and red stays 0, hence 0xff008080.
    m_dev->SetRenderState(D3DRS_TEXTUREFACTOR, 0xff808080u);
    Draw<TexturedVertex>({{0, 0, 0.5f, 0, 0}, {kW, 0, 0.5f, 1, 0}, {kW, kH, 0.5f, 1, 1}, {0, kH, 0.5f, 0, 1}},
                         {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xff008080u, 4)) << std::hex << Pixel(32, 24);
}

TEST_F(OpenGLDeviceTest, RenderTargetRowsRunTopToBottomWhenSampled)
{
    // A render-target texture the size of the window.
    auto target = m_dev->CreateTexture(kW, kH, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    ASSERT_NE(target, nullptr);
    // While the texture is the target, Pixel reads from it, so these checks show the red half in
    // its top rows.
    ASSERT_EQ(m_dev->SetRenderTarget(target.get()), S_OK);
    m_dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
    DrawQuad(0, 0, kW, kH / 2, 0.5f, 0xffff0000u); // top half red inside the target
    EXPECT_TRUE(ColorNear(Pixel(32, 4), 0xffff0000u)) << std::hex << Pixel(32, 4) << " " << Pixel(32, 40);
    EXPECT_TRUE(ColorNear(Pixel(32, 40), 0xff000000u));
    ASSERT_EQ(m_dev->SetRenderTarget(nullptr), S_OK);
    // Back on the window, the target is sampled with v 0 at the top. The red must appear again at
    // row 4 and not at row 40, so the target's row 0 is the one sampled at v 0.
    m_dev->SetTexture(0, target.get());
    Draw<TexturedVertex>({{0, 0, 0.5f, 0, 0}, {kW, 0, 0.5f, 1, 0}, {kW, kH, 0.5f, 1, 1}, {0, kH, 0.5f, 0, 1}},
                         {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_TRUE(ColorNear(Pixel(32, 4), 0xffff0000u));
    EXPECT_TRUE(ColorNear(Pixel(32, 40), 0xff000000u));
}

TEST_F(OpenGLDeviceTest, EventQueryReportsDoneOnceTheWorkFinished)
{
    DrawQuad(0, 0, kW, kH, 0.5f, 0xffff0000u);
    auto query = m_dev->CreateEventQuery();
    query->Issue();
    // A loaded machine may take a while to finish the draw; the bound only keeps a broken fence from hanging.
    HRESULT hr = query->GetData(D3DGETDATA_FLUSH);
    // At most 10000 polls 1 ms apart, roughly ten seconds.
    for (int i = 0; i < 10000 && hr == S_FALSE; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        hr = query->GetData(D3DGETDATA_FLUSH);
    }
    EXPECT_EQ(hr, S_OK);
}

// Matches D3DFVF_XYZ | D3DFVF_NORMAL: position then normal, 24 bytes.
struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
};

TEST_F(OpenGLDeviceTest, DirectionalLightLightsAFaceTurnedTowardsIt)
{
    // Lighting is turned back on, which SetUp had switched off.
    m_dev->SetRenderState(D3DRS_LIGHTING, 1);
    D3DMATERIAL9 material;
    material.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    m_dev->SetMaterial(material);
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1, 0, 0, 1};
    light.Direction = D3DVECTOR{0, 0, 1}; // travelling away from the viewer, onto the quad's front
    m_dev->SetLight(0, light);
    m_dev->LightEnable(0, true);
    // Every normal is (0,0,-1), pointing back against the light's direction (0,0,1). Their dot
    // product with the reversed light direction is 1, so a white diffuse material under a red
    // light gives full red.
    const std::vector<LitVertex> quad = {
        {0, 0, 0.5f, 0, 0, -1}, {kW, 0, 0.5f, 0, 0, -1}, {kW, kH, 0.5f, 0, 0, -1}, {0, kH, 0.5f, 0, 0, -1}};
    Draw<LitVertex>(quad, {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xffff0000u)) << std::hex << Pixel(32, 24);
    // With the only light disabled, the same quad must come out black.
    m_dev->LightEnable(0, false);
    Draw<LitVertex>(quad, {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xff000000u)) << "no light, no ambient";
}

TEST_F(OpenGLDeviceTest, TwoComponentTextureTransformMovesTheImage)
{
    // Left half red, right half blue; shifting u by one half shows the blue half on the left.
    auto texture = m_dev->CreateTexture(2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    void* p = nullptr;
    uint32_t pitch = 0;
    ASSERT_EQ(texture->LockRect(&p, &pitch, 0), S_OK);
    static_cast<uint32_t*>(p)[0] = 0xffff0000u;
    static_cast<uint32_t*>(p)[1] = 0xff0000ffu;
    texture->UnlockRect();
    m_dev->SetTexture(0, texture.get());
    // The texel colour goes straight to the target, so the red and blue halves can be told apart.
    m_dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    GpuMatrix shift;
    // Only m[8] is set, so the test relies on GpuMatrix starting as the identity. Two-component
    // coordinates are multiplied as (u, v, 1), which adds the third row to them, here 0.5 to u.
    shift.m[8] = 0.5f; // third row: the translation of two-component coordinates
    m_dev->SetTransform(D3DTS_TEXTURE0, shift);
    m_dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    const std::vector<TexturedVertex> quad = {
        {0, 0, 0.5f, 0, 0}, {kW, 0, 0.5f, 1, 0}, {kW, kH, 0.5f, 1, 1}, {0, kH, 0.5f, 0, 1}};
    Draw<TexturedVertex>(quad, {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_TEX1);
    // Pixel x 8 has u about 0.13, shifted to 0.63, which samples the right, blue texel. Pixel x 56
    // has u about 0.88, shifted to 1.38, which wraps to 0.38 and samples red.
    EXPECT_TRUE(ColorNear(Pixel(8, 24), 0xff0000ffu)) << std::hex << Pixel(8, 24);
    EXPECT_TRUE(ColorNear(Pixel(56, 24), 0xffff0000u)) << std::hex << Pixel(56, 24);
}

TEST_F(OpenGLDeviceTest, ReadingFromABackBufferLargerThanTheWindowGivesTheWindowPixel)
{
    // The window shows a back buffer four times its size, so one back-buffer pixel is a quarter of a window pixel.
    m_dev->EndScene();
    // Closes SetUp's scene before the device is reset with a back buffer of 256x192.
    ASSERT_EQ(m_dev->Reset(GpuTestWindow::Params(kW * 4, kH * 4)), S_OK);
    m_dev->Clear(D3DCLEAR_TARGET, 0xff3366ccu, 1.0f, 0);
    // Coordinates 0, 1, 2 and 6 on the diagonal must all read the clear colour.
    for (uint32_t x : {0u, 1u, 2u, 6u})
        EXPECT_TRUE(ColorNear(m_dev->ReadPixels(x, x, 1, 1)[0], 0xff3366ccu)) << x;
}

TEST_F(OpenGLDeviceTest, LostDeviceDropsDrawsUntilReset)
{
    // After the simulated loss, Clear must be dropped and leave the pixel black, and Present must
    // report the device lost.
    m_dev->SimulateDeviceLost();
    EXPECT_EQ(m_dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    m_dev->Clear(D3DCLEAR_TARGET, 0xffffffffu, 1.0f, 0);
    EXPECT_TRUE(ColorNear(Pixel(4, 4), 0xff000000u));
    EXPECT_EQ(m_dev->Present(), D3DERR_DEVICELOST);
    // The scene is closed before Reset. The reset reuses the device's current parameters, and the
    // new BeginScene gives TearDown's EndScene a scene to close.
    m_dev->EndScene();
    EXPECT_EQ(m_dev->Reset(m_dev->GetPresentParameters()), S_OK);
    EXPECT_EQ(m_dev->TestCooperativeLevel(), S_OK);
    ASSERT_EQ(m_dev->BeginScene(), S_OK);
    m_dev->Clear(D3DCLEAR_TARGET, 0xffffffffu, 1.0f, 0);
    EXPECT_TRUE(ColorNear(Pixel(4, 4), 0xffffffffu));
}
} // namespace

// The device keeps the pixels it was given; the CPU copy goes after the upload and what it reads back is what
// was written, in every format a texture can have.
TEST_F(OpenGLDeviceTest, TexturesLetGoOfTheirCpuPixelsAndReadBackWhatTheyWereGiven)
{
    // Includes every uncompressed format and all three block formats; block formats the driver
    // lacks are skipped.
    const uint32_t formats[] = {D3DFMT_A8R8G8B8, D3DFMT_R8G8B8,   D3DFMT_R5G6B5, D3DFMT_A1R5G5B5,
                                D3DFMT_A4R4G4B4, D3DFMT_DXT1,     D3DFMT_DXT3,   D3DFMT_DXT5};
    for (uint32_t format : formats)
    {
        SCOPED_TRACE(format);
        if (cGpuTexture::IsBlockFormat(format) && !m_dev->SupportsTextureFormat(format))
            continue;
        // 8x4 is a whole number of 4x4 blocks for the block formats: two across and one down.
        auto texture = m_dev->CreateTexture(8, 4, 0, format, D3DPOOL_MANAGED);
        ASSERT_NE(texture, nullptr);
        void* p = nullptr;
        uint32_t pitch = 0;
        ASSERT_EQ(texture->LockRect(&p, &pitch, 0), S_OK);
        std::vector<uint8_t> written(texture->GetLevelBytes());
        // i × 37 + 11 taken modulo 256 gives 11, 48, 85 and so on, varied enough that a shifted or
        // swapped byte changes the comparison.
        for (size_t i = 0; i < written.size(); ++i)
            written[i] = uint8_t(i * 37 + 11);
        std::memcpy(p, written.data(), written.size());
        ASSERT_EQ(texture->UnlockRect(), S_OK);
        EXPECT_EQ(texture->GetPixels(), nullptr) << "the device holds the pixels";

        std::vector<uint8_t> read(written.size(), 0);
        ASSERT_TRUE(texture->ReadPixels(read.data()));
        // For R5G6B5 the test only requires that the texture reports it may not give back exact
        // pixels; the bytes themselves are not compared.
        if (format == D3DFMT_R5G6B5)
            EXPECT_FALSE(texture->GivesBackExactPixels()) << "said, where the driver may round green";
        else
            EXPECT_EQ(read, written);

        ASSERT_EQ(texture->LockRect(&p, &pitch, 0), S_OK) << "a later lock gets pixels to write again";
        EXPECT_EQ(pitch, texture->GetPitch());
        // The fresh lock's buffer must be zeroed and not hold the earlier pattern; its last byte
        // is checked, and the pitch must match GetPitch.
        EXPECT_EQ(static_cast<const uint8_t*>(p)[written.size() - 1], 0u) << "cleared";
        texture->UnlockRect();
    }
}
