/*
 * Helpers for the binary save format. Fixed-width integers and floats are written byte by byte in
 * little-endian order, so the bytes do not depend on the host. A string is saved as a 32-bit
 * length followed by its raw bytes, and lists and string-to-int maps as a 32-bit count followed by
 * their entries. Readers check each claimed length or count against BytesLeft before allocating,
 * counts going through SaveReadCount. On failure they clear their output.
 */
#include "engine/core/io/StreamHelpers.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"

#include <cstring>

namespace {

// The smallest a saved string can be (its length field); with the value, the smallest map entry.
constexpr uint32_t kMinStringBytes = 4;
constexpr uint32_t kMinMapEntryBytes = 8;

template <typename T> bool WriteLittleEndian(cStream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return stream.Write(bytes, sizeof(T)) == sizeof(T);
}

template <typename T> bool ReadLittleEndian(cStream& stream, T& value)
{
    uint8_t bytes[sizeof(T)];
    // value is zeroed first, so a short read leaves it at 0.
    value = 0;
    if (stream.Read(bytes, sizeof(T)) != sizeof(T))
        return false;
    uint64_t result = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        result |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    value = static_cast<T>(result);
    return true;
}

} // namespace

bool StreamWriteU8(cStream& stream, uint8_t value)
{
    return WriteLittleEndian(stream, value);
}

bool StreamWriteU16(cStream& stream, uint16_t value)
{
    return WriteLittleEndian(stream, value);
}

bool StreamWriteU32(cStream& stream, uint32_t value)
{
    return WriteLittleEndian(stream, value);
}

bool StreamWriteI32(cStream& stream, int32_t value)
{
    // The two's-complement bits go through the unsigned type; StreamReadI32 casts them back.
    return WriteLittleEndian(stream, static_cast<uint32_t>(value));
}

bool StreamWriteFloat(cStream& stream, float value)
{
    uint32_t bits = 0;
    // The float's bit pattern is stored as a u32, so the value reads back bit for bit, NaNs
    // included.
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteLittleEndian(stream, bits);
}

bool StreamReadU8(cStream& stream, uint8_t& value)
{
    return ReadLittleEndian(stream, value);
}

bool StreamReadU16(cStream& stream, uint16_t& value)
{
    return ReadLittleEndian(stream, value);
}

bool StreamReadU32(cStream& stream, uint32_t& value)
{
    return ReadLittleEndian(stream, value);
}

bool StreamReadI32(cStream& stream, int32_t& value)
{
    uint32_t bits = 0;
    const bool ok = ReadLittleEndian(stream, bits);
    // Assigned even on failure, in which case the value is 0.
    value = static_cast<int32_t>(bits);
    return ok;
}

bool StreamReadFloat(cStream& stream, float& value)
{
    uint32_t bits = 0;
    const bool ok = ReadLittleEndian(stream, bits);
    std::memcpy(&value, &bits, sizeof(value));
    return ok;
}

void SaveWriteString(cStream& stream, const std::string& text)
{
    StreamWriteU32(stream, static_cast<uint32_t>(text.size()));
    if (!text.empty())
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}

bool SaveReadString(cStream& stream, std::string& text)
{
    text.clear();
    uint32_t length = 0;
    if (!StreamReadU32(stream, length))
    {
        LOG_ERROR("Saved string ends before its length");
        return false;
    }
    // Checked before assign allocates, so a corrupt length cannot reserve more memory than the
    // stream still holds.
    if (length > stream.BytesLeft())
    {
        LOG_ERROR("Saved string claims %u bytes, more than the data holds", length);
        return false;
    }
    text.assign(length, '\0');
    if (length == 0)
        return true;
    // After a short read the string keeps its full length, with zero bytes at the end, and false
    // is returned.
    return stream.Read(text.data(), length) == length;
}

bool SaveReadStringThunk(cStream& stream, std::string& text)
{
    return SaveReadString(stream, text);
}

void SaveWriteStringVector(cStream& stream, const std::vector<std::string>& texts)
{
    StreamWriteU32(stream, static_cast<uint32_t>(texts.size()));
    for (const auto& text : texts)
        SaveWriteString(stream, text);
}

bool SaveReadStringVector(cStream& stream, std::vector<std::string>& texts)
{
    texts.clear();
    uint32_t count = 0;
    // Each string takes at least its 4-byte length, so the count can be no larger than BytesLeft /
    // 4.
    if (!SaveReadCount(stream, kMinStringBytes, count, "string list"))
        return false;
    texts.resize(count);
    for (auto& text : texts)
    {
        if (!SaveReadString(stream, text))
        {
            // Cleared so that a partly read list is never handed back.
            texts.clear();
            return false;
        }
    }
    return true;
}

void SaveWriteFloat(cStream& stream, float value)
{
    StreamWriteFloat(stream, value);
}

void SaveWriteStringIntMap(cStream& stream, const std::map<std::string, int32_t>& map)
{
    StreamWriteU32(stream, static_cast<uint32_t>(map.size()));
    for (const auto& [key, value] : map)
    {
        SaveWriteString(stream, key);
        StreamWriteI32(stream, value);
    }
}

bool SaveReadCount(cStream& stream, uint32_t minEntryBytes, uint32_t& count, const char* what)
{
    if (!StreamReadU32(stream, count))
    {
        LOG_ERROR("Saved %s ends before its count", what);
        return false;
    }
    // Dividing avoids the 32-bit overflow that count * minEntryBytes could cause. Example: 20
    // bytes left with 8-byte entries allow at most 2 entries.
    if (count > stream.BytesLeft() / minEntryBytes)
    {
        LOG_ERROR("Saved %s claims %u entries, more than the data holds", what, count);
        // The count is zeroed so that a caller looping over it without checking the result does
        // nothing.
        count = 0;
        return false;
    }
    return true;
}

bool SaveReadStringIntMap(cStream& stream, std::map<std::string, int32_t>& map)
{
    map.clear();
    uint32_t count = 0;
    if (!SaveReadCount(stream, kMinMapEntryBytes, count, "name map"))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string key;
        int32_t value = 0;
        if (!SaveReadString(stream, key) || !StreamReadI32(stream, value))
        {
            LOG_ERROR("Saved name map ends inside entry %u", i);
            // Cleared so that a partly read map is never handed back.
            map.clear();
            return false;
        }
        // If a key appears twice, the later entry overwrites the earlier one.
        map[key] = value;
    }
    return true;
}
