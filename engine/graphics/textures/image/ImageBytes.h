#pragma once

#include <cstdint>

// Byte helpers shared by the image readers of this folder.

inline uint16_t ReadU16LE(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Stores the texel 0xAARRGGBB as the bytes B, G, R, A (the A8R8G8B8 layout in memory).
inline void StoreTexel(uint8_t* texel, uint32_t argb)
{
    texel[0] = static_cast<uint8_t>(argb);
    texel[1] = static_cast<uint8_t>(argb >> 8);
    texel[2] = static_cast<uint8_t>(argb >> 16);
    texel[3] = static_cast<uint8_t>(argb >> 24);
}
