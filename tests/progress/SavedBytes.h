#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Builds expected saved-game bytes field by field, straight from the format (little-endian, u32 lengths and
// counts), independently of the game's own writers.
class cSavedBytes
{
public:
    cSavedBytes& U8(uint8_t value)
    {
        bytes.push_back(char(value));
        return *this;
    }
    cSavedBytes& U32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            U8(uint8_t(value >> shift));
        return *this;
    }
    cSavedBytes& I32(int32_t value) { return U32(uint32_t(value)); }
    cSavedBytes& F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    cSavedBytes& Str(const std::string& text)
    {
        U32(uint32_t(text.size()));
        bytes += text;
        return *this;
    }

    std::string bytes;
};
