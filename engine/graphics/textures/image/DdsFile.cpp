/*
 * Reads and writes the single-level DDS layout. The header is parsed at fixed little-endian
 * offsets, and the pixel format maps to a device format either through its four-character code or
 * by matching its bit masks against one table. The top level's bytes are copied as they are.
 * WriteDds uses the same table, so it produces only formats that DecodeDds reads back.
 */
#include "engine/graphics/textures/image/DdsFile.h"

#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

#include <cstring>

namespace
{
// Pixel-format flag bits, tested in the flags word at byte 4 of the pixel-format block.
constexpr uint32_t kPixelFormatRgb = 0x40;
constexpr uint32_t kPixelFormatAlpha = 0x1;
constexpr uint32_t kPixelFormatFourCC = 0x4;

// Header flag bits written at byte 8 to say which header fields hold values; pitch and linear size
// are alternatives.
constexpr uint32_t kHeaderCaps = 0x1, kHeaderHeight = 0x2, kHeaderWidth = 0x4, kHeaderPitch = 0x8;
constexpr uint32_t kHeaderPixelFormat = 0x1000, kHeaderLinearSize = 0x80000;
constexpr uint32_t kCapsTexture = 0x1000;

void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct cMaskFormat
{
    uint32_t bits, red, green, blue, alpha, format;
};

// The uncompressed layouts a texture can hold, by their bit masks (alpha 0: no alpha channel).
constexpr cMaskFormat kMaskFormats[] = {
    {32, 0xff0000, 0xff00, 0xff, 0xff000000u, D3DFMT_A8R8G8B8},
    {32, 0xff0000, 0xff00, 0xff, 0, D3DFMT_X8R8G8B8},
    {24, 0xff0000, 0xff00, 0xff, 0, D3DFMT_R8G8B8},
    {16, 0xf800, 0x7e0, 0x1f, 0, D3DFMT_R5G6B5},
    {16, 0x7c00, 0x3e0, 0x1f, 0x8000, D3DFMT_A1R5G5B5},
    {16, 0xf00, 0xf0, 0xf, 0xf000, D3DFMT_A4R4G4B4},
};

// Offsets are within the 32-byte pixel-format block: flags at 4, bit count at 12, and the red,
// green, blue and alpha masks at 16 to 28. The alpha mask counts only when the alpha flag is set,
// so a stray mask without the flag matches an entry with alpha 0.
uint32_t FormatFromMasks(const uint8_t* pixelFormat)
{
    const uint32_t flags = ReadU32(pixelFormat + 4);
    const uint32_t bits = ReadU32(pixelFormat + 12);
    const uint32_t alpha = (flags & kPixelFormatAlpha) ? ReadU32(pixelFormat + 28) : 0;
    for (const cMaskFormat& m : kMaskFormats)
        if (m.bits == bits && m.red == ReadU32(pixelFormat + 16) && m.green == ReadU32(pixelFormat + 20) &&
            m.blue == ReadU32(pixelFormat + 24) && m.alpha == alpha)
            return m.format;
    return D3DFMT_UNKNOWN;
}

uint32_t FormatOf(const uint8_t* pixelFormat, uint32_t fourCC)
{
    const uint32_t flags = ReadU32(pixelFormat + 4);
    if (flags & kPixelFormatFourCC)
    {
        // The code is compared with the DXT constants directly and returned as the format, so
        // WriteDds writes the format back as the code.
        const bool dxt = fourCC == D3DFMT_DXT1 || fourCC == D3DFMT_DXT3 || fourCC == D3DFMT_DXT5;
        return dxt ? fourCC : D3DFMT_UNKNOWN;
    }
    return (flags & kPixelFormatRgb) ? FormatFromMasks(pixelFormat) : D3DFMT_UNKNOWN;
}
} // namespace

