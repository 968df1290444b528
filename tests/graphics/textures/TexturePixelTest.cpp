/*
 * Renders with the OpenGL device into a small offscreen window and reads pixels back. It checks
 * that textures and render targets appear upright with their colours, and that a camera's
 * Unproject agrees with where a point was drawn. The fixture creates the device in SetUp and ends
 * the frame in TearDown. Its helpers either draw a texture over the whole 1024 x 768 logical
 * screen or draw an untextured coloured quad. Samples at (8, 8), (56, 8), (8, 40) and (56, 40) sit
 * inside each quarter of the 64 x 48 window, away from the seams, and are compared with ColorNear
 * rather than equality.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/device/cScreenQuad.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "tests/graphics/GpuPixelTest.h"
#include "tests/graphics_image/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// A 64 x 48 window showing the 1024 x 768 logical screen without bars, drawn by the OpenGL device on SDL's
// offscreen driver.
constexpr int kTextureViewWidth = 64;
constexpr int kTextureViewHeight = 48;

// Matches the D3DFVF_XYZ | D3DFVF_DIFFUSE layout DrawColorQuad declares: position, then a packed
// 32-bit colour.
struct cColorVertex
{
    float x, y, z;
    uint32_t color;
};

class TexturePixelTest : public GpuPixelTest
{
protected:
    TexturePixelTest() : GpuPixelTest(kTextureViewWidth, kTextureViewHeight, 1920, 1080) {}
    void SetUp() override
    {
        GpuPixelTest::SetUp();
        ASSERT_TRUE(m_pGraphics->CreateDevice(Mode(kTextureViewWidth, kTextureViewHeight, true)));
        MakeDefaultGameCamera(m_camera);
    }
    void TearDown() override
    {
        m_pGraphics->EndFrame();
        GraphicsTest::TearDown();
    }

    // Stores the colour on the graphics object, then reapplies stage 0's cached texture-stage
    // state. After that, the following draws show the new colour.
    void SetConstantColor(const cColor& color)
    {
        m_pGraphics->m_constantColor = color;
        m_pGraphics->SetTextureStageState(0, m_pGraphics->GetStageCache(0));
    }
    // The texture over the whole logical screen, upright, through the screen quad.
    void DrawTextureOverTheScreen(cDirectXTexture& texture)
    {
        // The camera comes first so the screen quad lands on the logical screen. The constant
        // colour is white, so the expected pixels are the texture's own colours.
        m_camera.Apply();
        m_pGraphics->SetWorldMatrix(cMatrix());
        SetConstantColor(cColor(1, 1, 1, 1));
        texture.Bind(0);
        cScreenQuad::GetInstance()->Draw(true);
    }
    void DrawColorQuad(const cColorVertex (&quad)[4], const cMatrix& world)
    {
        // Creates the buffer empty with the position-and-colour layout, then fills it with the
        // four vertices. Texture 0 is cleared so the quad is drawn untextured, and DrawQuads(0, 1)
        // draws one quad from the first vertex.
        cDirectXVertexBuffer buffer(D3DFVF_XYZ | D3DFVF_DIFFUSE, nullptr, 0);
        buffer.Assign(quad, 4);
        m_pGraphics->SetWorldMatrix(world);
        m_pGraphics->SetTexture(0, nullptr);
        buffer.Bind();
        m_pGraphics->DrawQuads(0, 1);
    }

    cCamera m_camera;
};

// 8 x 8 opaque quadrants: red, green over blue, white.
cDecodedImage OpaqueQuadrants()
{
    cDecodedImage image;
    image.Allocate(8, 8, D3DFMT_A8R8G8B8);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
        {
            // Red and green in the top rows, blue and white in the bottom rows, all opaque, so
            // even DXT1 and X8R8G8B8 keep every colour.
            const uint32_t c = y < 4 ? (x < 4 ? 0xffff0000u : 0xff00ff00u) : (x < 4 ? 0xff0000ffu : 0xffffffffu);
            std::memcpy(image.Row(y) + x * 4, &c, 4);
        }
    return image;
}
} // namespace

TEST_F(TexturePixelTest, ATexturedQuadShowsTheImageUprightInEverySourceFormat)
{
    const cDecodedImage image = OpaqueQuadrants();
    // CreateFromDecoded converts the A8R8G8B8 image into each format before upload, covering both
    // the packed and the DXT paths.
    for (uint32_t format : {ENGINE_FORMAT_A8R8G8B8, ENGINE_FORMAT_X8R8G8B8, ENGINE_FORMAT_R8G8B8, ENGINE_FORMAT_R5G6B5,
                            ENGINE_FORMAT_A1R5G5B5, ENGINE_FORMAT_A4R4G4B4, ENGINE_FORMAT_DXT1, ENGINE_FORMAT_DXT3,
                            ENGINE_FORMAT_DXT5})
    {
        cDirectXTexture texture;
        ASSERT_TRUE(texture.CreateFromDecoded(image, format, D3DPOOL_MANAGED)) << format;
        m_pGraphics->BeginFrame();
        DrawTextureOverTheScreen(texture);
        EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xffff0000u)) << format << " top left " << std::hex << Pixel(8, 8);
        EXPECT_TRUE(ColorNear(Pixel(56, 8), 0xff00ff00u)) << format << " top right " << std::hex << Pixel(56, 8);
        EXPECT_TRUE(ColorNear(Pixel(8, 40), 0xff0000ffu)) << format << " bottom left " << std::hex << Pixel(8, 40);
        EXPECT_TRUE(ColorNear(Pixel(56, 40), 0xffffffffu)) << format << " bottom right " << std::hex << Pixel(56, 40);
        m_pGraphics->EndFrame();
    }
}

TEST_F(TexturePixelTest, JpegPvrAndGimImagesShowUprightWithTheirColours)
{
    // 16 x 16 quadrants (red, green over blue, white) written as a JPEG (red, green, blue bytes), a PVR of type
    // 8888 (red, green, blue, alpha bytes) and a GIM in RGBA 8888 (the same bytes).
    const uint32_t quadrant[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    Bytes rgb;
    Bytes rgba;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            // Quadrant index: 0 and 1 for the top half, 2 and 3 for the bottom.
            const uint32_t c = quadrant[(y < 8 ? 0 : 2) + (x < 8 ? 0 : 1)];
            // Bytes red, green, blue, alpha; the JPEG input keeps only the first three.
            const uint8_t bytes[4] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
            rgb.insert(rgb.end(), bytes, bytes + 3);
            rgba.insert(rgba.end(), bytes, bytes + 4);
        }
    const struct
    {
        const char* name;
        Bytes file;
    } files[] = {
        {"JPEG", EncodeJpeg(16, 16, eJpegKind::Rgb, rgb)},
        {"PVR", MakePvr(52, 16, 16, 0x12, rgba)},
        {"GIM", MakeGim({3, 0, 16, 16, 32, 1, 1, rgba})},
    };
    for (const auto& f : files)
    {
        cDirectXTexture texture;
        // Each file goes through the same byte-detecting entry point, so orientation is checked
        // decoder by decoder.
        ASSERT_TRUE(texture.CreateFromImageData(f.file.data(), f.file.size(), 0, true)) << f.name;
        m_pGraphics->BeginFrame();
        DrawTextureOverTheScreen(texture);
        EXPECT_TRUE(ColorNear(Pixel(8, 8), quadrant[0])) << f.name << " top left " << std::hex << Pixel(8, 8);
        EXPECT_TRUE(ColorNear(Pixel(56, 8), quadrant[1])) << f.name << " top right " << std::hex << Pixel(56, 8);
        EXPECT_TRUE(ColorNear(Pixel(8, 40), quadrant[2])) << f.name << " bottom left " << std::hex << Pixel(8, 40);
        EXPECT_TRUE(ColorNear(Pixel(56, 40), quadrant[3])) << f.name << " bottom right " << std::hex << Pixel(56, 40);
        m_pGraphics->EndFrame();
    }
}

TEST_F(TexturePixelTest, DrawingIntoATargetTextureSamplesBackTheRightWayUp)
{
    cDirectXTexture target;
    ASSERT_TRUE(target.Create(0, 0, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true));
    m_pGraphics->BeginFrame();
    // Draws go into the target until PopRenderTarget. Clearing it to black first gives the area
    // the quad misses a known colour.
    m_pGraphics->PushRenderTarget(&target);
    m_pGraphics->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000u, 1.0f, 0);
    m_camera.Apply();
    // A red constant colour with white vertex colours: the quad should come out red, as the checks
    // expect.
    SetConstantColor(cColor(1, 0, 0, 1));
    // The top-left quarter of the logical screen (y up: 384..768), clockwise on screen.
    const cColorVertex quad[4] = {
        {0, 384, 0, 0xffffffffu}, {0, 768, 0, 0xffffffffu}, {512, 768, 0, 0xffffffffu}, {512, 384, 0, 0xffffffffu}};
    DrawColorQuad(quad, cMatrix());
    m_pGraphics->PopRenderTarget();

    // The window is cleared green, but the full-screen texture covers it, so any green would mean
    // the target does not fill the screen.
    m_pGraphics->Clear(D3DCLEAR_TARGET, 0xff00ff00u, 1.0f, 0);
    DrawTextureOverTheScreen(target);
    // Red must appear top left, not bottom left; a target sampled back upside down would put red
    // at (8, 40).
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xffff0000u)) << std::hex << Pixel(8, 8);
    EXPECT_TRUE(ColorNear(Pixel(8, 40), 0xff000000u)) << std::hex << Pixel(8, 40);
    EXPECT_TRUE(ColorNear(Pixel(56, 8), 0xff000000u)) << std::hex << Pixel(56, 8);
}

TEST_F(TexturePixelTest, PerspectiveUnprojectRunsThroughTheDrawnPoint)
{
    cCamera camera;
    // Aspect is height over width, 48 / 64 = 0.75, matching the window.
    camera.SetPerspective(60.0f, float(kTextureViewHeight) / float(kTextureViewWidth), 1.0f, 100.0f);
    camera.SetTransform(MakeTranslationMatrix(cVector3(0.0f, 0.0f, -10.0f)));
    const cVector3 point(1.5f, -0.8f, 5.0f);
    m_pGraphics->BeginFrame();
    camera.Apply();
    SetConstantColor(cColor(1, 0, 0, 1));
    // A 2 x 2 quad, centred on the point by its world translation.
    const float h = 1.0f;
    const cColorVertex quad[4] = {
        {-h, -h, 0, 0xffffffffu}, {-h, h, 0, 0xffffffffu}, {h, h, 0, 0xffffffffu}, {h, -h, 0, 0xffffffffu}};
    DrawColorQuad(quad, MakeTranslationMatrix(point));

    // The centre of the red pixels; pixel centres sit on whole coordinates, as Direct3D puts them.
    const std::vector<uint32_t> pixels = m_pWindow->ReadPixels(0, 0, kTextureViewWidth, kTextureViewHeight);
    // Sums the coordinates of the red pixels; their centroid estimates where the point projects.
    float sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < kTextureViewHeight; ++y)
        for (int x = 0; x < kTextureViewWidth; ++x)
            if (ColorNear(pixels[size_t(y) * kTextureViewWidth + x], 0xffff0000u))
                sx += float(x), sy += float(y), ++count;
    ASSERT_GT(count, 0) << "the point was drawn";
    // Turns the centroid back into a world-space ray, with an identity world matrix.
    const cRay ray = camera.Unproject(sx / float(count), sy / float(count), cMatrix());
    // Distance from the point to the ray's line, against the size of a pixel at that depth (about 0.36).
    const cVector3 d = ray.m_direction;
    const cVector3 w = point - ray.m_origin;
    // t = (w · d) / (d · d) is the projection of w onto d, so PointAt(t) is the foot of the
    // perpendicular from the point to the ray's line.
    const float t = (w.x * d.x + w.y * d.y + w.z * d.z) / (d.x * d.x + d.y * d.y + d.z * d.z);
    const cVector3 closest = ray.PointAt(t);
    const float distance = std::sqrt((closest.x - point.x) * (closest.x - point.x) +
                                     (closest.y - point.y) * (closest.y - point.y) +
                                     (closest.z - point.z) * (closest.z - point.z));
    EXPECT_LT(distance, 0.12f);
    // A positive t puts the point in front of the ray's origin, not behind it.
    EXPECT_GT(t, 0.0f);
}
