#include "engine/graphics/textures/image/PvrImage.h"
#include "engine/graphics/textures/image/PvrtcDecoder.h"
#include "tests/graphics_image/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTwiddled = 0x200;
constexpr uint32_t kCubeMap = 0x1000;
constexpr uint32_t kPvrtc2 = 0x18;
constexpr uint32_t kPvrtc4 = 0x19;

// A PVRTC block: modulation word, then the colour word (colour A in the low half, its bit 0 the mode bit).
void AppendBlock(Bytes& data, uint32_t modulation, uint32_t colours)
{
    AppendU32(data, modulation);
    AppendU32(data, colours);
}

Bytes UniformPvrtc(size_t blocks, uint32_t modulation, uint32_t colours)
{
    Bytes data;
    for (size_t i = 0; i < blocks; ++i)
        AppendBlock(data, modulation, colours);
    return data;
}

Bytes Pixel(const Bytes& rgba, uint32_t width, uint32_t x, uint32_t y)
{
    const size_t at = (size_t(y) * width + x) * 4;
    return Bytes(rgba.begin() + long(at), rgba.begin() + long(at) + 4);
}

TEST(PvrImage, Rgba8888WithTheLongHeaderComesOutWithRedAndBlueExchanged)
{
    Bytes pixels(64 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 + i / 4);
    const Bytes file = MakePvr(52, 64, 32, 0x12, pixels);
    sPvrImage image;
    ASSERT_TRUE(ReadPvrImage(file.data(), file.size(), &image));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 32u);
    EXPECT_EQ(image.format, 2u);
    EXPECT_FALSE(image.OwnsPixels());
    EXPECT_EQ(image.Pixels(), file.data() + 52);

    const uint32_t pitch = 64 * 4 + 12; // a padded texture row
    Bytes texels(size_t(pitch) * 32, 0xcd);
    CopyPvrPixels(image, texels.data(), pitch);
    for (uint32_t y : {0u, 17u, 31u})
        for (uint32_t x : {0u, 40u, 63u})
        {
            const uint8_t* src = pixels.data() + (size_t(y) * 64 + x) * 4;
            const uint8_t* texel = texels.data() + size_t(y) * pitch + x * 4;
            EXPECT_EQ(texel[0], src[2]) << x << "," << y;
            EXPECT_EQ(texel[1], src[1]);
            EXPECT_EQ(texel[2], src[0]);
            EXPECT_EQ(texel[3], src[3]);
        }
    EXPECT_EQ(texels[64 * 4], 0xcd) << "the row padding is not written";
}

TEST(PvrImage, SixteenAndTwentyFourBitPixelsBecomeTheirDeviceLayouts)
{
    struct sCase
    {
        uint32_t type;
        Bytes pixel;
        uint32_t format;
        Bytes texel;
    };
    const sCase cases[] = {
        // RGBA 4444 (red in the top nibble) to A4R4G4B4 (alpha on top): 0x1234 -> 0x4123.
        {0x10, {0x34, 0x12}, 6, {0x23, 0x41}},
        // RGBA 5551 (alpha in bit 0) to A1R5G5B5 (alpha in bit 15): 0x8421 -> 0x8210.
        {0x11, {0x21, 0x84}, 5, {0x10, 0xc2}},
        {0x11, {0x20, 0x84}, 5, {0x10, 0x42}},
        // RGB 565 is the device's layout already.
        {0x13, {0x21, 0x84}, 4, {0x21, 0x84}},
        // RGB 888: bytes red, green, blue become blue, green, red.
        {0x15, {0x10, 0x20, 0x30}, 1, {0x30, 0x20, 0x10}},
    };
    for (const sCase& c : cases)
    {
        const Bytes file = MakePvr(44, 1, 1, c.type, c.pixel);
        sPvrImage image;
        ASSERT_TRUE(ReadPvrImage(file.data(), file.size(), &image)) << c.type;
        EXPECT_EQ(image.format, c.format) << c.type;
        Bytes texel(c.texel.size(), 0);
        CopyPvrPixels(image, texel.data(), uint32_t(texel.size()));
        EXPECT_EQ(texel, c.texel) << "type 0x" << std::hex << c.type;
    }
}

