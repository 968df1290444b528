/*
 * Converts single 4 x 4 S3TC blocks to and from B, G, R, A pixels. Decoding builds a colour
 * palette from two 565 endpoints and picks entries with 2-bit indices, then fills alpha: from
 * 4-bit values for DXT3, or from an interpolated 8-entry palette for DXT5. Encoding reorders
 * pixels to R, G, B, A and passes the colour and DXT5 alpha work to stb_dxt, packing DXT3 alpha
 * itself.
 */
#include "engine/graphics/textures/image/DxtCodec.h"

#include "engine/graphics/textures/image/ImageBytes.h"
#include "platform/gpu/GpuTypes.h"

#include <stb_dxt.h>

#include <cstring>

namespace
{
struct cRgb
{
    int r, g, b;
};

cRgb Expand565(uint16_t c)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Replicating the top bits into the low bits makes full scale reach 255: red 31 gives 248 | 7
    // = 255, and green 63 gives 252 | 3 = 255.
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

void DecodeColors(const uint8_t* block, bool threeColorAllowed, uint8_t* bgra)
{
    const uint16_t c0 = ReadU16LE(block), c1 = ReadU16LE(block + 2);
    const cRgb a = Expand565(c0), b = Expand565(c1);
    cRgb palette[4] = {a, b, {}, {}};
    // DXT1 picks its mode by comparing the raw 565 values; for example, c0 0xF800 above c1 0x001F
    // gives four colours.
    const bool fourColors = !threeColorAllowed || c0 > c1;
    if (fourColors)
    {
        palette[2] = {(2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3};
        palette[3] = {(a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3};
    }
    else
    {
        palette[2] = {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
    }
    const uint32_t indices = uint32_t(block[4]) | (uint32_t(block[5]) << 8) | (uint32_t(block[6]) << 16) |
                             (uint32_t(block[7]) << 24);
    for (uint32_t i = 0; i < kDxtBlockPixels; ++i)
    {
        // Pixel i uses bits 2i and 2i+1, so pixel 0 takes the lowest two bits of byte 4.
        const uint32_t index = (indices >> (2 * i)) & 3;
        uint8_t* p = bgra + 4 * i;
        p[0] = uint8_t(palette[index].b);
        p[1] = uint8_t(palette[index].g);
        p[2] = uint8_t(palette[index].r);
        // Only a three-colour DXT1 block has a transparent entry.
        p[3] = (!fourColors && index == 3) ? 0 : 255;
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t* bgra)
{
    for (uint32_t i = 0; i < kDxtBlockPixels; ++i)
    {
        // Each byte holds two pixels, the even one in the low nibble. Multiplying by 17 maps 0..15
        // onto 0..255, so 12 becomes 204.
        const uint8_t nibble = uint8_t((block[i / 2] >> (4 * (i % 2))) & 15);
        bgra[4 * i + 3] = uint8_t(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t* bgra)
{
    const int a0 = block[0], a1 = block[1];
    int palette[8] = {a0, a1};
    if (a0 > a1)
    {
        // Integer division truncates: endpoints 255 and 0 give 218 (6 * 255 / 7) as the first
        // interpolated value.
        for (int i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (int i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t indices = 0;
    // Six bytes give 48 index bits, three per pixel.
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(block[2 + i]) << (8 * i);
    for (uint32_t i = 0; i < kDxtBlockPixels; ++i)
        bgra[4 * i + 3] = uint8_t(palette[(indices >> (3 * i)) & 7]);
}
} // namespace

uint32_t DxtBlockBytes(uint32_t format)
{
    switch (format)
    {
    case D3DFMT_DXT1: return 8;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return 16;
    default: return 0;
    }
}

void DecodeDxtBlock(uint32_t format, const uint8_t* block, uint8_t* bgra)
{
    if (format == D3DFMT_DXT1)
    {
        DecodeColors(block, true, bgra);
        return;
    }
    // DXT3 and DXT5 blocks hold their 8 alpha bytes first and the colour block after them.
    DecodeColors(block + 8, false, bgra);
    if (format == D3DFMT_DXT3)
        DecodeExplicitAlpha(block, bgra);
    else
        DecodeInterpolatedAlpha(block, bgra);
}

void EncodeDxtBlock(uint32_t format, const uint8_t* bgra, uint8_t* block)
{
    // stb_dxt reads R, G, B, A.
    unsigned char rgba[4 * kDxtBlockPixels];
    for (uint32_t i = 0; i < kDxtBlockPixels; ++i)
    {
        rgba[4 * i + 0] = bgra[4 * i + 2];
        rgba[4 * i + 1] = bgra[4 * i + 1];
        rgba[4 * i + 2] = bgra[4 * i + 0];
        rgba[4 * i + 3] = bgra[4 * i + 3];
    }
    switch (format)
    {
    case D3DFMT_DXT1: stb_compress_dxt_block(block, rgba, 0, STB_DXT_NORMAL); break;
    case D3DFMT_DXT5: stb_compress_dxt_block(block, rgba, 1, STB_DXT_NORMAL); break;
    case D3DFMT_DXT3:
        std::memset(block, 0, 8);
        for (uint32_t i = 0; i < kDxtBlockPixels; ++i)
            block[i / 2] = uint8_t(block[i / 2] | ((rgba[4 * i + 3] >> 4) << (4 * (i % 2))));
        stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_NORMAL);
        break;
    default: break;
    }
}
