/*
 * Reads and writes the list magic and the string forms of the player data over a cStream, with the
 * fixed-width integers going through the stream helpers. Each writer has a reader that mirrors its
 * layout, and every reader returns false at the first short read. Only ReadWideStringList holds
 * its output back until every entry has been read.
 */
#include "engine/app/profiles/ProfileStreamIO.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cStream.h"

#include <cstring>

namespace
{
constexpr char kListMagic[4] = {'P', 'R', 'F', 'L'};
} // namespace

void WriteListMagic(cStream& stream)
{
    stream.Write(kListMagic, 4);
}

bool ReadListMagic(cStream& stream)
{
    char magic[4] = {};
    // The bytes-left test runs first, so a short stream fails without reading. memcmp compares
    // exactly four bytes, with no terminator.
    return stream.BytesLeft() >= 4 && stream.Read(magic, 4) == 4 && std::memcmp(magic, kListMagic, 4) == 0;
}

void WriteWideString(cStream& stream, const std::u16string& text)
{
    StreamWriteU32(stream, uint32_t(text.size()));
    for (char16_t unit : text)
        StreamWriteU16(stream, uint16_t(unit));
}

bool ReadWideString(cStream& stream, std::u16string& text)
{
    uint32_t length = 0;
    // The bound is counted in units. With 5 bytes left, at most 2 units fit, so a length of 3
    // fails before resize allocates. Dividing avoids the overflow that length * 2 could cause.
    if (!StreamReadU32(stream, length) || stream.BytesLeft() / 2 < length)
        return false;
    text.resize(length);
    for (char16_t& unit : text)
    {
        uint16_t value = 0;
        // The bound checked above leaves enough bytes for each unit, so this read's result is not
        // tested.
        StreamReadU16(stream, value);
        unit = char16_t(value);
    }
    return true;
}

bool ReadWideStringList(cStream& stream, std::vector<std::u16string>& strings)
{
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
        return false;
    // The strings are read into a local vector, so the caller's list stays as it was on failure.
    std::vector<std::u16string> read;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::u16string text;
        if (!ReadWideString(stream, text))
            return false;
        read.push_back(std::move(text));
    }
    strings = std::move(read);
    return true;
}

void WriteStringSet(cStream& stream, const std::set<std::string>& strings)
{
    StreamWriteU32(stream, uint32_t(strings.size()));
    for (const std::string& text : strings)
        SaveWriteString(stream, text);
}

bool ReadStringSet(cStream& stream, std::set<std::string>& strings)
{
    // The set collapses duplicate entries, so its size can end up below the count that was read.
    strings.clear();
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
        return false;
    // A damaged count ends at the first entry that runs past the data.
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string text;
        if (!SaveReadString(stream, text))
            return false;
        strings.insert(std::move(text));
    }
    return true;
}
