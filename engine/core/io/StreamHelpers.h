#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cStream;

// Little-endian fields on a stream, one at a time. The readers return false (and leave `value` at 0) when the
// stream ends first.
bool StreamWriteU8(cStream& stream, uint8_t value);
bool StreamWriteU16(cStream& stream, uint16_t value);
bool StreamWriteU32(cStream& stream, uint32_t value);
bool StreamWriteI32(cStream& stream, int32_t value);
bool StreamWriteFloat(cStream& stream, float value);
bool StreamReadU8(cStream& stream, uint8_t& value);
bool StreamReadU16(cStream& stream, uint16_t& value);
bool StreamReadU32(cStream& stream, uint32_t& value);
bool StreamReadI32(cStream& stream, int32_t& value);
bool StreamReadFloat(cStream& stream, float& value);

// A saved string is a u32 length and that many bytes, no terminator. The readers bound every length and count by
// the bytes left in the stream: a damaged one is logged, leaves the target empty and returns false.
void SaveWriteString(cStream& stream, const std::string& text);
bool SaveReadString(cStream& stream, std::string& text);
bool SaveReadStringThunk(cStream& stream, std::string& text);
void SaveWriteStringVector(cStream& stream, const std::vector<std::string>& texts);
bool SaveReadStringVector(cStream& stream, std::vector<std::string>& texts);
void SaveWriteFloat(cStream& stream, float value);
// Entries in key order: u32 count, then per entry the key as a saved string and an i32 value.
void SaveWriteStringIntMap(cStream& stream, const std::map<std::string, int32_t>& map);
bool SaveReadStringIntMap(cStream& stream, std::map<std::string, int32_t>& map);
// Reads a container's u32 count and checks that `count` entries of at least `minEntryBytes` each still fit in
// the bytes left; a count that cannot is logged (naming `what`), becomes 0 and returns false.
bool SaveReadCount(cStream& stream, uint32_t minEntryBytes, uint32_t& count, const char* what);
