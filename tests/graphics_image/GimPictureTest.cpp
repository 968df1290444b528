#include "engine/graphics/textures/image/cGimPicture.h"
#include "tests/graphics_image/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A texture the picture was decoded into, with a pitch wider than its rows.
struct sTexture
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    Bytes texels;

    uint32_t At(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = texels.data() + size_t(y) * pitch + size_t(x) * 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
};

sTexture Decode(const Bytes& file)
{
    cGimPicture picture;
    uint32_t width = 0;
    uint32_t height = 0;
    sTexture texture;
    if (!ReadGimImage(file.data(), file.size(), &picture, &width, &height))
    {
        ADD_FAILURE() << "the GIM file was refused";
        return texture;
    }
    EXPECT_EQ(width, picture.GetWidth());
    EXPECT_EQ(height, picture.GetHeight());
    texture.width = picture.GetTextureWidth();
    texture.height = picture.GetTextureHeight();
    texture.pitch = texture.width * 4 + 16;
    texture.texels.assign(size_t(texture.pitch) * texture.height, 0);
    picture.Decode(texture.texels.data(), texture.pitch);
    return texture;
}

// A palette block of 8888 entries, entry i = the given colours in order (0xAARRGGBB).
sGimBlockSpec Palette8888(const std::vector<uint32_t>& colours)
{
    sGimBlockSpec palette{3, 0, uint16_t(colours.size()), 1, 32, 1, 1, {}};
    for (uint32_t argb : colours)
        palette.pixels.insert(palette.pixels.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb),
                                                     uint8_t(argb >> 24)});
    return palette;
}

uint32_t PaletteColour(uint32_t i)
{
    return (200u << 24) | (i << 16) | ((255 - i) << 8) | (i / 2);
}

TEST(GimPicture, EightBitIndexedImageFillsItsPowerOfTwoTextureAndRepeatsItsEdges)
{
    sGimBlockSpec image{5, 0, 100, 60, 8, 16, 1, {}};
    const size_t rowBytes = 112; // 100 bytes rounded up to the 16-byte row alignment
    image.pixels.assign(rowBytes * 60, 0);
    for (uint32_t y = 0; y < 60; ++y)
        for (uint32_t x = 0; x < 100; ++x)
            image.pixels[y * rowBytes + x] = uint8_t(x + 3 * y);
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 256; ++i)
        colours.push_back(PaletteColour(i));
    const sGimBlockSpec palette = Palette8888(colours);

    const sTexture texture = Decode(MakeGim(image, &palette));
    ASSERT_EQ(texture.width, 128u);
    ASSERT_EQ(texture.height, 64u);
    for (uint32_t y : {0u, 1u, 33u, 59u})
        for (uint32_t x : {0u, 1u, 50u, 99u})
            EXPECT_EQ(texture.At(x, y), PaletteColour((x + 3 * y) & 0xff)) << x << "," << y;
    for (uint32_t y = 0; y < 60; ++y)
    {
        EXPECT_EQ(texture.At(100, y), texture.At(99, y)) << "row " << y;
        EXPECT_EQ(texture.At(127, y), texture.At(0, y)) << "row " << y;
        EXPECT_EQ(texture.At(101, y), 0u) << "padding between the copied columns is not written";
    }
    for (uint32_t x = 0; x < 128; ++x)
    {
        EXPECT_EQ(texture.At(x, 60), texture.At(x, 59)) << "column " << x;
        EXPECT_EQ(texture.At(x, 63), texture.At(x, 0)) << "column " << x;
        EXPECT_EQ(texture.At(x, 61), 0u);
    }
}

TEST(GimPicture, FourBitIndicesTakeTheLowNibbleFirstAndThe5551PaletteAlphaBit)
{
    // Entry 0: red 31 with the alpha bit; entry 1: green 31 without it.
    sGimBlockSpec palette{1, 0, 2, 1, 16, 1, 1, {0x1f, 0x80, 0xe0, 0x03}};
    const sGimBlockSpec image{4, 0, 2, 1, 4, 1, 1, {0x10}};
    const sTexture texture = Decode(MakeGim(image, &palette));
    EXPECT_EQ(texture.At(0, 0), 0xffff0000u);
    EXPECT_EQ(texture.At(1, 0), 0x0000ff00u);
}

TEST(GimPicture, WideIndicesSelectThePaletteEntryOfTheirLowByte)
{
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 8; ++i)
        colours.push_back(0xff000000u | i);
    const sGimBlockSpec palette = Palette8888(colours);
    // 16-bit 0x0102 selects entry 2; 32-bit 0x01020304 entry 4; an index past the entries present is black.
    const sTexture wide16 = Decode(MakeGim({6, 0, 2, 1, 16, 1, 1, {0x02, 0x01, 0x09, 0x00}}, &palette));
    EXPECT_EQ(wide16.At(0, 0), 0xff000002u);
    EXPECT_EQ(wide16.At(1, 0), 0u);
    const sTexture wide32 = Decode(MakeGim({7, 0, 1, 1, 32, 1, 1, {0x04, 0x03, 0x02, 0x01}}, &palette));
    EXPECT_EQ(wide32.At(0, 0), 0xff000004u);
}