TEST(PvrImage, AcceptsAndRefusesByHeaderFlagsAndSize)
{
    const Bytes pvrtc4x8 = UniformPvrtc(4, 0, 0xfc00fc00);
    const Bytes longHeader = MakePvr(52, 2, 2, 0x12, Bytes(16));
    struct sCase
    {
        const char* name;
        Bytes file;
        bool accepted;
    };
    const sCase cases[] = {
        {"twiddled 565 is refused", MakePvr(44, 2, 2, 0x13 | kTwiddled, Bytes(8)), false},
        {"twiddled PVRTC 4 is accepted", MakePvr(44, 8, 8, kPvrtc4 | kTwiddled, pvrtc4x8), true},
        {"twiddled PVRTC 2 is accepted", MakePvr(52, 16, 8, kPvrtc2 | kTwiddled, pvrtc4x8), true},
        {"a cube map is refused", MakePvr(44, 2, 2, 0x12 | kCubeMap, Bytes(6 * 16)), false},
        {"an unknown pixel type is refused", MakePvr(44, 2, 2, 0x14, Bytes(16)), false},
        {"a header size other than 44 or 52 is not PVR", MakePvr(48, 2, 2, 0x12, Bytes(16)), false},
        {"a header cut short is refused", Bytes(longHeader.begin(), longHeader.begin() + 40), false},
        {"pixels cut short are refused", MakePvr(44, 2, 2, 0x12, Bytes(15)), false},
        {"width 0 is refused", MakePvr(44, 0, 2, 0x12, {}), false},
        {"a side past 8192 is refused", MakePvr(44, 8193, 1, 0x15, Bytes(8193 * 3)), false},
        {"PVRTC with a side that is no power of two is refused", MakePvr(44, 12, 8, kPvrtc4, Bytes(64)), false},
        {"PVRTC data cut short is refused", MakePvr(44, 8, 8, kPvrtc4, Bytes(31)), false},
        {"a side whose pixel count overflows is refused", MakePvr(44, 8192, 8192, 0x12, Bytes(64)), false},
        {"three bytes are not PVR", Bytes{44, 0, 0}, false},
    };
    for (const sCase& c : cases)
    {
        sPvrImage image;
        EXPECT_EQ(ReadPvrImage(c.file.data(), c.file.size(), &image), c.accepted) << c.name;
    }
}

TEST(PvrImage, PvrtcIsDecodedIntoABufferOfItsOwn)
{
    const Bytes file = MakePvr(44, 8, 8, kPvrtc4 | kTwiddled, UniformPvrtc(4, 0, 0xfc00fc00), 0xff);
    sPvrImage image;
    ASSERT_TRUE(ReadPvrImage(file.data(), file.size(), &image));
    EXPECT_EQ(image.format, 2u);
    ASSERT_TRUE(image.OwnsPixels());
    Bytes texels(8 * 8 * 4);
    CopyPvrPixels(image, texels.data(), 8 * 4);
    // Opaque red decoded as red, green, blue, alpha, then laid out as blue, green, red, alpha.
    EXPECT_EQ(Pixel(texels, 8, 5, 6), (Bytes{0, 0, 255, 255}));
}

// An opaque colour word half: bit 15 set, red 10-14, green 5-9, blue 0-4.
uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b)
{
    return 0x8000 | (r << 10) | (g << 5) | b;
}

TEST(PvrtcDecoder, BlocksWithOneColourGiveThatColourEverywhere)
{
    struct sCase
    {
        const char* name;
        bool twoBit;
        uint32_t colourA, colourB;
        Bytes expected;
    };
    // 5-bit v expands to v * 8 + v / 4; 4-bit alpha a to a * 17. Colour A's blue keeps 4 bits and copies its top
    // bit into the lowest, so blue 17 (0b10001) survives in both halves.
    const sCase cases[] = {
        {"opaque, 4 bits", false, Opaque(20, 9, 17), Opaque(20, 9, 17), {165, 74, 140, 255}},
        {"opaque, 2 bits", true, Opaque(31, 0, 17), Opaque(31, 0, 17), {255, 0, 140, 255}},
        // Translucent: alpha 3 bits (12-14) as a 4-bit value, red and green 4 bits, blue 3 bits in A, 4 in B;
        // with modulation 0 only colour A shows.
        {"translucent, 4 bits", false, 0x5a4a, 0x5a4b, {173, 66, 181, 170}},
    };
    for (const sCase& c : cases)
    {
        const uint32_t width = c.twoBit ? 16 : 8;
        const Bytes data = UniformPvrtc(4, 0, c.colourA | (c.colourB << 16));
        Bytes rgba(size_t(width) * 8 * 4, 0xee);
        ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), c.twoBit, width, 8, true, rgba.data())) << c.name;
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < width; ++x)
                ASSERT_EQ(Pixel(rgba, width, x, y), c.expected) << c.name << " at " << x << "," << y;
    }
}

