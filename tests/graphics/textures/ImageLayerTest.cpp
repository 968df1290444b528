/*
 * Checks the image layer that sits below texture creation, byte by byte: reading DDS headers and
 * bodies, decoding DXT blocks, converting between A8R8G8B8 and the packed and block formats, and
 * decoding PNG, TGA and BMP through one entry point. Inputs come from the test_images generators,
 * so no fixture depends on the code under test. Each case builds an input, calls one decoder or
 * converter, and then compares header fields, raw bytes or single pixels. Conversions are checked
 * by a round trip back to A8R8G8B8. Refusal cases demand an error text and an image left empty.
 */
#include "engine/graphics/textures/image/DdsFile.h"
#include "engine/graphics/textures/image/DxtCodec.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"
#include "tests/graphics/textures/TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace test_images;

namespace
{
// Reads pixel (x, y) as one 32-bit value at x * 4 bytes into row y, so it only suits
// 4-byte-per-pixel images. memcpy avoids an unaligned or type-punned load. On a little-endian
// host, stored bytes blue, green, red, alpha come back as 0xAARRGGBB.
uint32_t PixelAt(const cDecodedImage& image, uint32_t x, uint32_t y)
{
    uint32_t v = 0;
    std::memcpy(&v, image.Row(y) + size_t(x) * 4, 4);
    return v;
}

// Allocates a width x height A8R8G8B8 image and copies the 0xAARRGGBB values into it; on a
// little-endian host they land in memory as blue, green, red, alpha. The copy takes
// image.bytes.size() bytes, so argb must hold at least width x height entries.
cDecodedImage BgraImage(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    cDecodedImage image;
    image.Allocate(width, height, D3DFMT_A8R8G8B8);
    std::memcpy(image.bytes.data(), argb.data(), image.bytes.size());
    return image;
}

// Decodes one compressed block into a 4 x 4 tile of 32-bit pixels, with entries 0 to 3 as the
// first row. The array starts zeroed, so any entry the decoder leaves alone reads as 0.
std::array<uint32_t, 16> DecodeBlock(uint32_t format, const std::vector<uint8_t>& block)
{
    std::array<uint32_t, 16> pixels{};
    DecodeDxtBlock(format, block.data(), reinterpret_cast<uint8_t*>(pixels.data()));
    return pixels;
}
} // namespace

// Each case is a bare 128-byte header with the same 8 x 4 size. Its format code comes either from
// the four-character code or from the bit count and channel masks. Mask layouts map to a format
// only on an exact match: an alpha mask of 0 separates X8R8G8B8 from A8R8G8B8, and swapping the
// red and blue masks gives UNKNOWN rather than a near match.
TEST(DdsFile, HeaderNamesTheFormatOfTheTopLevel)
{
    struct Case
    {
        std::vector<uint8_t> header;
        uint32_t format;
    };
    const Case cases[] = {
        {DdsHeader(8, 4, "DXT1"), D3DFMT_DXT1},
        {DdsHeader(8, 4, "DXT3"), D3DFMT_DXT3},
        {DdsHeader(8, 4, "DXT5"), D3DFMT_DXT5},
        {DdsHeader(8, 4, "DX10"), D3DFMT_UNKNOWN}, // extended header: not read
        {DdsMaskHeader(8, 4, 32, 0xff0000, 0xff00, 0xff, 0xff000000u), D3DFMT_A8R8G8B8},
        {DdsMaskHeader(8, 4, 32, 0xff0000, 0xff00, 0xff, 0), D3DFMT_X8R8G8B8},
        {DdsMaskHeader(8, 4, 24, 0xff0000, 0xff00, 0xff, 0), D3DFMT_R8G8B8},
        {DdsMaskHeader(8, 4, 16, 0xf800, 0x7e0, 0x1f, 0), D3DFMT_R5G6B5},
        {DdsMaskHeader(8, 4, 16, 0x7c00, 0x3e0, 0x1f, 0x8000), D3DFMT_A1R5G5B5},
        {DdsMaskHeader(8, 4, 16, 0xf00, 0xf0, 0xf, 0xf000), D3DFMT_A4R4G4B4},
        {DdsMaskHeader(8, 4, 32, 0xff, 0xff00, 0xff0000, 0xff000000u), D3DFMT_UNKNOWN}, // R and B swapped
    };
    for (const Case& c : cases)
    {
        cDdsHeader header;
        // ReadDdsHeader succeeds even for the UNKNOWN cases; refusing an unrecognised code is left
        // to DecodeDds, as the damaged-file test shows with ATI2.
        ASSERT_TRUE(ReadDdsHeader(c.header.data(), c.header.size(), header));
        EXPECT_TRUE(header.magic);
        EXPECT_EQ(header.width, 8u);
        EXPECT_EQ(header.height, 4u);
        EXPECT_EQ(header.format, c.format);
    }
}

