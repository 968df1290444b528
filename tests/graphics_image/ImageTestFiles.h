#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writers of the image files the readers take, independent of the readers: JPEG through libjpeg-turbo's encoder,
// PVR and GIM byte by byte, the two engine containers. Tests, the benchmark and the fuzz seeds use them.

using Bytes = std::vector<uint8_t>;

enum class eJpegKind
{
    Rgb,        // 3 components from red, green, blue pixels
    Grey,       // 1 component
    Cmyk,       // 4 components stored as CMYK (with Adobe's marker: values inverted, 255 is no ink)
    Ycck,       // 4 components stored as YCCK, from the same CMYK pixels
};

// `pixels` holds width x height pixels of 3 (Rgb), 1 (Grey) or 4 (Cmyk, Ycck) bytes.
Bytes EncodeJpeg(uint32_t width, uint32_t height, eJpegKind kind, const Bytes& pixels, bool progressive = false,
                 int quality = 100);
// A width x height JPEG of one colour (red, green, blue; or grey in r for Grey).
Bytes SolidJpeg(uint32_t width, uint32_t height, eJpegKind kind, uint8_t r, uint8_t g = 0, uint8_t b = 0,
                bool progressive = false);

void PutU16(Bytes& bytes, size_t at, uint32_t value);
void PutU32(Bytes& bytes, size_t at, uint32_t value);
void AppendU32(Bytes& bytes, uint32_t value);

// "jimg": u32 length, colour JPEG, u32 length, alpha JPEG. "aimg": the same shape around any two image files.
Bytes MakeContainer(const Bytes& colour, const Bytes& alpha);

// A PVR file: the header (44 or 52 bytes) with height, width, flags (pixel type in the low byte) and alpha mask,
// then the pixel data.
Bytes MakePvr(uint32_t headerSize, uint32_t width, uint32_t height, uint32_t flags, const Bytes& pixels,
              uint32_t alphaMask = 0);

// One GIM image or palette block.
struct sGimBlockSpec
{
    uint16_t format = 0;
    uint16_t order = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint16_t rowAlign = 1;
    uint16_t heightAlign = 1;
    Bytes pixels;
};
// Byte offsets inside a MakeGim file, for tests that damage it.
constexpr size_t kGimRootChunk = 16;
constexpr size_t kGimPictureChunk = 32;
constexpr size_t kGimImageChunk = 48;
constexpr size_t kGimImageBlock = 64;
constexpr size_t kGimBlockPixels = 64; // from the block start: a 48-byte header, the table, padding

// A GIM file: header, root chunk, one picture chunk holding an image chunk and, when given, a palette chunk.
Bytes MakeGim(const sGimBlockSpec& image, const sGimBlockSpec* palette = nullptr);
