#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Image files made in memory for the tests: PNG, TGA and BMP through stb_image_write, DDS headers written here by
// hand from the file format, so no fixture depends on the code under test.
namespace test_images
{
// width x height pixels as 0xAARRGGBB: four quadrants (red, green, blue, half-transparent white) so orientation
// and channel order both show.
inline std::vector<uint32_t> Quadrants(uint32_t width, uint32_t height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            pixels[size_t(y) * width + x] = !bottom ? (right ? 0xff00ff00u : 0xffff0000u)
                                                    : (right ? 0x80ffffffu : 0xff0000ffu);
        }
    return pixels;
}

inline std::vector<uint8_t> ToRgba(const std::vector<uint32_t>& argb)
{
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i)
    {
        rgba[4 * i + 0] = uint8_t(argb[i] >> 16);
        rgba[4 * i + 1] = uint8_t(argb[i] >> 8);
        rgba[4 * i + 2] = uint8_t(argb[i]);
        rgba[4 * i + 3] = uint8_t(argb[i] >> 24);
    }
    return rgba;
}

inline void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

enum class eFileKind
{
    Png,
    Tga,
    Bmp,
};

inline std::vector<uint8_t> Encode(eFileKind kind, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    const std::vector<uint8_t> rgba = ToRgba(argb);
    std::vector<uint8_t> file;
    const int w = int(width), h = int(height);
    switch (kind)
    {
    case eFileKind::Png: stbi_write_png_to_func(AppendBytes, &file, w, h, 4, rgba.data(), w * 4); break;
    case eFileKind::Tga: stbi_write_tga_to_func(AppendBytes, &file, w, h, 4, rgba.data()); break;
    case eFileKind::Bmp: stbi_write_bmp_to_func(AppendBytes, &file, w, h, 4, rgba.data()); break;
    }
    return file;
}

inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

inline uint32_t FourCC(const char* code)
{
    return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) | (uint32_t(uint8_t(code[2])) << 16) |
           (uint32_t(uint8_t(code[3])) << 24);
}

// A DDS header (magic included, 128 bytes) for a four-character-code format.
inline std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height, const char* fourCC)
{
    std::vector<uint8_t> bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, 124);
    PutU32(bytes, 8, 0x1007); // caps, height, width, pixel format
    PutU32(bytes, 12, height);
    PutU32(bytes, 16, width);
    PutU32(bytes, 76, 32);
    PutU32(bytes, 80, 0x4); // four-character code
    PutU32(bytes, 84, FourCC(fourCC));
    return bytes;
}

// A DDS header for an uncompressed layout given by its bit count and masks (alpha 0: no alpha channel).
inline std::vector<uint8_t> DdsMaskHeader(uint32_t width, uint32_t height, uint32_t bits, uint32_t red, uint32_t green,
                                          uint32_t blue, uint32_t alpha)
{
    std::vector<uint8_t> bytes = DdsHeader(width, height, "\0\0\0\0");
    PutU32(bytes, 80, 0x40 | (alpha ? 0x1 : 0));
    PutU32(bytes, 88, bits);
    PutU32(bytes, 92, red);
    PutU32(bytes, 96, green);
    PutU32(bytes, 100, blue);
    PutU32(bytes, 104, alpha);
    return bytes;
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace test_images
