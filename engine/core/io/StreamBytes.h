#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class cStream;

// The bytes from the stream's position to its end. A memory stream is viewed in place; any other stream is
// read into `storage`. The stream's position is not moved.
std::string_view RemainingBytes(cStream& stream, std::string& storage);

// A 32-bit little-endian value at the given bytes (four of them must be there).
uint32_t ReadU32LE(const uint8_t* bytes);
void WriteU32LE(uint8_t* bytes, uint32_t value);
