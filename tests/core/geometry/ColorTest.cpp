#include "engine/core/geometry/Color.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Color, PackTruncatesEachChannel)
{
    EXPECT_EQ(PackColor(1.0f, 1.0f, 0.0f, 0.0f), 0xFFFF0000u);
    EXPECT_EQ(PackColor(0.5f, 0.0f, 0.0f, 0.0f), 0x7F000000u); // 127.5 truncates to 127
    EXPECT_EQ(PackColor(0.0f, 0.25f, 0.5f, 1.0f), 0x003F7FFFu);
}

TEST(Color, PackClampsChannelsOutsideTheirByte)
{
    // Unclamped, 2 x 255 in the alpha byte would overflow and -1 x 255 in red would smear over every byte.
    EXPECT_EQ(PackColor(2.0f, -1.0f, 0.5f, 0.0f), 0xFF007F00u);
    EXPECT_EQ(PackColor(1.0f, 1.5f, 1.0f, 1.0001f), 0xFFFFFFFFu);
    EXPECT_EQ(PackColor(std::numeric_limits<float>::quiet_NaN(), 1.0f, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()),
              0x00FFFF00u);
}

TEST(Color, Unpack)
{
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    UnpackARGB(0x11223344u, a, r, g, b);
    EXPECT_EQ(a, 0x11 / 255.0f);
    EXPECT_EQ(r, 0x22 / 255.0f);
    EXPECT_EQ(g, 0x33 / 255.0f);
    EXPECT_EQ(b, 0x44 / 255.0f);
}

TEST(Color, FromARGB)
{
    const cColor c = ColorFromARGB(0x80FF0000u);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 128.0f / 255.0f);
}

TEST(Color, PackOfUnpackedIsTheSameValue)
{
    for (uint32_t packed : {0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x12345678u, 0xFE01807Fu})
    {
        const cColor c = ColorFromARGB(packed);
        // x / 255 * 255 may land a hair below x; half a step up keeps the truncation on the same byte.
        const float half = 0.5f / 255.0f;
        EXPECT_EQ(PackColor(c.a + half, c.r + half, c.g + half, c.b + half), packed) << std::hex << packed;
    }
}

} // namespace
