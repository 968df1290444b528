/*
 * Tests cDirectXTexture directly on the test device. Covered are loading from encoded image files
 * and raw bytes, and the format chosen under the high-quality flag. Also covered are power-of-two
 * padding with its uv scales, memory size, failed creation, and render targets across device loss
 * and reset. The rest covers alpha merging, the texture matrix, copies, and the CPU copy of
 * pixels. That copy is dropped after upload and comes back on a lock, a copy, a device loss or the
 * end of the device. LevelPixel reads through Lock, which can bring pixels back to the CPU.
 * DevicePixel reads the device texture's bytes directly, so a test can check either side.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/graphics/textures/TestImages.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace test_images;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
class TextureTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Every test needs a device before it creates textures.
        CreateDevice(Mode(1024, 768, true));
    }

    static uint32_t LevelPixel(cDirectXTexture& texture, uint32_t x, uint32_t y)
    {
        uint32_t pitch = 0, height = 0;
        const auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch, &height));
        uint32_t v = 0;
        // The read assumes 4 bytes per texel at the level's pitch, so it suits only 32-bit
        // formats.
        std::memcpy(&v, bits + size_t(y) * pitch + size_t(x) * 4, 4);
        texture.Unlock();
        return v;
    }
    static uint32_t DevicePixel(const cGpuTexture& texture, uint32_t x, uint32_t y)
    {
        uint32_t v = 0;
        // This reads the device copy at the device texture's own pitch, without a lock.
        std::memcpy(&v, texture.GetPixels() + size_t(y) * texture.GetPitch() + size_t(x) * 4, 4);
        return v;
    }
};

// The quadrants picture, 8 x 8, as DXT1 blocks.
cDecodedImage Dxt1Quadrants()
{
    const std::vector<uint32_t> pixels = Quadrants(8, 8);
    cDecodedImage source;
    // 8 × 8 A8R8G8B8 is 256 bytes, exactly the 64 pixel words copied below.
    source.Allocate(8, 8, D3DFMT_A8R8G8B8);
    std::memcpy(source.bytes.data(), pixels.data(), source.bytes.size());
    cDecodedImage blocks;
    // DXT1 stores 8 bytes per 4 × 4 block, so 8 × 8 gives 4 blocks, or 32 bytes.
    ConvertImage(source, D3DFMT_DXT1, blocks);
    return blocks;
}

std::vector<uint8_t> TextureBytes(cDirectXTexture& texture)
{
    uint32_t pitch = 0, height = 0;
    const auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch, &height));
    // RowsOf turns pixel rows into stored rows. For DXT1 at 8 × 6 that gives 2 rows of blocks at
    // pitch 16, which is 32 bytes.
    const size_t size = size_t(pitch) * cGpuTexture::RowsOf(texture.GetLevelFormat(), height);
    return std::vector<uint8_t>(bits, bits + size);
}
} // namespace

TEST_F(TextureTest, ImageFilesLoadInTheirOwnFormatOrTheDefaultOne)
{
    // An 8 × 8 DXT5 level is 4 blocks of 16 bytes.
    const std::vector<uint8_t> dds = Concat(DdsHeader(8, 8, "DXT5"), std::vector<uint8_t>(4 * 16, 0));
    const std::vector<uint8_t> png = Encode(eFileKind::Png, Quadrants(8, 8), 8, 8);
    const std::vector<uint8_t> tga = Encode(eFileKind::Tga, Quadrants(8, 8), 8, 8);
    struct Case
    {
        const char* what;
        const std::vector<uint8_t>* file;
        bool highQuality;
        uint32_t format;
    };
    const Case cases[] = {
        {"dds keeps DXT5", &dds, true, ENGINE_FORMAT_DXT5},
        {"png in the default", &png, true, ENGINE_FORMAT_A8R8G8B8},
        {"tga in the default", &tga, true, ENGINE_FORMAT_A8R8G8B8},
        {"dds after low quality", &dds, false, ENGINE_FORMAT_DXT5},
        {"png after low quality", &png, false, ENGINE_FORMAT_DXT3},
        {"tga after low quality", &tga, false, ENGINE_FORMAT_DXT3},
    };
    for (const Case& c : cases)
    {
        // The flag is read when the image loads, so it is set before each creation. DDS keeps its
        // own DXT5 either way, while PNG and TGA follow the default format.
        m_pGraphics->SetHighQualityTextures(c.highQuality);
        cDirectXTexture texture;
        // Format 0 lets the file or the default decide. With the last argument true the texture
        // lands in the managed pool.
        ASSERT_TRUE(texture.CreateFromImageData(c.file->data(), c.file->size(), 0, true)) << c.what;
        EXPECT_EQ(texture.format, c.format) << c.what;
        EXPECT_EQ(texture.GetLevelFormat(), EngineFormatToD3DFormat(c.format)) << c.what;
        EXPECT_EQ(texture.GetPool(), uint32_t(D3DPOOL_MANAGED));
        EXPECT_EQ(texture.right, 8);
        EXPECT_FLOAT_EQ(texture.uScale, 1.0f);
    }
    // An explicit format wins over the file's own.
    cDirectXTexture forced;
    // An explicit format overrides both. With the last argument false the texture lands in system
    // memory.
    ASSERT_TRUE(forced.CreateFromImageData(png.data(), png.size(), ENGINE_FORMAT_A4R4G4B4, false));
    EXPECT_EQ(forced.GetLevelFormat(), uint32_t(D3DFMT_A4R4G4B4));
    EXPECT_EQ(forced.GetPool(), uint32_t(D3DPOOL_SYSTEMMEM));
}

TEST_F(TextureTest, LowQualityImagesHoldDxt3BlocksOfTheImage)
{
    m_pGraphics->SetHighQualityTextures(false);
    const std::vector<uint8_t> png = Encode(eFileKind::Png, Quadrants(8, 8), 8, 8);
    cDirectXTexture texture;
    ASSERT_TRUE(texture.CreateFromImageData(png.data(), png.size(), 0, true));
    cDecodedImage blocks;
    blocks.Allocate(8, 8, D3DFMT_DXT3);
    blocks.bytes = TextureBytes(texture);
    cDecodedImage back;
    // The DXT3 blocks are decoded again to check the picture. The opaque blue quadrant at row 7
    // survives the compression exactly.
    ASSERT_TRUE(ConvertImage(blocks, D3DFMT_A8R8G8B8, back));
    uint32_t bottomLeft = 0;
    std::memcpy(&bottomLeft, back.Row(7), 4);
    EXPECT_EQ(bottomLeft, 0xff0000ffu);
}

TEST_F(TextureTest, PowerOfTwoDevicePlacesTheImageInALargerLevel)
{
    // Padding needs a device that takes only power-of-two sizes.
    Device()->SetPowerOfTwoOnly(true);
    const std::vector<uint8_t> png = Encode(eFileKind::Png, Quadrants(100, 60), 100, 60);
    cDirectXTexture image;
    ASSERT_TRUE(image.CreateFromImageData(png.data(), png.size(), 0, true));
    cDirectXTexture raw;
    const std::vector<uint32_t> pixels = Quadrants(100, 60);
    ASSERT_TRUE(raw.CreateFromRawData(100, 60, ENGINE_FORMAT_A8R8G8B8, pixels.data(), 100 * 60 * 4, 0));
    for (cDirectXTexture* texture : {&image, &raw})
    {
        EXPECT_EQ(texture->GetWidth(), 128u);
        EXPECT_EQ(texture->GetHeight(), 64u);
        EXPECT_EQ(texture->right, 100);
        EXPECT_EQ(texture->bottom, 60);
        // 100 / 128 = 0.78125 and 60 / 64 = 0.9375, for both an image file and raw data.
        EXPECT_FLOAT_EQ(texture->uScale, 0.78125f);
        EXPECT_FLOAT_EQ(texture->vScale, 0.9375f);
        // The image sits at the origin of the level, top-left red, with the half-transparent white
        // corner at (99, 59).
        EXPECT_EQ(LevelPixel(*texture, 0, 0), 0xffff0000u);
        EXPECT_EQ(LevelPixel(*texture, 99, 59), 0x80ffffffu);
        EXPECT_EQ(LevelPixel(*texture, 100, 0), 0u) << "padding stays clear";
        EXPECT_EQ(LevelPixel(*texture, 0, 60), 0u);
    }
}

TEST_F(TextureTest, MemorySizeCountsTheFormatsBytesPerPixel)
{
    struct Case
    {
        uint32_t size;
        uint32_t format;
        uint32_t bytes;
    };
    const Case cases[] = {
        {256, ENGINE_FORMAT_DXT5, 262144}, // block formats count 4 bytes per pixel
        {16, ENGINE_FORMAT_DXT1, 1024},
        {16, ENGINE_FORMAT_A8R8G8B8, 1024},
        {16, ENGINE_FORMAT_R8G8B8, 768},
        {16, ENGINE_FORMAT_R5G6B5, 512},
        {16, ENGINE_FORMAT_A4R4G4B4, 512},
    };
    for (const Case& c : cases)
    {
        cDirectXTexture texture;
        ASSERT_TRUE(texture.Create(c.size, c.size, c.format, D3DPOOL_MANAGED, false));
        EXPECT_EQ(texture.GetMemorySize(), c.bytes) << c.format;
    }
}

TEST_F(TextureTest, FailedCreationLeavesAnEmptyTextureWhoseLockFails)
{
    cDirectXTexture texture;
    CaptureStderr();
    // The test device refuses YUY2, so creation fails and logs the size it tried.
    EXPECT_FALSE(texture.Create(64, 64, ENGINE_FORMAT_YUY2, D3DPOOL_MANAGED, false));
    // Pitch and height start at 7 so the test can see that the failed Lock writes them.
    uint32_t pitch = 7, height = 7;
    EXPECT_EQ(texture.Lock(&pitch, &height), nullptr);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Create texture failed ( 80004005 ) w: 64, h: 64"), 1u) << log;
    EXPECT_EQ(CountOf(log, "texture lock failed"), 1u) << log;
    EXPECT_FALSE(texture.HasTexture());
    // A failed creation leaves no format and no device texture behind.
    EXPECT_EQ(texture.format, 0u);
    EXPECT_EQ(texture.GetPool(), 0x7fffffffu);
    EXPECT_EQ(pitch, 0u);
    EXPECT_EQ(texture.GetGpuTexture(), nullptr);
}

TEST_F(TextureTest, RenderTargetsLetGoOnLossAndComeBackWithTheirDescription)
{
    cDirectXTexture fixed, screen;
    ASSERT_TRUE(fixed.Create(64, 32, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true));
    // A size of 0 × 0 asks for a screen-sized target, which is rebuilt at the new mode's size
    // after a reset.
    ASSERT_TRUE(screen.Create(0, 0, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true));
    EXPECT_TRUE(screen.screenSized);
    ASSERT_NE(fixed.GetGpuTexture(), nullptr);
    ASSERT_NE(screen.GetGpuTexture(), nullptr);
    // Binding to stage 3 lets the test see that the loss unbinds the texture from the device and
    // from the graphics cache.
    m_pGraphics->SetTexture(3, &fixed);

    cDeviceResource::NotifyDeviceLost();
    // NotifyDeviceLost releases every default-pool object, so the device is empty before the
    // reset.
    EXPECT_EQ(Device()->CountDefaultPoolObjects(), 0u) << "nothing of the default pool survives into a reset";
    EXPECT_EQ(Device()->GetTexture(3), nullptr);
    EXPECT_EQ(m_pGraphics->GetCachedTexture(3), nullptr);

    ASSERT_TRUE(m_pGraphics->Reset(Mode(800, 600, true)));
    for (cDirectXTexture* t : {&fixed, &screen})
    {
        cGpuTexture* gpu = t->GetGpuTexture();
        ASSERT_NE(gpu, nullptr);
        EXPECT_TRUE(gpu->IsRenderTarget());
        EXPECT_EQ(gpu->GetFormat(), uint32_t(D3DFMT_A8R8G8B8));
        EXPECT_EQ(gpu->GetPool(), uint32_t(D3DPOOL_DEFAULT));
    }
    EXPECT_EQ(fixed.GetGpuTexture()->GetWidth(), 64u);
    EXPECT_EQ(fixed.GetGpuTexture()->GetHeight(), 32u);
    // The fixed target keeps 64 × 32, while the screen-sized one takes 800 × 600 and sets right to
    // match.
    EXPECT_EQ(screen.GetGpuTexture()->GetWidth(), 800u) << "follows the new mode";
    EXPECT_EQ(screen.GetGpuTexture()->GetHeight(), 600u);
    EXPECT_EQ(screen.right, 800);
}

TEST_F(TextureTest, BlockTexturesUploadAsTheyAreOrDecodedWhereTheDeviceLacksThem)
{
    const cDecodedImage blocks = Dxt1Quadrants();
    ASSERT_EQ(blocks.bytes.size(), 32u);

    cDirectXTexture texture;
    // The device accepts DXT1, so the 32 block bytes are uploaded unchanged.
    ASSERT_TRUE(texture.CreateFromRawData(8, 8, ENGINE_FORMAT_DXT1, blocks.bytes.data(), 32, 0));
    const cGpuTexture* raw = texture.GetGpuTexture();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetFormat(), uint32_t(D3DFMT_DXT1));
    EXPECT_EQ(std::memcmp(raw->GetPixels(), blocks.bytes.data(), 32), 0);

    // When the device lacks block formats, the upload is decoded to A8R8G8B8 while the texture's
    // own format stays DXT1.
    Device()->SetBlockFormatsSupported(false);
    cDirectXTexture decoded;
    ASSERT_TRUE(decoded.CreateFromRawData(8, 8, ENGINE_FORMAT_DXT1, blocks.bytes.data(), 32, 0));
    const cGpuTexture* gpu = decoded.GetGpuTexture();
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->GetFormat(), uint32_t(D3DFMT_A8R8G8B8));
    EXPECT_EQ(decoded.format, uint32_t(ENGINE_FORMAT_DXT1)) << "the texture keeps its format";
    // Decoding keeps the quadrants: green top-right and blue bottom-left.
    EXPECT_EQ(DevicePixel(*gpu, 7, 0), 0xff00ff00u);
    EXPECT_EQ(DevicePixel(*gpu, 0, 7), 0xff0000ffu);
}

TEST_F(TextureTest, RawDataIsCopiedOnlyAsFarAsItReaches)
{
    // 8 x 6 DXT1: two rows of two blocks; the last row of blocks is partial and kept.
    std::vector<uint8_t> blocks(32);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = uint8_t(i + 1);
    cDirectXTexture whole;
    // 8 × 6 DXT1 is 2 block columns × 8 bytes, a pitch of 16, over 2 block rows, so 32 bytes
    // including the partial second row.
    ASSERT_TRUE(whole.CreateFromRawData(8, 6, ENGINE_FORMAT_DXT1, blocks.data(), 32, 0));
    EXPECT_EQ(TextureBytes(whole), blocks);

    // Only 20 bytes given: the rest of the level stays clear and nothing past them is read.
    const std::vector<uint8_t> shortData(blocks.begin(), blocks.begin() + 20);
    cDirectXTexture cut;
    ASSERT_TRUE(cut.CreateFromRawData(8, 6, ENGINE_FORMAT_DXT1, shortData.data(), 20, 0));
    std::vector<uint8_t> expected(32, 0);
    std::copy(shortData.begin(), shortData.end(), expected.begin());
    // Only the 20 given bytes are copied, and the remaining 12 stay zero.
    EXPECT_EQ(TextureBytes(cut), expected);

    // Uncompressed rows at a wider source pitch: each row's first bytes.
    const std::vector<uint8_t> rows = {1, 2, 3, 4, 9, 9, 5, 6, 7, 8, 9, 9};
    cDirectXTexture wide;
    // The source pitch is 6, and each destination row is 2 texels × 2 bytes. Bytes 0–3 and 6–9 are
    // copied, and the two 9s are skipped.
    ASSERT_TRUE(wide.CreateFromRawData(2, 2, ENGINE_FORMAT_R5G6B5, rows.data(), uint32_t(rows.size()), 6));
    EXPECT_EQ(TextureBytes(wide), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TextureTest, MergeAlphaAveragesTheAlphaImageWithinBothImages)
{
    // Builds a 4 × 2 texture in the given format and fills it with one colour. WritePixels
    // converts that colour from A8R8G8B8 to the level's format.
    auto solid = [](cDirectXTexture& t, uint32_t format, uint32_t argb) {
        ASSERT_TRUE(t.Create(4, 2, format, D3DPOOL_MANAGED, false));
        cDecodedImage pixel;
        pixel.Allocate(4, 2, D3DFMT_A8R8G8B8);
        for (size_t i = 0; i < 8; ++i)
            std::memcpy(pixel.bytes.data() + 4 * i, &argb, 4);
        uint32_t pitch = 0, height = 0;
        void* bits = t.Lock(&pitch, &height);
        WritePixels(pixel, t.GetLevelFormat(), static_cast<uint8_t*>(bits), pitch, height);
        t.Unlock();
    };
    for (uint32_t alphaFormat : {ENGINE_FORMAT_A8R8G8B8, ENGINE_FORMAT_R8G8B8})
    {
        cDirectXTexture colour, alpha;
        solid(colour, ENGINE_FORMAT_A8R8G8B8, 0xff102030u);
        // For the R8G8B8 source the texel is 3 bytes, so the merge must read the alpha source in
        // its own layout.
        solid(alpha, alphaFormat, 0xff5a3c1eu); // red 90, green 60, blue 30
        // The infos start as copies of the textures' descriptions, and only their bounds are
        // changed.
        cTextureInfo colourInfo = colour, alphaInfo = alpha;
        colourInfo.bottom = 1; // only the first image row is merged
        ASSERT_TRUE(MergeAlphaFromTexture(colour, alpha, colourInfo, alphaInfo));
        // The alpha is the mean of red, green and blue: (90 + 60 + 30) / 3 = 60, which is 0x3c.
        // The colour channels stay as they were.
        EXPECT_EQ(LevelPixel(colour, 3, 0), 0x3c102030u) << alphaFormat;
        // Row 1 lies outside colourInfo's bottom, so it keeps its 0xff alpha.
        EXPECT_EQ(LevelPixel(colour, 3, 1), 0xff102030u) << alphaFormat;
    }
    // A colour texture without 4-byte texels would be written past its rows.
    cDirectXTexture narrow, alpha;
    solid(narrow, ENGINE_FORMAT_R5G6B5, 0xff102030u);
    solid(alpha, ENGINE_FORMAT_A8R8G8B8, 0xffffffffu);
    EXPECT_FALSE(MergeAlphaFromTexture(narrow, alpha, narrow, alpha));
}

TEST_F(TextureTest, TextureMatrixIsFittedToTheImageInsideTheLevel)
{
    cDirectXTexture texture;
    ASSERT_TRUE(texture.Create(64, 64, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_MANAGED, false));
    // SetImageSize returns the texture's format, and it sets the scales to the image's share of
    // the level: 32 / 64 = 0.5 and 16 / 64 = 0.25.
    EXPECT_EQ(texture.SetImageSize(32, 16), uint32_t(ENGINE_FORMAT_A8R8G8B8));
    EXPECT_FLOAT_EQ(texture.uScale, 0.5f);
    EXPECT_FLOAT_EQ(texture.vScale, 0.25f);
    for (bool target : {false, true})
    {
        texture.renderTarget = target;
        cMatrix m = MakeTranslationMatrix(cVector3(1.0f, 1.0f, 1.0f));
        // The first two axes and their translations are scaled by uScale and vScale whether or not
        // the texture is a render target. The translation of 1 becomes 0.5 and 0.25.
        texture.AdjustTextureMatrix(m);
        EXPECT_FLOAT_EQ(m.m[0][0], 0.5f);
        EXPECT_FLOAT_EQ(m.m[1][1], 0.25f);
        EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);
        EXPECT_FLOAT_EQ(m.m[3][0], 0.5f);
        EXPECT_FLOAT_EQ(m.m[3][1], 0.25f);
        EXPECT_FLOAT_EQ(m.m[3][2], 1.0f) << "the third translation is left alone";
    }
}

TEST_F(TextureTest, WhiteTextureHasOneOpaqueWhiteTexel)
{
    // The unique_ptr takes ownership of the returned texture.
    std::unique_ptr<cDirectXTexture> white(CreateWhiteTexture());
    ASSERT_TRUE(white->HasTexture());
    EXPECT_EQ(white->GetWidth(), 1u);
    EXPECT_EQ(LevelPixel(*white, 0, 0), 0xffffffffu);
    const cGpuTexture* gpu = white->GetGpuTexture();
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(DevicePixel(*gpu, 0, 0), 0xffffffffu);
    white->Bind(1);
    // Bind puts the device texture on the given stage, and UnbindTexture clears that stage.
    EXPECT_EQ(Device()->GetTexture(1), gpu);
    UnbindTexture(1);
    EXPECT_EQ(Device()->GetTexture(1), nullptr);
}

TEST_F(TextureTest, AssignCopiesPixelsAndDescription)
{
    const std::vector<uint32_t> pixels = Quadrants(8, 8);
    cDirectXTexture source;
    ASSERT_TRUE(source.CreateFromRawData(8, 8, ENGINE_FORMAT_A8R8G8B8, pixels.data(), 8 * 8 * 4, 0));
    source.SetImageSize(6, 4);
    cDirectXTexture copy;
    ASSERT_TRUE(copy.Create(2, 2, ENGINE_FORMAT_R5G6B5, D3DPOOL_MANAGED, false));
    // Assign replaces the 2 × 2 R5G6B5 texture completely with the source's level, image size (6 /
    // 8 = 0.75) and pixels.
    copy.Assign(source);
    EXPECT_EQ(copy.GetWidth(), 8u);
    EXPECT_EQ(copy.GetLevelFormat(), uint32_t(D3DFMT_A8R8G8B8));
    EXPECT_EQ(copy.right, 6);
    EXPECT_FLOAT_EQ(copy.uScale, 0.75f);
    EXPECT_EQ(LevelPixel(copy, 7, 7), 0x80ffffffu);
    ASSERT_NE(copy.GetGpuTexture(), nullptr);
    EXPECT_NE(copy.GetGpuTexture(), source.GetGpuTexture()) << "each has its own device texture";

    cDirectXTexture target, targetCopy;
    ASSERT_TRUE(target.Create(16, 16, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true));
    targetCopy.Assign(target);
    // A copy of a default-pool render target is registered for device events like its source.
    EXPECT_TRUE(cDeviceResource::IsRegistered(&targetCopy)) << "a render target copy follows resets too";
    cDirectXTexture empty;
    // Assigning an empty texture drops the level and the registration.
    targetCopy.Assign(empty);
    EXPECT_FALSE(targetCopy.HasTexture());
    EXPECT_FALSE(cDeviceResource::IsRegistered(&targetCopy));
}

TEST_F(TextureTest, UploadedTexturesLetGoOfTheirPixelsUntilTheyAreNeededAgain)
{
    const std::vector<uint32_t> pixels = Quadrants(8, 8);
    cDirectXTexture texture;
    ASSERT_TRUE(texture.CreateFromRawData(8, 8, ENGINE_FORMAT_A8R8G8B8, pixels.data(), 8 * 8 * 4, 0));
    // CreateFromRawData keeps a CPU copy until the texture reaches the device.
    EXPECT_TRUE(texture.HasCpuPixels()) << "made on the loading thread, it keeps its pixels until the upload";
    // The first GetGpuTexture call uploads the level, after which the CPU copy is dropped.
    ASSERT_NE(texture.GetGpuTexture(), nullptr);
    EXPECT_FALSE(texture.HasCpuPixels()) << "the device holds them after the upload";
    // The memory size still counts the level: 8 × 8 × 4 = 256.
    EXPECT_EQ(texture.GetMemorySize(), 256u) << "the size still counts the level";
    EXPECT_TRUE(cDeviceResource::IsRegistered(&texture)) << "so that a reset brings them back first";

    cDirectXTexture copy;
    copy.Assign(texture);
    // Assign reads the pixels back from the device without restoring the source's CPU copy.
    EXPECT_EQ(LevelPixel(copy, 7, 7), 0x80ffffffu) << "a copy reads them back";
    EXPECT_FALSE(texture.HasCpuPixels());

    EXPECT_EQ(LevelPixel(texture, 0, 0), 0xffff0000u) << "a lock reads them back";
    EXPECT_EQ(LevelPixel(texture, 7, 0), 0xff00ff00u);
    ASSERT_NE(texture.GetGpuTexture(), nullptr);
    // After a lock the pixels stay on the CPU even when the device texture is requested again.
    EXPECT_TRUE(texture.HasCpuPixels()) << "a texture locked after its upload is edited: its pixels stay";
}

TEST_F(TextureTest, PixelsOnlyTheDeviceHeldComeBackBeforeItGoes)
{
    const std::vector<uint32_t> pixels = Quadrants(8, 8);
    cDirectXTexture texture;
    ASSERT_TRUE(texture.CreateFromRawData(8, 8, ENGINE_FORMAT_A8R8G8B8, pixels.data(), 8 * 8 * 4, 0));
    ASSERT_NE(texture.GetGpuTexture(), nullptr);
    ASSERT_FALSE(texture.HasCpuPixels());

    // A reset: the pixels come back to the CPU, and the device texture is made and filled again after it.
    cDeviceResource::NotifyDeviceLost();
    EXPECT_TRUE(texture.HasCpuPixels());
    ASSERT_TRUE(m_pGraphics->Reset(Mode(800, 600, true)));
    const cGpuTexture* gpu = texture.GetGpuTexture();
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(DevicePixel(*gpu, 0, 7), 0xff0000ffu);
    EXPECT_FALSE(texture.HasCpuPixels());

    // The end of the device: the texture outlives it with its pixels.
    SingletoneBase::DestroyAll();
    EXPECT_TRUE(texture.HasCpuPixels());
    EXPECT_EQ(LevelPixel(texture, 7, 7), 0x80ffffffu);
}

TEST_F(TextureTest, TexturesTheDeviceCannotGiveBackKeepTheirPixels)
{
    const cDecodedImage blocks = Dxt1Quadrants();
    ASSERT_EQ(blocks.bytes.size(), 32u);
    Device()->SetBlockFormatsSupported(false);
    cDirectXTexture decoded;
    ASSERT_TRUE(decoded.CreateFromRawData(8, 8, ENGINE_FORMAT_DXT1, blocks.bytes.data(), 32, 0));
    ASSERT_NE(decoded.GetGpuTexture(), nullptr);
    // The device holds decoded A8R8G8B8, not DXT1, so the level's pixels cannot be read back from
    // it and must stay.
    EXPECT_TRUE(decoded.HasCpuPixels()) << "uploaded decoded: the device's copy is not in the level's format";

    cDirectXTexture target;
    ASSERT_TRUE(target.Create(16, 16, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true));
    ASSERT_NE(target.GetGpuTexture(), nullptr);
    // A render target's pixels come from drawing rather than an upload, so its CPU copy stays.
    EXPECT_TRUE(target.HasCpuPixels()) << "a render target is drawn into, never uploaded";
}
