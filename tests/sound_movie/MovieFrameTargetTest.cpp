/*
 * Tests for cMovieFrameTarget, which converts Y, U and V planes into an A8R8G8B8 texture. Each
 * test gives the target a texture, may set a mode, calls Write with a picture, then calls the
 * target's Unlock before reading texels back through TexelAt. The expected values check the luma
 * and chroma conversion, which bytes each mode writes, and which chroma sample each pixel uses.
 * Other tests check clipping to the area the picture and texture share, and refusal of planes that
 * do not fit.
 */
#include "engine/sound/movie/MovieColourTables.h"
#include "tests/sound_movie/MovieFixtures.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Planes of one flat colour: luma width x height, chroma of the given size.
struct sFlatPicture
{
    // The planes are declared before picture and own its bytes, so picture is only valid while
    // this object lives.
    std::vector<uint8_t> y, u, v;
    sMoviePicture picture;

    // The chroma size is separate from the luma size so a test can pass planes that do not fit. v
    // is sized from u, which works because u is declared and built first.
    sFlatPicture(int width, int height, int chromaWidth, int chromaHeight, uint8_t luma, uint8_t cb, uint8_t cr)
        : y(static_cast<size_t>(width) * height, luma), u(static_cast<size_t>(chromaWidth) * chromaHeight, cb),
          v(u.size(), cr)
    {
        // Each stride equals its width, so every row is packed with no padding.
        picture.y = {width, height, width, y.data()};
        picture.u = {chromaWidth, chromaHeight, chromaWidth, u.data()};
        picture.v = {chromaWidth, chromaHeight, chromaWidth, v.data()};
    }
};

// Seeds texel (0,0) with `before`, in blue, green, red, alpha order, so a pair mode shows which
// bytes it keeps. The 16 x 16 luma with 8 x 8 chroma is a 4:2:0 picture.
tBgra WriteOne(uint8_t luma, uint8_t cb, uint8_t cr, cMovieFrameTarget::eMode mode, tBgra before = {1, 2, 3, 4})
{
    auto texture = FrameTexture(16, 16);
    uint32_t pitch = 0, height = 0;
    auto* bits = static_cast<uint8_t*>(texture->Lock(&pitch, &height));
    for (int i = 0; i < 4; ++i)
        bits[i] = static_cast<uint8_t>(before[static_cast<size_t>(i)]);
    texture->Unlock();
    cMovieFrameTarget target;
    target.SetTexture(texture.get());
    target.SetMode(mode);
    sFlatPicture flat(16, 16, 8, 8, luma, cb, cr);
    EXPECT_TRUE(target.Write(flat.picture));
    target.Unlock();
    return TexelAt(*texture, 0, 0);
}

TEST(MovieFrameTarget, NeutralChromaMapsStudioLumaToGreys)
{
    struct
    {
        uint8_t luma;
        int grey;
    } const cases[] = {
        {0, 0}, {16, 0}, {17, 1},
        {126, 128},   // 298 x 110 / 256 = 128.05
        {235, 254},   // the top of the studio range is one short of white in 8-bit fixed point
        {236, 255}, {255, 255},
    };
    for (const auto& c : cases)
    {
        // Colour mode writes alpha 255 over the seeded 4.
        const tBgra texel = WriteOne(c.luma, 128, 128, cMovieFrameTarget::MODE_COLOUR);
        EXPECT_EQ(texel, (tBgra{c.grey, c.grey, c.grey, 255})) << "luma " << int(c.luma);
    }
}

