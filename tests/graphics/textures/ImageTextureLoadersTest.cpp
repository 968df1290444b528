/*
 * Tests the stream-based texture loaders for JPEG, the JIMG container and GIM pictures, along with
 * the image layer's recognition of JPEG, PVR and GIM files. Inputs come from in-memory generators.
 * A loader reads a cMemoryStream from its current position and returns a texture, or null on
 * failure. Its boolean argument selects the managed pool when true and system memory when false,
 * as the pool checks show. Texel checks lock the texture and read every texel as blue, green, red
 * and alpha bytes.
 */
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/ImageTextureLoaders.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "engine/graphics/textures/image/cGimPicture.h"
#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"
#include "tests/graphics_image/ImageTestFiles.h"

#include <gtest/gtest.h>

namespace {

// Writes all the bytes, then seeks to skip, so a loader starting at the stream's position sees
// only what follows.
cMemoryStream StreamOf(const Bytes& bytes, uint32_t skip = 0)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(int32_t(skip), cStream::ORIGIN_BEGIN);
    return stream;
}

// Every texel's bytes blue, green, red, alpha, each checked by the predicate.
template <typename Check>
void ForEachTexel(cDirectXTexture& texture, Check check)
{
    uint32_t pitch = 0;
    uint32_t rows = 0;
    // Lock reports the row pitch and row count. Columns come from GetWidth at 4 bytes per texel,
    // so this suits 32-bit formats only.
    const auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch, &rows));
    ASSERT_NE(bits, nullptr);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < texture.GetWidth(); ++x)
            check(bits + size_t(y) * pitch + size_t(x) * 4, x, y);
    texture.Unlock();
}

TEST(ImageTextureLoaders, AJpegBecomesAnOpaqueA8R8G8B8TextureOfItsSize)
{
    // Two bytes in front of the file: the loader reads from the stream's position.
    Bytes bytes{0xee, 0xee};
    const Bytes jpeg = SolidJpeg(20, 12, eJpegKind::Rgb, 240, 120, 0);
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    cMemoryStream stream = StreamOf(bytes, 2);
    const auto texture = LoadJpegTexture(stream, true);
    ASSERT_TRUE(texture && texture->HasTexture());
    EXPECT_EQ(texture->GetWidth(), 20u);
    EXPECT_EQ(texture->GetHeight(), 12u);
    EXPECT_EQ(texture->format, 2u);
    EXPECT_EQ(texture->GetPool(), uint32_t(D3DPOOL_MANAGED));
    ForEachTexel(*texture, [](const uint8_t* texel, uint32_t x, uint32_t y) {
        // JPEG is lossy, so colour channels may be off by up to 3. Alpha must be exactly 255.
        EXPECT_NEAR(texel[2], 240, 3) << x << "," << y;
        EXPECT_NEAR(texel[1], 120, 3);
        EXPECT_NEAR(texel[0], 0, 3);
        EXPECT_EQ(texel[3], 255);
    });
}

TEST(ImageTextureLoaders, AGreyJpegGivesATextureWhoseTexelsAreNotWritten)
{
    cMemoryStream stream = StreamOf(SolidJpeg(8, 8, eJpegKind::Grey, 200));
    const auto texture = LoadJpegTexture(stream, false);
    ASSERT_TRUE(texture && texture->HasTexture());
    EXPECT_EQ(texture->GetPool(), uint32_t(D3DPOOL_SYSTEMMEM));
    ForEachTexel(*texture, [](const uint8_t* texel, uint32_t, uint32_t) {
        // Every byte, alpha included, stays zero: this loader leaves grey JPEGs unfilled, whereas
        // DecodeImageFile expands the same kind of file in the last test.
        EXPECT_EQ(texel[0] | texel[1] | texel[2] | texel[3], 0);
    });
}

TEST(ImageTextureLoaders, AJimgWithABlackAlphaImageIsTransparentWithItsColour)
{
    // A container holding a blue colour JPEG and an all-black grey JPEG. The grey image supplies
    // alpha, so every texel keeps blue near 250 with alpha 0.
    cMemoryStream stream =
        StreamOf(MakeContainer(SolidJpeg(16, 8, eJpegKind::Rgb, 0, 0, 250), SolidJpeg(16, 8, eJpegKind::Grey, 0)));
    const auto texture = LoadJimgTexture(stream, true);
    ASSERT_TRUE(texture && texture->HasTexture());
    ForEachTexel(*texture, [](const uint8_t* texel, uint32_t x, uint32_t y) {
        EXPECT_NEAR(texel[0], 250, 3) << x << "," << y;
        EXPECT_EQ(texel[3], 0);
    });
}

