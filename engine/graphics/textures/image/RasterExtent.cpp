#include "engine/graphics/textures/image/RasterExtent.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/graphics/textures/image/ImageBytes.h"

#include <cstring>

namespace
{
constexpr size_t kTgaHeaderBytes = 18;
constexpr size_t kBmpHeaderBytes = 26; // file header and the fields of the smallest (OS/2) info header

bool StartsWith(const uint8_t* data, size_t size, const char* magic)
{
    const size_t length = std::strlen(magic);
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// The kinds stb_image tries before TGA, which has no magic of its own.
bool HasOtherMagic(const uint8_t* data, size_t size)
{
    for (const char* magic : {"\x89PNG", "GIF8", "BM", "8BPS", "#?", "\x53\x80\xF6\x34"})
        if (StartsWith(data, size, magic))
            return true;
    return size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '7';
}

bool Refuse(std::string* error, uint64_t needed, size_t size)
{
    *error = "image cut off: its pixels need " + std::to_string(needed) + " bytes, the file has " +
             std::to_string(size);
    return false;
}

// Walks the run-length packets until they cover every pixel; the end of the last packet is where the file must
// reach at least.
uint64_t RunLengthEnd(const uint8_t* data, size_t size, uint64_t at, uint64_t pixels, uint64_t pixelBytes)
{
    while (pixels > 0)
    {
        if (at >= size)
            return at + 1 + pixelBytes * pixels;
        const uint64_t count = (data[at] & 0x7Fu) + 1u;
        const uint64_t covered = count < pixels ? count : pixels;
        at += 1 + ((data[at] & 0x80u) ? pixelBytes : pixelBytes * count);
        pixels -= covered;
    }
    return at;
}

bool CheckTga(const uint8_t* data, size_t size, std::string* error)
{
    const uint8_t mapType = data[1];
    const uint8_t type = data[2];
    const bool runLength = type >= 9 && type <= 11;
    if (mapType > 1 || !((type >= 1 && type <= 3) || runLength))
        return true;
    const uint64_t mapBytes = mapType ? uint64_t(ReadU16LE(data + 5)) * ((data[7] + 7u) / 8u) : 0;
    const uint64_t start = kTgaHeaderBytes + data[0] + mapBytes;
    const uint64_t pixels = uint64_t(ReadU16LE(data + 12)) * ReadU16LE(data + 14);
    const uint64_t pixelBytes = (data[16] + 7u) / 8u;
    const uint64_t end = runLength ? RunLengthEnd(data, size, start, pixels, pixelBytes) : start + pixels * pixelBytes;
    return end <= size || Refuse(error, end, size);
}

bool CheckBmp(const uint8_t* data, size_t size, std::string* error)
{
    const uint32_t offset = ReadU32LE(data + 10);
    const bool os2 = ReadU32LE(data + 14) == 12;
    if (!os2 && size < 34)
        return true; // stb refuses a header that short itself
    const int64_t width = os2 ? ReadU16LE(data + 18) : int32_t(ReadU32LE(data + 18));
    const int64_t height = os2 ? ReadU16LE(data + 20) : int32_t(ReadU32LE(data + 22));
    const uint64_t bits = os2 ? ReadU16LE(data + 24) : ReadU16LE(data + 28);
    const uint32_t compression = os2 ? 0 : ReadU32LE(data + 30);
    // 0: plain rows, 3: plain rows with bit masks. stb refuses the run-length kinds.
    if (compression != 0 && compression != 3)
        return true;
    const uint64_t rowBytes = ((uint64_t(width < 0 ? -width : width) * bits + 31) / 32) * 4;
    const uint64_t end = uint64_t(offset) + rowBytes * uint64_t(height < 0 ? -height : height);
    return end <= size || Refuse(error, end, size);
}
} // namespace

bool HasWholeRaster(const uint8_t* data, size_t size, std::string* error)
{
    if (StartsWith(data, size, "BM"))
        return size < kBmpHeaderBytes || CheckBmp(data, size, error);
    if (size < kTgaHeaderBytes || HasOtherMagic(data, size))
        return true;
    return CheckTga(data, size, error);
}