TEST(MovieFrameTarget, ChromaGivesSaturatedColoursClamped)
{
    // BT.601 studio-range red, green and blue; the fixed-point sums run past 0..255 and are clamped.
    struct
    {
        uint8_t y, u, v;
        tBgra expected;
    } const cases[] = {
        {81, 90, 240, {0, 0, 253, 255}},
        {145, 54, 34, {0, 255, 0, 255}},
        {41, 240, 110, {254, 1, 0, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteOne(c.y, c.u, c.v, cMovieFrameTarget::MODE_COLOUR), c.expected) << int(c.y);
}

TEST(MovieFrameTarget, PairModesWriteOnlyTheirBytes)
{
    // The colour of a pair keeps the alpha byte; the alpha of a pair keeps blue, green and red.
    EXPECT_EQ(WriteOne(235, 128, 128, cMovieFrameTarget::MODE_COLOUR_OF_PAIR), (tBgra{254, 254, 254, 4}));
    struct
    {
        uint8_t luma;
        int alpha;
    } const alphas[] = {{0, 0}, {16, 0}, {126, 128}, {235, 255}, {255, 255}};
    for (const auto& a : alphas)
    {
        // With the strongly coloured chroma 90, 240, the alpha still follows luma alone and blue,
        // green and red keep 1, 2, 3.
        EXPECT_EQ(WriteOne(a.luma, 90, 240, cMovieFrameTarget::MODE_ALPHA_OF_PAIR), (tBgra{1, 2, 3, a.alpha}))
            << "luma " << int(a.luma);
    }
}

TEST(MovieFrameTarget, EachPixelTakesTheChromaSampleThatCoversIt)
{
    // 4:2:0 picture whose chroma differs per 2 x 2 block: the red of each texel tells which V sample it used.
    std::vector<uint8_t> y(16 * 16, 126), u(8 * 8, 128), v(8 * 8);
    // V runs from 128 to 191, one value per sample, so the red of each texel identifies the sample
    // it used.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<uint8_t>(128 + i);
    sMoviePicture picture{{16, 16, 16, y.data()}, {8, 8, 8, u.data()}, {8, 8, 8, v.data()}};
    auto texture = FrameTexture(16, 16);
    cMovieFrameTarget target;
    target.SetTexture(texture.get());
    ASSERT_TRUE(target.Write(picture));
    target.Unlock();
    const sMovieColourTables& tables = GetMovieColourTables();
    for (uint32_t row : {0u, 1u, 2u, 7u, 15u})
    {
        for (uint32_t column : {0u, 1u, 2u, 9u, 15u})
        {
            // Pixel (column, row) maps to chroma sample (column / 2, row / 2). For example, row 7,
            // column 9 gives 3 * 8 + 4 = 28, so V is 156.
            const uint8_t cr = v[(row / 2) * 8 + column / 2];
            // The expected red comes from the same shared tables, so this check covers the choice
            // of sample, not the table values.
            EXPECT_EQ(TexelAt(*texture, column, row)[2], tables.Clamp(tables.luma[126] + tables.redFromV[cr]))
                << row << "," << column;
        }
    }
}

TEST(MovieFrameTarget, PicturesOfAnotherSizeAreClippedToTheCommonArea)
{
    // A larger picture writes only inside the texture; a smaller one leaves the rest of the texture alone.
    auto texture = FrameTexture(32, 16);
    cMovieFrameTarget target;
    target.SetTexture(texture.get());
    target.SetMode(cMovieFrameTarget::MODE_ALPHA_OF_PAIR);
    sFlatPicture large(64, 64, 32, 32, 235, 128, 128);
    ASSERT_TRUE(target.Write(large.picture));
    target.Unlock();
    // The 64 x 64 picture reaches the texture's last texel, and luma 235 gives alpha 255.
    EXPECT_EQ(TexelAt(*texture, 31, 15)[3], 255);

    // Luma 16 gives alpha 0 inside 16 x 16. Texels from column 16 onward keep the 255 from the
    // larger picture.
    sFlatPicture small(16, 16, 8, 8, 16, 128, 128);
    ASSERT_TRUE(target.Write(small.picture));
    target.Unlock();
    EXPECT_EQ(TexelAt(*texture, 15, 15)[3], 0);
    EXPECT_EQ(TexelAt(*texture, 16, 0)[3], 255);
    EXPECT_EQ(TexelAt(*texture, 31, 15)[3], 255);
}

TEST(MovieFrameTarget, PlanesThatDoNotFitAreRefusedWithALogLine)
{
    auto texture = FrameTexture(16, 16);
    cMovieFrameTarget target;
    target.SetTexture(texture.get());
    sFlatPicture widerChroma(16, 16, 32, 8, 235, 128, 128);
    // Three refusals: a chroma plane wider than the luma, an empty chroma plane, and luma without
    // data.
    sFlatPicture emptyChroma(16, 16, 0, 0, 235, 128, 128);
    sFlatPicture noLumaData(16, 16, 8, 8, 235, 128, 128);
    noLumaData.picture.y.data = nullptr;
    for (const sFlatPicture* bad : {&widerChroma, &emptyChroma, &noLumaData})
    {
        CaptureStderr();
        EXPECT_FALSE(target.Write(bad->picture));
        EXPECT_NE(GetCapturedStderr().find("Movie picture refused"), std::string::npos);
    }
    target.Unlock();
    // Every write was refused, so the texel keeps the blank texture's zeros.
    EXPECT_EQ(TexelAt(*texture, 0, 0), (tBgra{0, 0, 0, 0}));
}

TEST(MovieFrameTarget, WithoutATextureNothingIsWritten)
{
    cMovieFrameTarget target;
    sFlatPicture flat(16, 16, 8, 8, 235, 128, 128);
    EXPECT_FALSE(target.Write(flat.picture));
    // Without a texture, Write fails and never locks, so no Unlock is needed.
    EXPECT_FALSE(target.IsLocked());
}

} // namespace
