/*
 * Gives defaults shared by all streams, built only on the virtual size, read, write and seek.
 * These are whole-stream reads, bytes left, a chunked copy between streams and the clamped seek
 * position that subclasses reuse.
 */
#include "engine/core/io/cStream.h"

#include <algorithm>
#include <memory>

bool cStream::IsEof() const
{
    return false;
}

uint32_t cStream::GetOffset() const
{
    return 0;
}

std::vector<uint8_t> cStream::ReadAll()
{
    std::vector<uint8_t> bytes(GetSize());
    Seek(0, ORIGIN_BEGIN);
    bytes.resize(Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

uint32_t cStream::BytesLeft()
{
    const uint32_t position = Tell();
    const uint32_t size = GetSize();
    // A failed Tell (kInvalidPosition) or a position past the end yields 0, so counts bounded by
    // it never wrap.
    if (position == kInvalidPosition || position >= size)
        return 0;
    return size - position;
}

void cStream::WriteFromStream(cStream& source, uint32_t count)
{
    if (count == 0)
        return;
    uint32_t remaining = 0;
    if (count == kWholeStream)
    {
        remaining = source.GetSize();
        source.Seek(0, ORIGIN_BEGIN);
    }
    else
    {
        remaining = std::min(count, source.BytesLeft());
    }
    // The buffer is at most kCopyChunk bytes, so copying 3 MiB reads 1 MiB three times.
    uint32_t chunk = std::min(remaining, kCopyChunk);
    if (chunk == 0)
        return;
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[chunk]);
    while (remaining != 0)
    {
        const uint32_t got = source.Read(buffer.get(), chunk);
        if (got == 0)
            break;
        if (Write(buffer.get(), got) != got)
            break; // the target is full or read-only: reading on would copy nothing more
        remaining -= got;
        // Shrinks the last read to what is left, so no bytes past the count are taken.
        chunk = std::min(remaining, chunk);
    }
}

uint32_t cStream::SeekWithin(uint32_t position, uint32_t size, int32_t offset, int origin)
{
    int64_t target = position;
    if (origin == ORIGIN_BEGIN)
        target = offset;
    else if (origin == ORIGIN_CURRENT)
        target = static_cast<int64_t>(position) + offset;
    else if (origin == ORIGIN_END)
        target = static_cast<int64_t>(size) + offset;
    // A seek stops at the edges. With size 10, offset -4 from ORIGIN_END gives 6, and offset 5
    // from ORIGIN_END gives 10.
    return static_cast<uint32_t>(std::clamp<int64_t>(target, 0, size));
}