bool ReadDdsHeader(const uint8_t* data, size_t size, cDdsHeader& header)
{
    header = cDdsHeader{};
    if (!data || size < kDdsHeaderBytes)
        return false;
    // A wrong magic still returns true with the other fields filled, so callers test magic
    // themselves, as IsDdsFile and DecodeDds do.
    header.magic = std::memcmp(data, "DDS ", 4) == 0 && ReadU32(data + 4) == 124;
    header.height = ReadU32(data + 12);
    header.width = ReadU32(data + 16);
    header.fourCC = ReadU32(data + 84);
    header.format = FormatOf(data + 76, header.fourCC);
    return true;
}

bool IsDdsFile(const uint8_t* data, size_t size)
{
    cDdsHeader header;
    return ReadDdsHeader(data, size, header) && header.magic;
}

bool DecodeDds(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error)
{
    image = cDecodedImage{};
    cDdsHeader header;
    if (!ReadDdsHeader(data, size, header) || !header.magic)
    {
        *error = "not a DDS file";
        return false;
    }
    if (header.format == D3DFMT_UNKNOWN)
    {
        *error = "DDS pixel format not supported";
        return false;
    }
    if (!image.Allocate(header.width, header.height, header.format))
    {
        *error = "DDS size " + std::to_string(header.width) + " x " + std::to_string(header.height) + " out of range";
        return false;
    }
    // Only the top level must be present and extra bytes are ignored. Since size is at least 128
    // here, the subtraction cannot wrap.
    if (size - kDdsHeaderBytes < image.bytes.size())
    {
        // Resetting the image means a failed call leaves no half-allocated image behind.
        image = cDecodedImage{};
        *error = "DDS pixel data cut short";
        return false;
    }
    std::memcpy(image.bytes.data(), data + kDdsHeaderBytes, image.bytes.size());
    image.ownFormat = true;
    return true;
}

bool WriteDds(const cDecodedImage& image, std::vector<uint8_t>& file)
{
    file.clear();
    const bool blocks = image.format == D3DFMT_DXT1 || image.format == D3DFMT_DXT3 || image.format == D3DFMT_DXT5;
    const cMaskFormat* masks = nullptr;
    // The table lookup both checks that the format is writable and supplies its masks.
    for (const cMaskFormat& m : kMaskFormats)
        if (m.format == image.format)
            masks = &m;
    if ((!blocks && !masks) || image.bytes.empty())
        return false;
    file.assign(kDdsHeaderBytes, 0);
    uint8_t* h = file.data();
    std::memcpy(h, "DDS ", 4);
    WriteU32(h + 4, 124);
    WriteU32(h + 8, kHeaderCaps | kHeaderHeight | kHeaderWidth | kHeaderPixelFormat |
                        (blocks ? kHeaderLinearSize : kHeaderPitch));
    WriteU32(h + 12, image.height);
    WriteU32(h + 16, image.width);
    // Block formats store the level's total byte size here, while uncompressed ones store the row
    // pitch.
    WriteU32(h + 20, blocks ? uint32_t(image.bytes.size()) : image.pitch);
    WriteU32(h + 28, 1); // one mip level
    uint8_t* pixelFormat = h + 76;
    WriteU32(pixelFormat, 32);
    if (blocks)
    {
        WriteU32(pixelFormat + 4, kPixelFormatFourCC);
        WriteU32(pixelFormat + 8, image.format);
    }
    else
    {
        WriteU32(pixelFormat + 4, kPixelFormatRgb | (masks->alpha ? kPixelFormatAlpha : 0));
        WriteU32(pixelFormat + 12, masks->bits);
        WriteU32(pixelFormat + 16, masks->red);
        WriteU32(pixelFormat + 20, masks->green);
        WriteU32(pixelFormat + 24, masks->blue);
        WriteU32(pixelFormat + 28, masks->alpha);
    }
    WriteU32(h + 108, kCapsTexture);
    file.insert(file.end(), image.bytes.begin(), image.bytes.end());
    return true;
}