TEST(DdsFile, TopLevelIsReadAndFurtherLevelsIgnored)
{
    // 8 x 4 DXT5 is 2 x 1 blocks of 16 bytes, so 32 bytes. Numbering the bytes 0..31 makes any
    // shift or truncation show up in the comparison with image.bytes.
    std::vector<uint8_t> blocks(2 * 1 * 16);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = uint8_t(i);
    // A second level's worth of bytes follows; it must not end up in the image.
    const std::vector<uint8_t> file = Concat(Concat(DdsHeader(8, 4, "DXT5"), blocks), std::vector<uint8_t>(16, 0xee));
    cDecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image, &error)) << error;
    EXPECT_EQ(image.format, uint32_t(D3DFMT_DXT5));
    // ownFormat true: the image keeps the file's block format rather than being expanded to
    // A8R8G8B8, so its bytes can be compared with the raw blocks.
    EXPECT_TRUE(image.ownFormat);
    EXPECT_EQ(image.bytes, blocks);
}

TEST(DdsFile, DamagedFilesAreRefusedWithoutReadingPastTheirBytes)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    };
    // A valid 8 x 8 DXT1 file is 128 header bytes plus 2 x 2 blocks of 8 bytes. Each case below
    // spoils exactly one aspect of it.
    const std::vector<uint8_t> full = Concat(DdsHeader(8, 8, "DXT1"), std::vector<uint8_t>(32, 1));
    // The header case stops at 100 of 128 bytes, and the pixel case lacks only the final byte. The
    // ATI2 case carries 64 bytes, enough even for 16-byte blocks, so only its format can be the
    // reason for refusal.
    const Case cases[] = {
        {"header cut short", std::vector<uint8_t>(full.begin(), full.begin() + 100)},
        {"pixels cut short", std::vector<uint8_t>(full.begin(), full.end() - 1)},
        {"no magic", Concat(std::vector<uint8_t>(4, 0), std::vector<uint8_t>(full.begin() + 4, full.end()))},
        {"zero width", Concat(DdsHeader(0, 8, "DXT1"), std::vector<uint8_t>(32, 1))},
        {"absurd size", Concat(DdsHeader(0x40000000, 0x40000000, "DXT1"), std::vector<uint8_t>(32, 1))},
        {"unknown format", Concat(DdsHeader(8, 8, "ATI2"), std::vector<uint8_t>(64, 1))},
    };
    for (const Case& c : cases)
    {
        // An exact-size copy, so the sanitizer sees any read past the end.
        const std::vector<uint8_t> bytes = c.file;
        cDecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeDds(bytes.data(), bytes.size(), image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A refused file must not leave a partly filled image behind.
        EXPECT_TRUE(image.bytes.empty()) << c.what;
    }
}