TEST(ImageTextureLoaders, NoBytesOrAnUnreadableHeaderGiveNoTexture)
{
    // Four inputs that must each give null: an empty stream, a stream already at its end, 64 bytes
    // that are no image, and a plain JPEG offered as a JIMG.
    cMemoryStream empty;
    EXPECT_EQ(LoadJpegTexture(empty, true), nullptr);
    const Bytes jpeg = SolidJpeg(8, 8, eJpegKind::Rgb, 1, 2, 3);
    cMemoryStream atEnd = StreamOf(jpeg, uint32_t(jpeg.size()));
    EXPECT_EQ(LoadJpegTexture(atEnd, true), nullptr);
    cMemoryStream garbage = StreamOf(Bytes(64, 0x42));
    EXPECT_EQ(LoadJpegTexture(garbage, true), nullptr);
    cMemoryStream plainJpegAsJimg = StreamOf(jpeg);
    EXPECT_EQ(LoadJimgTexture(plainJpegAsJimg, true), nullptr);
}

TEST(ImageTextureLoaders, AGimPictureFillsAPowerOfTwoManagedTexture)
{
    // 100 x 60 pixels stored as red, green, blue, alpha bytes, so setting byte 0 of each pixel
    // makes it red.
    sGimBlockSpec image{3, 0, 100, 60, 32, 1, 1, Bytes(100 * 60 * 4, 0)};
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255; // red 255, green, blue and alpha 0
    const Bytes file = MakeGim(image);
    cGimPicture picture;
    ASSERT_TRUE(picture.Read(file.data(), file.size()));
    cDirectXTexture texture;
    ASSERT_TRUE(CreateGimTexture(picture, &texture));
    // Both sides are rounded up to powers of two: 100 becomes 128 and 60 becomes 64.
    EXPECT_EQ(texture.GetWidth(), 128u);
    EXPECT_EQ(texture.GetHeight(), 64u);
    EXPECT_EQ(texture.format, 2u);
    EXPECT_EQ(texture.GetPool(), uint32_t(D3DPOOL_MANAGED));
    ForEachTexel(texture, [](const uint8_t* texel, uint32_t x, uint32_t y) {
        // Red must fill columns 0..100 and rows 0..60, one beyond the picture on each side, and
        // also the last column 127 and last row 63. Every other padded texel stays 0.
        const bool written = (x <= 100 || x == 127) && (y <= 60 || y == 63);
        EXPECT_EQ(texel[2], written ? 255 : 0) << x << "," << y;
    });
}

TEST(ImageTextureLoaders, TheImageLayerKnowsJpegPvrAndGimFiles)
{
    struct sCase
    {
        const char* name;
        Bytes file;
        eImageFileKind kind;
        uint32_t width, height;
    };
    const sCase cases[] = {
        {"JPEG", SolidJpeg(10, 6, eJpegKind::Rgb, 1, 2, 3), eImageFileKind::Jpeg, 10, 6},
        {"PVR", MakePvr(52, 4, 2, 0x12, Bytes(32)), eImageFileKind::Pvr, 4, 2},
        // A GIM's size comes with its picture, not its header.
        {"GIM", MakeGim({3, 0, 3, 3, 32, 1, 1, Bytes(36)}), eImageFileKind::Gim, 0, 0},
    };
    for (const sCase& c : cases)
    {
        // Starts at 99 so the check shows whether GetImageFileInfo writes the size at all; for GIM
        // it writes 0.
        uint32_t width = 99;
        uint32_t height = 99;
        EXPECT_EQ(GetImageFileInfo(c.file.data(), c.file.size(), &width, &height), c.kind) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        cDecodedImage image;
        std::string error;
        // Decoding must succeed for every kind, including the GIM whose size the info call
        // reported as 0.
        EXPECT_TRUE(DecodeImageFile(c.file.data(), c.file.size(), image, &error)) << c.name << ": " << error;
    }
}

TEST(ImageTextureLoaders, TheImageLayerDecodesGreyJpegsThatTheJpgKindLeavesBlank)
{
    const Bytes grey = SolidJpeg(8, 8, eJpegKind::Grey, 90);
    cDecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeImageFile(grey.data(), grey.size(), image, &error)) << error;
    EXPECT_EQ(image.format, uint32_t(D3DFMT_A8R8G8B8));
    EXPECT_FALSE(image.ownFormat) << "a JPEG takes the default load format";
    // Bottom-right pixel: grey 90 is copied into blue, green and red, with opaque alpha.
    const uint8_t* texel = image.Row(7) + 7 * 4;
    EXPECT_EQ(Bytes(texel, texel + 4), (Bytes{90, 90, 90, 255}));
}

} // namespace
