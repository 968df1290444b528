/*
 * Returns the bytes from the stream's position to its end, borrowed from a memory stream's buffer
 * or else copied into storage.
 */
#include "engine/core/StreamBytes.h"

#include "engine/core/cMemoryStream.h"

std::string_view RemainingBytes(cStream& stream, std::string& storage)
{
    const uint32_t position = stream.Tell();
    const uint32_t left = stream.BytesLeft();
    // This view points into the memory stream's data and is valid only while that data lives.
    if (const auto* memory = dynamic_cast<const cMemoryStream*>(&stream); memory && memory->GetData())
        return std::string_view(reinterpret_cast<const char*>(memory->GetData()) + position, left);
    storage.resize(left);
    // Read may return fewer bytes, so storage shrinks to what arrived. The seek then restores the
    // position, so the stream reads as untouched.
    storage.resize(stream.Read(storage.data(), left));
    stream.Seek(static_cast<int32_t>(position), cStream::ORIGIN_BEGIN);
    return storage;
}