// Expected pixels are 0xAARRGGBB, with 5- and 6-bit colours expanded to 8 bits. Index bytes are
// read two bits per pixel from the low end, so 0xe4 (11 10 01 00) gives pixels 0..3 indices 0, 1,
// 2, 3.
TEST(DxtCodec, BlocksDecodeAsDirect3DDoes)
{
    // Colours red (0xf800) and blue (0x001f); indices 0, 1, 2, 3 for the first four pixels, 0 for the rest.
    const auto four = DecodeBlock(D3DFMT_DXT1, {0x00, 0xf8, 0x1f, 0x00, 0xe4, 0, 0, 0});
    EXPECT_EQ(four[0], 0xffff0000u);
    EXPECT_EQ(four[1], 0xff0000ffu);
    // Red 0xf800 is above blue 0x001f, so four colours apply. Index 2 is two thirds of colour 0
    // plus one third of colour 1: red 255 x 2 / 3 = 170 (0xaa) and blue 255 / 3 = 85 (0x55).
    EXPECT_EQ(four[2], 0xffaa0055u) << "two thirds red";
    EXPECT_EQ(four[3], 0xff5500aau);
    EXPECT_EQ(four[15], 0xffff0000u);

    // First colour not above the second: three colours and transparent black.
    const auto three = DecodeBlock(D3DFMT_DXT1, {0x1f, 0x00, 0x00, 0xf8, 0xe4, 0, 0, 0});
    // Colour 0 is now blue 0x001f, which is not above red 0xf800. Index 2 is therefore the
    // average, 255 / 2 truncated to 127 (0x7f) for both red and blue, and index 3 is transparent
    // black.
    EXPECT_EQ(three[2], 0xff7f007fu) << "half way";
    EXPECT_EQ(three[3], 0x00000000u) << "transparent";

    // DXT3: explicit 4-bit alpha over a white colour block (always four colours).
    const std::vector<uint8_t> white = {0xff, 0xff, 0x00, 0x00, 0, 0, 0, 0};
    std::vector<uint8_t> dxt3 = {0xf0, 0x08, 0, 0, 0, 0, 0, 0};
    dxt3.insert(dxt3.end(), white.begin(), white.end());
    const auto explicitAlpha = DecodeBlock(D3DFMT_DXT3, dxt3);
    // Alpha nibbles are read low first. Byte 0xf0 gives pixel 0 nibble 0 and pixel 1 nibble 15,
    // and byte 0x08 gives pixel 2 nibble 8. Each nibble n becomes n x 17, so 8 becomes 0x88.
    EXPECT_EQ(explicitAlpha[0], 0x00ffffffu);
    EXPECT_EQ(explicitAlpha[1], 0xffffffffu);
    EXPECT_EQ(explicitAlpha[2], 0x88ffffffu);

    // DXT5, eight-value mode (255 > 0) and six-value mode (0 <= 255, with 0 and 255 as indices 6 and 7).
    std::vector<uint8_t> eight = {255, 0, 0x88, 0, 0, 0, 0, 0};
    eight.insert(eight.end(), white.begin(), white.end());
    const auto interpolated = DecodeBlock(D3DFMT_DXT5, eight);
    // Alpha indices are packed three bits per pixel from byte 2 upward. 0x88 gives pixel 0 index 0
    // (255) and pixel 1 index 1 (0). Pixel 2 takes index 2 from bits 6..8, which in eight-value
    // mode is (6 x 255 + 0) / 7 = 218.
    EXPECT_EQ(interpolated[0] >> 24, 255u);
    EXPECT_EQ(interpolated[1] >> 24, 0u);
    EXPECT_EQ(interpolated[2] >> 24, 218u);
    std::vector<uint8_t> six = {0, 255, 0xbe, 0, 0, 0, 0, 0};
    six.insert(six.end(), white.begin(), white.end());
    const auto sixValues = DecodeBlock(D3DFMT_DXT5, six);
    // 0xbe gives indices 6, 7 and 2 for pixels 0..2. Indices 6 and 7 are fixed at 0 and 255, and
    // six-value index 2 is (4 x 0 + 255) / 5 = 51.
    EXPECT_EQ(sixValues[0] >> 24, 0u);
    EXPECT_EQ(sixValues[1] >> 24, 255u);
    EXPECT_EQ(sixValues[2] >> 24, 51u);
}