TEST(GimPicture, DirectColoursBecomeArgb)
{
    struct sCase
    {
        uint16_t format;
        Bytes pixel;
        uint32_t argb;
    };
    const sCase cases[] = {
        // 5650: red 0-4, green 5-10, blue 11-15; 5 bits v expand to v << 3 | v >> 2, 6 bits to v << 2 | v >> 4.
        {0, {0xe0, 0x07}, 0xff00ff00},
        {0, {0x01, 0x84}, 0xff088284},
        // 5551: the alpha bit gives 255 or 0.
        {1, {0x1f, 0x80}, 0xffff0000},
        {1, {0x00, 0x7c}, 0x000000ff},
        // 4444: red, green, blue, alpha from the low nibble up, each times 17.
        {2, {0x21, 0x43}, 0x44112233},
        // 8888: bytes red, green, blue, alpha.
        {3, {0x10, 0x20, 0x30, 0x40}, 0x40102030},
    };
    for (const sCase& c : cases)
    {
        const sTexture texture = Decode(MakeGim({c.format, 0, 1, 1, uint16_t(c.pixel.size() * 8), 1, 1, c.pixel}));
        EXPECT_EQ(texture.At(0, 0), c.argb) << "format " << c.format;
    }
}

// One DXT block in GIM's layout: colour indices (a byte per row), colour 0, colour 1, then any alpha bytes.
Bytes DxtBlock(const Bytes& rows, uint16_t c0, uint16_t c1, const Bytes& alpha = {})
{
    Bytes block(rows);
    block.insert(block.end(), {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8)});
    block.insert(block.end(), alpha.begin(), alpha.end());
    return block;
}

TEST(GimPicture, Dxt1BlocksHaveFourColoursOrThreeAndTransparentBlack)
{
    // Row 0 uses indices 0, 1, 2, 3; the other rows index 3. Colours are R5G6B5 with red on top.
    const Bytes rows{0xe4, 0xff, 0xff, 0xff};
    struct sCase
    {
        const char* name;
        uint16_t c0, c1;
        uint32_t row0[4];
        uint32_t index3;
    };
    const sCase cases[] = {
        {"colour 0 above colour 1", 0xf800, 0x001f, {0xffff0000, 0xff0000ff, 0xffaa0055, 0xff5500aa}, 0xff5500aa},
        {"colour 0 not above colour 1", 0x001f, 0xf800, {0xff0000ff, 0xffff0000, 0xff7f007f, 0}, 0},
    };
    for (const sCase& c : cases)
    {
        const sTexture texture = Decode(MakeGim({8, 0, 4, 4, 4, 1, 1, DxtBlock(rows, c.c0, c.c1)}));
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(texture.At(x, 0), c.row0[x]) << c.name << " pixel " << x;
        EXPECT_EQ(texture.At(2, 3), c.index3) << c.name;
    }
}

TEST(GimPicture, DxtAlphaIsExplicitOrInterpolated)
{
    struct sCase
    {
        const char* name;
        uint16_t format;
        Bytes alpha;
        uint8_t row0[4];
        uint8_t below; // pixel (0, 1)
    };
    const sCase cases[] = {
        // Four 16-bit rows of 4-bit alpha, pixel j at bits 4j: 0, 4, 8, 15 times 17.
        {"explicit", 9, {0x40, 0xf8, 0x11, 0x11, 0, 0, 0, 0}, {0, 68, 136, 255}, 17},
        // Alpha 0 = 200 above alpha 1 = 100: eight values, (6 a0 + a1 + 3) / 7 for index 2 and (a0 + 6 a1 + 3) / 7
        // for 7. Row 0 indices 0, 1, 2, 7.
        {"interpolated, eight values", 10, {0x88, 0x0e, 0, 0, 0, 0, 200, 100}, {200, 100, 186, 114}, 200},
        // Alpha 0 = 100 not above alpha 1 = 200: six values, then 0 and 255. Row 0 indices 2, 6, 7, 1; row 1 starts
        // at bit 12 with index 7.
        {"interpolated, six values", 10, {0xf2, 0x73, 0, 0, 0, 0, 100, 200}, {120, 0, 255, 200}, 255},
    };
    for (const sCase& c : cases)
    {
        const sTexture texture =
            Decode(MakeGim({c.format, 0, 4, 4, 8, 1, 1, DxtBlock({0, 0, 0, 0}, 0xffff, 0xffff, c.alpha)}));
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(texture.At(x, 0), (uint32_t(c.row0[x]) << 24) | 0xffffffu) << c.name << " pixel " << x;
        EXPECT_EQ(texture.At(0, 1) >> 24, c.below) << c.name;
    }
}

