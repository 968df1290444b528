#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/io/cStream.h"

#include <string>

// A memory stream holding the bytes, positioned at its start for reading.
inline cMemoryStream StreamOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return stream;
}

// Up to count bytes read from the stream's position; fewer when it ends first.
inline std::string ReadString(cStream& stream, uint32_t count)
{
    std::string bytes(count, '\0');
    bytes.resize(stream.Read(bytes.data(), count));
    return bytes;
}

// Everything the stream holds, whatever its position.
inline std::string BytesOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
