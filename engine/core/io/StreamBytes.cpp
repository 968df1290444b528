/*
 * Byte-level helpers. RemainingBytes gives a stream's unread bytes without moving its position,
 * and ReadU32LE and WriteU32LE convert 32-bit values to and from little-endian byte order.
 */
#include "engine/core/io/StreamBytes.h"

#include "engine/core/io/cMemoryStream.h"

std::string_view RemainingBytes(cStream& stream, std::string& storage)
{
    const uint32_t position = stream.Tell();
    const uint32_t left = stream.BytesLeft();
    // The view points into the memory stream's own buffer and is only valid while that buffer
    // lives.
    if (const auto* memory = dynamic_cast<const cMemoryStream*>(&stream); memory && memory->GetData())
        return std::string_view(reinterpret_cast<const char*>(memory->GetData()) + position, left);
    storage.resize(left);
    // The string is cut to what Read actually returned, and the stream is then sought back to the
    // saved position.
    storage.resize(stream.Read(storage.data(), left));
    stream.Seek(static_cast<int32_t>(position), cStream::ORIGIN_BEGIN);
    return storage;
}

uint32_t ReadU32LE(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteU32LE(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