TEST(GimPicture, PartialDxtBlocksWriteOnlyThePixelsInsideTheImage)
{
    // 6 x 5 pixels: 2 x 2 blocks, rows of 4 bytes (aligned), so a block row is 16 bytes. Block 1's columns 0 and 1
    // (image columns 4 and 5) are red, its columns 2 and 3 blue; every row below row 4 would be blue too.
    const Bytes red = DxtBlock({0, 0, 0, 0}, 0xf800, 0xf800);
    const Bytes redThenBlue = DxtBlock({0x50, 0x50, 0x50, 0x50}, 0xf800, 0x001f);
    Bytes pixels(red);
    pixels.insert(pixels.end(), redThenBlue.begin(), redThenBlue.end());
    pixels.insert(pixels.end(), red.begin(), red.end());
    pixels.insert(pixels.end(), redThenBlue.begin(), redThenBlue.end());
    const sTexture texture = Decode(MakeGim({8, 0, 6, 5, 4, 4, 1, pixels}));
    ASSERT_EQ(texture.width, 8u);
    EXPECT_EQ(texture.At(5, 0), 0xffff0000u);
    EXPECT_EQ(texture.At(6, 0), 0xffff0000u) << "column 6 repeats column 5, not the block's blue";
    EXPECT_EQ(texture.At(6, 4), 0xffff0000u);
    for (uint32_t x = 0; x < 8; ++x)
        EXPECT_EQ(texture.At(x, 6), 0u) << "row 6 lies outside the image and its border";
}

TEST(GimPicture, SwizzledPixelsAreReadFromTilesOf16BytesBy8Rows)
{
    // 32 x 8 one-byte indices: two tiles side by side, stored one after the other; source byte i holds i.
    sGimBlockSpec image{5, 1, 32, 8, 8, 16, 8, {}};
    for (uint32_t i = 0; i < 256; ++i)
        image.pixels.push_back(uint8_t(i));
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 256; ++i)
        colours.push_back(0xff000000u | i);
    const sGimBlockSpec palette = Palette8888(colours);
    const sTexture texture = Decode(MakeGim(image, &palette));
    const struct
    {
        uint32_t x, y, source;
    } cases[] = {{0, 0, 0}, {15, 0, 15}, {16, 0, 128}, {0, 1, 16}, {17, 2, 161}, {15, 7, 127}, {31, 7, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(texture.At(c.x, c.y) & 0xff, c.source) << c.x << "," << c.y;
}

TEST(GimPicture, DamagedOrForeignFilesAreRefused)
{
    const sGimBlockSpec direct{3, 0, 2, 2, 32, 1, 1, Bytes(16, 0x40)};
    const Bytes good = MakeGim(direct);
    const auto changed = [&](size_t at, uint32_t value, bool wide = true) {
        Bytes file = good;
        wide ? PutU32(file, at, value) : PutU16(file, at, value);
        return file;
    };
    const sGimBlockSpec wholePalette{3, 0, 256, 1, 32, 1, 1, Bytes(16, 0)};
    const sGimBlockSpec indexedPalette{5, 0, 4, 1, 8, 1, 1, Bytes(4, 0)};
    const sGimBlockSpec indexed{5, 0, 2, 2, 8, 1, 1, Bytes(4, 0)};
    struct sCase
    {
        const char* name;
        Bytes file;
    };
    const sCase cases[] = {
        {"another signature", changed(0, 0x2e474958)},
        {"31 bytes", Bytes(good.begin(), good.begin() + 31)},
        {"a root chunk of size 0", changed(kGimRootChunk + 4, 0)},
        {"a root chunk past the end", changed(kGimRootChunk + 4, 0x10000)},
        {"a picture chunk of size 0, which would never reach its sibling", changed(kGimPictureChunk + 4, 0)},
        {"no picture chunk", changed(kGimPictureChunk, 7, false)},
        {"no image chunk", changed(kGimImageChunk, 9, false)},
        {"a child offset past the chunk", changed(kGimImageChunk + 8, 0x1000)},
        {"a data offset past the child offset", changed(kGimImageChunk + 12, 0x500)},
        {"a block shorter than its header", changed(kGimImageChunk + 8, 16 + 40)},
        {"an offset table outside the block", changed(kGimImageBlock + 24, 0xfffe)},
        {"pixels outside the block", changed(kGimImageBlock + 48, 0xffffff)},
        {"pixels cut short", changed(kGimImageBlock + 8, 3, false)},
        {"rows shorter than their pixels", changed(kGimImageBlock + 12, 16, false)},
        {"pixel format 11", changed(kGimImageBlock + 4, 11, false)},
        {"width 0", changed(kGimImageBlock + 8, 0, false)},
        {"a height past 8192", changed(kGimImageBlock + 10, 8193, false)},
        {"indices without a palette", MakeGim(indexed)},
        {"a palette cut short", MakeGim(indexed, &wholePalette)},
        {"a palette of indices", MakeGim(indexed, &indexedPalette)},
        {"DXT blocks cut short", MakeGim({8, 0, 8, 8, 4, 1, 1, Bytes(16)})},
        {"swizzled tiles cut short", MakeGim({3, 1, 8, 8, 32, 16, 8, Bytes(200)})},
    };
    cGimPicture picture;
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(ReadGimImage(good.data(), good.size(), &picture, &width, &height));
    for (const sCase& c : cases)
        EXPECT_FALSE(ReadGimImage(c.file.data(), c.file.size(), &picture, &width, &height)) << c.name;
}

} // namespace
