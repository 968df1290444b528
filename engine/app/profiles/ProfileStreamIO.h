#pragma once

#include <set>
#include <string>
#include <vector>

class cStream;

// String forms of the player-data files. Every reader bounds each length by the bytes left in the stream, so a
// damaged count can never make it read or allocate past the data.

// The magic "PRFL" that opens both list files ("profiles.data" and "saveslots.data").
void WriteListMagic(cStream& stream);
bool ReadListMagic(cStream& stream);
// The oldest format version either list file may carry after its magic; an older list is refused.
constexpr int kOldestListFormatVersion = 100;

// u32 length in UTF-16 units, then the units; the string form of both list files.
void WriteWideString(cStream& stream, const std::u16string& text);
bool ReadWideString(cStream& stream, std::u16string& text);
// u32 count, then that many wide strings; the list is replaced only when every string is there.
bool ReadWideStringList(cStream& stream, std::vector<std::u16string>& strings);

// u32 count, then per string u32 length and its bytes. ReadStringSet empties the set first and keeps the
// entries read before a damaged one.
void WriteStringSet(cStream& stream, const std::set<std::string>& strings);
bool ReadStringSet(cStream& stream, std::set<std::string>& strings);