// Colour A opaque black, colour B opaque white: a pixel's grey level is its modulation weight w as w * 255 / 8.
constexpr uint32_t kBlackToWhite = 0x8000 | (0xffffu << 16);

TEST(PvrtcDecoder, ModulationWeightsFollowTheBlockMode)
{
    struct sCase
    {
        const char* name;
        bool twoBit;
        uint32_t modulation;
        uint32_t modeBit;
        // Expected grey and alpha of the pixels of one block row.
        std::vector<std::pair<uint8_t, uint8_t>> row;
    };
    const sCase cases[] = {
        // Two bits per pixel, values 0, 1, 2, 3 along the row: weights 0, 3, 5, 8.
        {"4 bits, mode 0", false, 0xe4e4e4e4, 0, {{0, 255}, {95, 255}, {159, 255}, {255, 255}}},
        // Weights 0, 4, 4, 8; value 2 punches through to alpha 0.
        {"4 bits, mode 1", false, 0xe4e4e4e4, 1, {{0, 255}, {127, 255}, {127, 0}, {255, 255}}},
        // One bit per pixel: 1 is weight 8, 0 is weight 0.
        {"2 bits, mode 0", true, 0x55555555, 0,
         {{255, 255}, {0, 255}, {255, 255}, {0, 255}, {255, 255}, {0, 255}, {255, 255}, {0, 255}}},
    };
    for (const sCase& c : cases)
    {
        const uint32_t width = c.twoBit ? 16 : 8;
        const Bytes data = UniformPvrtc(4, c.modulation, kBlackToWhite | c.modeBit);
        Bytes rgba(size_t(width) * 8 * 4);
        ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), c.twoBit, width, 8, true, rgba.data()));
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const auto& [grey, alpha] = c.row[x % c.row.size()];
                ASSERT_EQ(Pixel(rgba, width, x, y), (Bytes{grey, grey, grey, alpha}))
                    << c.name << " at " << x << "," << y;
            }
    }
}

TEST(PvrtcDecoder, TwoBitModeOneFillsUnstoredPixelsWithTheMeanOfTheirNeighbours)
{
    // Stored pixels ((x + y) even) hold value 3 (weight 8) in rows 0 and 2 of each block and 0 in rows 1 and 3.
    // Every other pixel has two neighbours of weight 8 and two of weight 0: (16 + 2) / 4 = 4, grey 127.
    const Bytes data = UniformPvrtc(4, 0x00ff00ff, kBlackToWhite | 1);
    Bytes rgba(16 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), true, 16, 8, true, rgba.data()));
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            const uint8_t grey = (x + y) % 2 ? 127 : (y % 2 ? 0 : 255);
            ASSERT_EQ(Pixel(rgba, 16, x, y), (Bytes{grey, grey, grey, 255})) << x << "," << y;
        }
}

TEST(PvrtcDecoder, BlocksAreAddressedInMortonOrder)
{
    // 16 x 8 pixels in 4 bits per pixel are 4 x 2 blocks. With one bit of interleave (the smaller count is 2), a
    // block's index is by | bx bit 0 << 1 | bx bit 1 << 2.
    const struct
    {
        uint32_t bx, by, index;
    } blocks[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}, {2, 0, 4}, {2, 1, 5}, {3, 0, 6}, {3, 1, 7}};
    Bytes data(8 * 8, 0);
    for (const auto& b : blocks)
    {
        const uint32_t colour = Opaque(b.bx * 8, b.by * 16, 0);
        PutU32(data, b.index * 8 + 4, colour | (colour << 16));
    }
    Bytes rgba(16 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 16, 8, true, rgba.data()));
    // At pixel (4 bx + 2, 4 by + 2) the interpolation sits exactly on block (bx, by).
    for (const auto& b : blocks)
    {
        const uint8_t red = uint8_t(b.bx * 8 * 8 + b.bx * 8 / 4);
        const uint8_t green = uint8_t(b.by * 16 * 8 + b.by * 16 / 4);
        EXPECT_EQ(Pixel(rgba, 16, b.bx * 4 + 2, b.by * 4 + 2), (Bytes{red, green, 0, 255}))
            << "block " << b.bx << "," << b.by;
    }
}

