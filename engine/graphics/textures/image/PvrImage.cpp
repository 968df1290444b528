// PVR texture reader. Limits it enforces:
// - the header is 44 or 52 bytes (its first field) and all of it is present; anything else is not a PVR file;
// - width and height are 1 to 8192 (kMaxImageSide); PVRTC sides are powers of two;
// - the level-0 pixels of surface 0 (width x height x bytes per pixel, or the PVRTC block data of at least 2 x 2
//   blocks) lie inside the input;
// - accepted pixel types: 0x10 RGBA 4444, 0x11 RGBA 5551, 0x12 RGBA 8888, 0x13 RGB 565, 0x15 RGB 888, 0x18 and
//   0x19 PVRTC 2 and 4 bits per pixel; twiddled data only for PVRTC; no cube maps.
// PVRTC is always decoded in software: the device has no PVRTC format.
#include "engine/graphics/textures/image/PvrImage.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/io/StreamBytes.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/textures/image/ImageBytes.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/PvrtcDecoder.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

namespace {

// These are bits of the header's flags word. Its low byte is the pixel type.
constexpr uint32_t kFlagTwiddled = 0x200;
constexpr uint32_t kFlagCubeMap = 0x1000;
constexpr uint32_t kTypePvrtc2 = 0x18;
constexpr uint32_t kTypePvrtc4 = 0x19;

// Each entry gives a pixel type, its bytes per pixel, and an engine format number. That number
// indexes kDeviceFormats in DecodePvr, for example 2 for A8R8G8B8 and 6 for A4R4G4B4.
struct sPixelType
{
    uint32_t type;
    uint32_t bytesPerPixel;
    uint32_t engineFormat;
};

constexpr sPixelType kPixelTypes[] = {
    {0x10, 2, 6}, {0x11, 2, 5}, {0x12, 4, 2}, {0x13, 2, 4}, {0x15, 3, 1},
};

const sPixelType* FindPixelType(uint32_t type)
{
    for (const sPixelType& entry : kPixelTypes)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

bool ReadPvrtc(const uint8_t* data, size_t size, bool twoBit, sPvrImage* image)
{
    // PVRTC data must have power-of-two sides.
    if (!IsPowerOfTwo(image->width) || !IsPowerOfTwo(image->height))
    {
        LOG_WARNING("PVR image refused: PVRTC needs power-of-two sides, not %u x %u", unsigned(image->width),
                    unsigned(image->height));
        return false;
    }
    // PVRTC data must be at least PvrtcDataSize bytes, and that minimum is never less than 2 x 2
    // blocks.
    if (size < PvrtcDataSize(image->width, image->height, twoBit))
    {
        LOG_WARNING("PVR image refused: its PVRTC data is cut short");
        return false;
    }
    image->decoded.assign(size_t(image->width) * image->height * 4, 0);
    // The decoder wraps at the image edges and writes red, green, blue, alpha. Format 2 later has
    // red and blue swapped by CopyPvrPixels.
    DecompressPvrtc(data, size, twoBit, image->width, image->height, true, image->decoded.data());
    image->format = 2;
    return true;
}

uint16_t Rgba4444ToArgb4444(uint16_t v)
{
    // Rotates alpha from the low nibble to the top. For example, 0x1234 (R 1, G 2, B 3, A 4)
    // becomes 0x4123.
    return uint16_t((v >> 4) | ((v & 0xf) << 12));
}

uint16_t Rgba5551ToArgb1555(uint16_t v)
{
    // Moves the alpha bit from bit 0 to bit 15, and moves the colour channels down one bit.
    return uint16_t((v >> 1) | ((v & 1) << 15));
}

void CopyRow16(const uint8_t* src, uint8_t* dst, uint32_t width, uint16_t (*convert)(uint16_t))
{
    for (uint32_t x = 0; x < width; ++x, src += 2, dst += 2)
    {
        // A null converter copies the value unchanged; R5G6B5 needs no reordering.
        const uint16_t v = convert ? convert(ReadU16LE(src)) : ReadU16LE(src);
        dst[0] = uint8_t(v);
        dst[1] = uint8_t(v >> 8);
    }
}

// Red and blue change places; alpha, when there is one, stays last.
void CopyRowSwappingRedBlue(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t bytesPerPixel)
{
    // For 3-byte pixels, only the three colour bytes are written.
    for (uint32_t x = 0; x < width; ++x, src += bytesPerPixel, dst += bytesPerPixel)
    {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        if (bytesPerPixel == 4)
            dst[3] = src[3];
    }
}

} // namespace

bool ReadPvrImage(const uint8_t* data, size_t size, sPvrImage* image)
{
    *image = sPvrImage{};
    // The image is reset first, so a refused file leaves no stale size or pointer behind. Input
    // too short for the header size field is quietly not treated as PVR.
    if (!data || size < 4)
        return false;
    const uint32_t headerSize = ReadU32LE(data);
    if (headerSize != 44 && headerSize != 52)
        return false;
    if (size < headerSize)
    {
        LOG_WARNING("PVR image refused: its %u-byte header is cut short", unsigned(headerSize));
        return false;
    }
    // The header gives height at offset 4, width at offset 8 and flags at offset 16.
    const uint32_t flags = ReadU32LE(data + 16);
    const uint32_t type = flags & 0xff;
    const bool pvrtc = type == kTypePvrtc2 || type == kTypePvrtc4;
    const sPixelType* plain = FindPixelType(type);
    if (!pvrtc && !plain)
    {
        LOG_WARNING("PVR image refused: pixel type 0x%x is not supported", unsigned(type));
        return false;
    }
    if ((flags & kFlagTwiddled) && !pvrtc)
    {
        LOG_WARNING("PVR image refused: twiddled pixels of type 0x%x are not supported", unsigned(type));
        return false;
    }
    if (flags & kFlagCubeMap)
    {
        LOG_WARNING("PVR image refused: cube maps are not supported");
        return false;
    }
    image->height = ReadU32LE(data + 4);
    image->width = ReadU32LE(data + 8);
    if (image->width == 0 || image->height == 0 || image->width > kMaxImageSide || image->height > kMaxImageSide)
    {
        LOG_WARNING("PVR image refused: size %u x %u is out of range", unsigned(image->width),
                    unsigned(image->height));
        return false;
    }
    const uint8_t* pixels = data + headerSize;
    const size_t available = size - headerSize;
    if (pvrtc)
        return ReadPvrtc(pixels, available, type == kTypePvrtc2, image);
    // Divides instead of multiplying, so width x height x bytes per pixel cannot overflow. For
    // example, 40000 bytes at 4 bytes per pixel and width 100 allows a height of up to 100.
    if (available / plain->bytesPerPixel / image->width < image->height)
    {
        LOG_WARNING("PVR image refused: its pixels are cut short");
        return false;
    }
    // The pixels stay inside the caller's buffer, so data must outlive the image.
    image->source = pixels;
    image->format = plain->engineFormat;
    return true;
}

bool ProbePvr(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    // Reads only the header size field and the two sides. It applies no range checks, because
    // DecodePvr reaches ReadPvrImage, which refuses out-of-range sides.
    if (!data || size < 44)
        return false;
    const uint32_t headerSize = ReadU32LE(data);
    if (headerSize != 44 && headerSize != 52)
        return false;
    *height = ReadU32LE(data + 4);
    *width = ReadU32LE(data + 8);
    return true;
}

bool DecodePvr(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error)
{
    static constexpr uint32_t kDeviceFormats[] = {0, D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, 0, D3DFMT_R5G6B5,
                                                  D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
    sPvrImage pvr;
    // The table is indexed only after a successful read, and a successful read yields only formats
    // 1, 2, 4, 5 or 6.
    if (!ReadPvrImage(data, size, &pvr) || !image.Allocate(pvr.width, pvr.height, kDeviceFormats[pvr.format]))
    {
        *error = "PVR image refused";
        return false;
    }
    CopyPvrPixels(pvr, image.bytes.data(), image.pitch);
    // The image keeps the file's own format instead of A8R8G8B8.
    image.ownFormat = true;
    return true;
}

void CopyPvrPixels(const sPvrImage& image, uint8_t* texels, uint32_t pitch)
{
    const uint8_t* src = image.Pixels();
    // Engine format 2 has 4 bytes per pixel and format 1 has 3; every other accepted format is
    // 16-bit.
    const uint32_t bytesPerPixel = image.format == 2 ? 4 : image.format == 1 ? 3 : 2;
    // Source rows are packed at width x bytes per pixel, while destination rows advance by the
    // caller's pitch.
    for (uint32_t y = 0; y < image.height; ++y, src += size_t(image.width) * bytesPerPixel, texels += pitch)
    {
        switch (image.format)
        {
        case 1:
        case 2:
            CopyRowSwappingRedBlue(src, texels, image.width, bytesPerPixel);
            break;
        case 5:
            CopyRow16(src, texels, image.width, Rgba5551ToArgb1555);
            break;
        case 6:
            CopyRow16(src, texels, image.width, Rgba4444ToArgb4444);
            break;
        // Format 4 (RGB 565) already has the device's bit layout.
        default:
            CopyRow16(src, texels, image.width, nullptr);
            break;
        }
    }
}
