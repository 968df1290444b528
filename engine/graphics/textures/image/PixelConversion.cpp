/*
 * Converts images between the device texture formats by going through four-byte blue, green, red,
 * alpha pixels. WritePixels is the core: same-format data is copied row by row, A8R8G8B8 data is
 * encoded straight into the target format, and any other source is first decoded into a temporary
 * BGRA image. ConvertImage allocates the target and then fills it through WritePixels. Both
 * per-pixel helpers work on one pixel at a time, and both block paths work on one 4 x 4 block at a
 * time through DxtCodec.
 */
#include "engine/graphics/textures/image/PixelConversion.h"

#include "engine/graphics/textures/image/DxtCodec.h"
#include "engine/graphics/textures/image/ImageBytes.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuResources.h"

#include <algorithm>
#include <cstring>

namespace
{
uint8_t Widen(uint32_t value, int bits)
{
    // Shifts the value into the top bits and repeats those bits below, so the full range maps to
    // 0..255. For example, 5-bit 31 gives 248 | 7 = 255, and 5-bit 16 gives 128 | 4 = 132.
    const uint32_t top = value << (8 - bits);
    return uint8_t(top | (top >> bits));
}

uint32_t Narrow(uint8_t value, int bits)
{
    const uint32_t max = (1u << bits) - 1;
    // Scales by max/255 and rounds to nearest. For example, 128 to 5 bits gives (128 * 31 + 127) /
    // 255 = 16, and 255 gives 31.
    return (uint32_t(value) * max + 127) / 255;
}

void WriteU16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// One pixel of a non-block format to B, G, R, A.
void PixelToBgra(uint32_t format, const uint8_t* p, uint8_t* out)
{
    switch (format)
    {
    // A8R8G8B8 already lies in memory as blue, green, red, alpha, so the bytes are copied
    // unchanged. X8R8G8B8 and R8G8B8 share the first three bytes and get opaque alpha.
    case D3DFMT_A8R8G8B8: std::memcpy(out, p, 4); return;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: std::memcpy(out, p, 3); out[3] = 255; return;
    case D3DFMT_R5G6B5:
    {
        const uint16_t v = ReadU16LE(p);
        // In R5G6B5, blue is the low 5 bits, green the middle 6 and red the top 5.
        out[0] = Widen(v & 31, 5), out[1] = Widen((v >> 5) & 63, 6), out[2] = Widen(v >> 11, 5), out[3] = 255;
        return;
    }
    case D3DFMT_A1R5G5B5:
    {
        const uint16_t v = ReadU16LE(p);
        out[0] = Widen(v & 31, 5), out[1] = Widen((v >> 5) & 31, 5), out[2] = Widen((v >> 10) & 31, 5);
        out[3] = (v & 0x8000) ? 255 : 0;
        return;
    }
    case D3DFMT_A4R4G4B4:
    {
        const uint16_t v = ReadU16LE(p);
        out[0] = Widen(v & 15, 4), out[1] = Widen((v >> 4) & 15, 4), out[2] = Widen((v >> 8) & 15, 4);
        out[3] = Widen(v >> 12, 4);
        return;
    }
    // Formats with no case here come out as transparent black.
    default: std::memset(out, 0, 4); return;
    }
}

void BgraToPixel(uint32_t format, const uint8_t* in, uint8_t* p)
{
    switch (format)
    {
    case D3DFMT_A8R8G8B8: std::memcpy(p, in, 4); return;
    case D3DFMT_X8R8G8B8: std::memcpy(p, in, 3); p[3] = 255; return;
    case D3DFMT_R8G8B8: std::memcpy(p, in, 3); return;
    case D3DFMT_R5G6B5: WriteU16(p, (Narrow(in[2], 5) << 11) | (Narrow(in[1], 6) << 5) | Narrow(in[0], 5)); return;
    case D3DFMT_A1R5G5B5:
        // The single alpha bit is set when alpha is at least 128, so alpha is rounded to the
        // nearer extreme.
        WriteU16(p, (in[3] >= 128 ? 0x8000u : 0u) | (Narrow(in[2], 5) << 10) | (Narrow(in[1], 5) << 5) |
                        Narrow(in[0], 5));
        return;
    case D3DFMT_A4R4G4B4:
        WriteU16(p, (Narrow(in[3], 4) << 12) | (Narrow(in[2], 4) << 8) | (Narrow(in[1], 4) << 4) | Narrow(in[0], 4));
        return;
    // Formats with no case leave the destination bytes untouched.
    default: return;
    }
}

uint32_t BytesPerPixel(uint32_t format)
{
    // This is the pitch of a one-pixel row. WritePixels treats 0 as a format that no texture can
    // hold.
    return cGpuTexture::PitchOf(format, 1);
}

// source as B, G, R, A rows of width x 4 bytes.
void DecodeToBgra(const cDecodedImage& source, cDecodedImage& bgra)
{
    bgra.Allocate(source.width, source.height, D3DFMT_A8R8G8B8);
    const uint32_t blockBytes = DxtBlockBytes(source.format);
    if (blockBytes == 0)
    {
        const uint32_t bpp = BytesPerPixel(source.format);
        for (uint32_t y = 0; y < source.height; ++y)
            for (uint32_t x = 0; x < source.width; ++x)
                PixelToBgra(source.format, source.Row(y) + size_t(x) * bpp, bgra.Row(y) + size_t(x) * 4);
        return;
    }
    // Holds one decoded block: 16 pixels of four bytes each.
    uint8_t block[4 * kDxtBlockPixels];
    // For block formats, each source row is a row of blocks that covers four pixel rows.
    for (uint32_t by = 0; by < source.RowCount(); ++by)
        for (uint32_t bx = 0; bx * 4 < source.width; ++bx)
        {
            DecodeDxtBlock(source.format, source.Row(by) + size_t(bx) * blockBytes, block);
            for (uint32_t py = 0; py < 4 && by * 4 + py < source.height; ++py)
            {
                // Clips the last block column at the image edge. For example, with width 6 and bx
                // 1, only min(4, 6 - 4) = 2 pixels are copied.
                const uint32_t count = std::min(4u, source.width - bx * 4);
                std::memcpy(bgra.Row(by * 4 + py) + size_t(bx) * 16, block + py * 16, size_t(count) * 4);
            }
        }
}

void EncodeBgraRows(const cDecodedImage& bgra, uint32_t format, uint8_t* destination, uint32_t pitch, uint32_t rows)
{
    const uint32_t blockBytes = DxtBlockBytes(format);
    if (blockBytes == 0)
    {
        const uint32_t bpp = BytesPerPixel(format);
        // Clips to whatever the destination pitch can hold, so a narrow destination is never
        // overrun.
        const uint32_t columns = std::min(bgra.width, pitch / bpp);
        for (uint32_t y = 0; y < std::min(bgra.height, rows); ++y)
            for (uint32_t x = 0; x < columns; ++x)
                BgraToPixel(format, bgra.Row(y) + size_t(x) * 4, destination + size_t(y) * pitch + size_t(x) * bpp);
        return;
    }
    // A partial edge block still counts as a whole block, so width 6 needs (6 + 3) / 4 = 2 block
    // columns.
    const uint32_t blockColumns = std::min((bgra.width + 3) / 4, pitch / blockBytes);
    const uint32_t blockRows = std::min((bgra.height + 3) / 4, rows);
    uint8_t block[4 * kDxtBlockPixels];
    for (uint32_t by = 0; by < blockRows; ++by)
        for (uint32_t bx = 0; bx < blockColumns; ++bx)
        {
            // Pixels past the image's edge repeat the last row and column.
            for (uint32_t py = 0; py < 4; ++py)
                for (uint32_t px = 0; px < 4; ++px)
                {
                    const uint32_t x = std::min(bx * 4 + px, bgra.width - 1);
                    const uint32_t y = std::min(by * 4 + py, bgra.height - 1);
                    std::memcpy(block + (py * 4 + px) * 4, bgra.Row(y) + size_t(x) * 4, 4);
                }
            EncodeDxtBlock(format, block, destination + size_t(by) * pitch + size_t(bx) * blockBytes);
        }
}

bool CopyRows(const cDecodedImage& source, uint8_t* destination, uint32_t pitch, uint32_t rows)
{
    // Copies the overlap of both row counts and both pitches, so neither buffer is overrun.
    // Padding past the shorter pitch is left untouched.
    const uint32_t count = std::min(source.RowCount(), rows);
    const uint32_t bytes = std::min(source.pitch, pitch);
    for (uint32_t y = 0; y < count; ++y)
        std::memcpy(destination + size_t(y) * pitch, source.Row(y), bytes);
    return true;
}
} // namespace

bool WritePixels(const cDecodedImage& source, uint32_t format, uint8_t* destination, uint32_t pitch, uint32_t rows)
{
    // Fails when either format has no per-pixel size or when there are no source pixels.
    if (BytesPerPixel(format) == 0 || BytesPerPixel(source.format) == 0 || source.bytes.empty())
        return false;
    if (source.format == format)
        return CopyRows(source, destination, pitch, rows);
    // A source that is already BGRA skips the intermediate decode.
    if (source.format == D3DFMT_A8R8G8B8)
    {
        EncodeBgraRows(source, format, destination, pitch, rows);
        return true;
    }
    cDecodedImage bgra;
    DecodeToBgra(source, bgra);
    EncodeBgraRows(bgra, format, destination, pitch, rows);
    return true;
}

bool ConvertImage(const cDecodedImage& source, uint32_t format, cDecodedImage& target)
{
    if (!target.Allocate(source.width, source.height, format))
        return false;
    if (WritePixels(source, format, target.bytes.data(), target.pitch, target.RowCount()))
        return true;
    // A failed conversion leaves the target empty rather than holding unfilled pixels.
    target = cDecodedImage{};
    return false;
}