// Each case converts one pixel into the format and reads its first storedBytes bytes
// little-endian, then converts back. 0x00ff0000 to R5G6B5 puts red's top five bits at bit 11
// (0xf800) and reads back with alpha 0xff, since the format has no alpha. A1R5G5B5 sets its alpha
// bit for 0x80 but not for 0x7f. A4R4G4B4 keeps the top nibbles (0x88ff0011 becomes 0x8f01) and
// expands each nibble n to n x 17 on the way back.
TEST(PixelConversion, EveryFormatStoresItsOwnLayout)
{
    struct Case
    {
        uint32_t format;
        uint32_t argb;        // written
        uint32_t stored;      // the first bytes of the converted pixel, little-endian
        uint32_t storedBytes; // how many of them
        uint32_t readBack;    // the pixel converted back
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 0x80102030u, 0x80102030u, 4, 0x80102030u},
        {D3DFMT_X8R8G8B8, 0x80102030u, 0xff102030u, 4, 0xff102030u},
        {D3DFMT_R8G8B8, 0x80102030u, 0x102030u, 3, 0xff102030u},
        {D3DFMT_R5G6B5, 0x00ff0000u, 0xf800u, 2, 0xffff0000u},
        {D3DFMT_R5G6B5, 0xff00ff00u, 0x07e0u, 2, 0xff00ff00u},
        {D3DFMT_A1R5G5B5, 0x80ff0000u, 0xfc00u, 2, 0xffff0000u},
        {D3DFMT_A1R5G5B5, 0x7f0000ffu, 0x001fu, 2, 0x000000ffu},
        {D3DFMT_A4R4G4B4, 0x88ff0011u, 0x8f01u, 2, 0x88ff0011u},
    };
    for (const Case& c : cases)
    {
        const cDecodedImage source = BgraImage({c.argb}, 1, 1);
        cDecodedImage converted, back;
        ASSERT_TRUE(ConvertImage(source, c.format, converted)) << c.format;
        // Starts at zero so that a 2- or 3-byte copy leaves the high bytes clear.
        uint32_t stored = 0;
        std::memcpy(&stored, converted.bytes.data(), c.storedBytes);
        EXPECT_EQ(stored, c.stored) << std::hex << c.format;
        ASSERT_TRUE(ConvertImage(converted, D3DFMT_A8R8G8B8, back));
        EXPECT_EQ(PixelAt(back, 0, 0), c.readBack) << std::hex << c.format;
    }
}

TEST(PixelConversion, BlockFormatsRoundTripSolidBlocks)
{
    // 8 x 8 quadrants: every 4 x 4 block is one colour, which the encoder keeps exactly (all channels 0 or 255).
    const cDecodedImage source = BgraImage(Quadrants(8, 8), 8, 8);
    struct Case
    {
        uint32_t format;
        uint32_t bytes;
        uint32_t bottomRight; // the half-transparent white quadrant after the round trip
    };
    // Sizes are 2 x 2 blocks of 8 bytes for DXT1 and 16 bytes for DXT3 and DXT5. Alpha 0x80
    // survives exactly in DXT5, becomes nibble 8 and so 0x88 in DXT3, and is lost to opaque in
    // DXT1.
    const Case cases[] = {
        {D3DFMT_DXT1, 4 * 8, 0xffffffffu}, // DXT1 blocks come out opaque
        {D3DFMT_DXT3, 4 * 16, 0x88ffffffu}, // 4-bit alpha
        {D3DFMT_DXT5, 4 * 16, 0x80ffffffu},
    };
    for (const Case& c : cases)
    {
        cDecodedImage blocks, back;
        ASSERT_TRUE(ConvertImage(source, c.format, blocks));
        EXPECT_EQ(blocks.bytes.size(), c.bytes);
        ASSERT_TRUE(ConvertImage(blocks, D3DFMT_A8R8G8B8, back));
        // One sample per quadrant, each at an outer corner, so a flipped or mirrored block order
        // would show.
        EXPECT_EQ(PixelAt(back, 0, 0), 0xffff0000u);
        EXPECT_EQ(PixelAt(back, 7, 0), 0xff00ff00u);
        EXPECT_EQ(PixelAt(back, 0, 7), 0xff0000ffu);
        EXPECT_EQ(PixelAt(back, 7, 7), c.bottomRight);
    }
}

