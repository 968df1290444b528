#pragma once

#include "engine/core/cMemoryStream.h"

#include <string>

// A memory stream holding the bytes, positioned at its start for reading.
inline cMemoryStream StreamOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return stream;
}

// Everything the stream holds, whatever its position.
inline std::string BytesOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