TEST(PvrtcDecoder, WrappedImagesMoveWithTheirBlocks)
{
    // 4 x 4 blocks of random data. With wrapping, moving every block one place left (or up) moves the decoded
    // image by one block width (or height): the neighbourhoods along a row, reused from one block to the next,
    // must come out the same wherever the row starts.
    // Morton order of a 4 x 4 grid: index of block (bx, by) = kIndex[by][bx].
    static constexpr uint32_t kIndex[4][4] = {{0, 2, 8, 10}, {1, 3, 9, 11}, {4, 6, 12, 14}, {5, 7, 13, 15}};
    Bytes data(16 * 8);
    uint32_t state = 11;
    for (uint8_t& b : data)
    {
        state = state * 214013 + 2531011;
        b = uint8_t(state >> 16);
    }
    const auto moved = [&](uint32_t dx, uint32_t dy) {
        Bytes out(data.size());
        for (uint32_t by = 0; by < 4; ++by)
            for (uint32_t bx = 0; bx < 4; ++bx)
                std::copy_n(data.begin() + long(kIndex[(by + dy) % 4][(bx + dx) % 4] * 8), 8,
                            out.begin() + long(kIndex[by][bx] * 8));
        return out;
    };
    for (bool twoBit : {false, true})
    {
        const uint32_t blockWidth = twoBit ? 8 : 4;
        const uint32_t width = 4 * blockWidth;
        const uint32_t height = 16;
        const auto decode = [&](const Bytes& blocks) {
            Bytes rgba(size_t(width) * height * 4);
            EXPECT_TRUE(DecompressPvrtc(blocks.data(), blocks.size(), twoBit, width, height, true, rgba.data()));
            return rgba;
        };
        const Bytes original = decode(data);
        const Bytes left = decode(moved(1, 0));
        const Bytes up = decode(moved(0, 1));
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                ASSERT_EQ(Pixel(left, width, x, y), Pixel(original, width, (x + blockWidth) % width, y))
                    << (twoBit ? "2" : "4") << " bits, moved left, at " << x << "," << y;
                ASSERT_EQ(Pixel(up, width, x, y), Pixel(original, width, x, (y + 4) % height))
                    << (twoBit ? "2" : "4") << " bits, moved up, at " << x << "," << y;
            }
    }
}

TEST(PvrtcDecoder, WithoutWrappingBlockColumnsOfOneColourGiveIdenticalRows)
{
    // Every block of a column has that column's colour: nothing varies down the image, so with clamped edges all
    // rows match, including the first pixels of each row, whose neighbourhood is the clamped left edge again.
    static constexpr uint32_t kIndex[4][4] = {{0, 2, 8, 10}, {1, 3, 9, 11}, {4, 6, 12, 14}, {5, 7, 13, 15}};
    const uint32_t colours[4] = {Opaque(31, 0, 0), Opaque(0, 31, 0), Opaque(0, 0, 31), Opaque(31, 31, 31)};
    Bytes data(16 * 8, 0);
    for (uint32_t by = 0; by < 4; ++by)
        for (uint32_t bx = 0; bx < 4; ++bx)
            PutU32(data, kIndex[by][bx] * 8 + 4, colours[bx] | (colours[bx] << 16));
    Bytes rgba(16 * 16 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 16, 16, false, rgba.data()));
    for (uint32_t y = 1; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            ASSERT_EQ(Pixel(rgba, 16, x, y), Pixel(rgba, 16, x, 0)) << x << "," << y;
    EXPECT_EQ(Pixel(rgba, 16, 2, 0), (Bytes{255, 0, 0, 255})) << "the centre of the first block";
}

TEST(PvrtcDecoder, RefusesSidesThatAreNoPowerOfTwoAndDataCutShort)
{
    const Bytes data = UniformPvrtc(4, 0, 0);
    Bytes rgba(16 * 16 * 4, 0x5a);
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size(), false, 12, 8, true, rgba.data()));
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size(), false, 16, 16, true, rgba.data()));
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size(), false, 8, 0, true, rgba.data()));
    EXPECT_EQ(rgba, Bytes(16 * 16 * 4, 0x5a));
    EXPECT_EQ(PvrtcDataSize(1, 1, true), 32u) << "at least 2 x 2 blocks";
    EXPECT_EQ(PvrtcDataSize(64, 32, true), 8u * 8 * 8);
    // A tiny image still reads its 2 x 2 block neighbourhood, with or without wrapping.
    Bytes one(4);
    EXPECT_TRUE(DecompressPvrtc(data.data(), data.size(), true, 1, 1, false, one.data()));
}

} // namespace