TEST(PixelConversion, PartialEdgeBlocksAreKept)
{
    // 6 x 5: two columns and two rows of blocks, the last ones partial.
    const cDecodedImage source = BgraImage(std::vector<uint32_t>(30, 0xff00ff00u), 6, 5);
    cDecodedImage blocks, back;
    ASSERT_TRUE(ConvertImage(source, D3DFMT_DXT5, blocks));
    // 6 x 5 rounds up to 2 x 2 blocks of 16 bytes, so partial edge blocks are stored whole rather
    // than dropped.
    EXPECT_EQ(blocks.bytes.size(), 2u * 2u * 16u);
    ASSERT_TRUE(ConvertImage(blocks, D3DFMT_A8R8G8B8, back));
    // Pixel (5, 4) lies in the partial bottom-right block, so this checks that decoding writes
    // back the edge pixels a partial block covers.
    EXPECT_EQ(PixelAt(back, 5, 4), 0xff00ff00u) << "last row of the last block row";
}

TEST(PixelConversion, SmallerDestinationIsNeverOverrun)
{
    const cDecodedImage source = BgraImage(Quadrants(8, 8), 8, 8);
    // Room for 3 pixels in 2 rows, with a guard after it.
    std::vector<uint8_t> destination(2 * 12 + 4, 0xcd);
    // The destination has a 12-byte pitch and 2 rows, room for 3 of the 8 source pixels per row.
    // The guard byte at offset 24 must stay 0xcd, so writing clips to the destination's size, not
    // the source's.
    ASSERT_TRUE(WritePixels(source, D3DFMT_A8R8G8B8, destination.data(), 12, 2));
    EXPECT_EQ(destination[24], 0xcd);
    uint32_t first = 0;
    // Offset 12 is the start of row 1, which lies in the source's red top-left quadrant.
    std::memcpy(&first, destination.data() + 12, 4);
    EXPECT_EQ(first, 0xffff0000u);
}

// All three kinds are encoded from the same 8 x 6 quadrants and must decode to identical pixels,
// so the decoder normalises row order and channel order. The layer reports all three as one kind,
// Stb, and gives them A8R8G8B8 as a default format (ownFormat false).
TEST(ImageFile, PngTgaAndBmpDecodeToTheSamePixels)
{
    const std::vector<uint32_t> pixels = Quadrants(8, 6);
    for (eFileKind kind : {eFileKind::Png, eFileKind::Tga, eFileKind::Bmp})
    {
        const std::vector<uint8_t> file = Encode(kind, pixels, 8, 6);
        uint32_t width = 0, height = 0;
        EXPECT_EQ(GetImageFileInfo(file.data(), file.size(), &width, &height), eImageFileKind::Stb);
        EXPECT_EQ(width, 8u);
        EXPECT_EQ(height, 6u);
        cDecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeImageFile(file.data(), file.size(), image, &error)) << error;
        EXPECT_EQ(image.format, uint32_t(D3DFMT_A8R8G8B8));
        EXPECT_FALSE(image.ownFormat);
        for (uint32_t y = 0; y < 6; ++y)
            for (uint32_t x = 0; x < 8; ++x)
                EXPECT_EQ(PixelAt(image, x, y), pixels[y * 8 + x]) << int(kind) << " at " << x << "," << y;
    }
}

TEST(ImageFile, DamagedOrUnknownFilesAreRefused)
{
    const std::vector<uint8_t> png = Encode(eFileKind::Png, Quadrants(16, 16), 16, 16);
    std::vector<uint8_t> huge = png;
    // The header's width (big-endian at byte 16) claims 100000 pixels.
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xa0;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    };
    // Each case must fail with a message containing its reason. Empty input and text are not
    // recognised at all. Half a PNG is recognised but fails to decode, and the edited PNG is
    // refused for its width. A DDS header without a body is refused as cut short, showing that DDS
    // goes through the same entry point.
    const Case cases[] = {
        {"empty", {}, "unknown image format"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "unknown image format"},
        {"png cut in half", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "damaged"},
        {"png claiming 100000 pixels", huge, "out of range"},
        {"dds without pixels", DdsHeader(64, 64, "DXT5"), "cut short"},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = c.file;
        cDecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeImageFile(bytes.data(), bytes.size(), image, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(image.bytes.empty()) << c.what;
    }
}
