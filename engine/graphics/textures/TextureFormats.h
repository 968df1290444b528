#pragma once

#include <cstdint>

// Engine pixel formats (the small integers stored with textures) and their device formats.
enum eEngineFormat : uint32_t
{
    ENGINE_FORMAT_NONE = 0,
    ENGINE_FORMAT_R8G8B8 = 1,
    ENGINE_FORMAT_A8R8G8B8 = 2,
    ENGINE_FORMAT_X8R8G8B8 = 3,
    ENGINE_FORMAT_R5G6B5 = 4,
    ENGINE_FORMAT_A1R5G5B5 = 5,
    ENGINE_FORMAT_A4R4G4B4 = 6,
    ENGINE_FORMAT_V8U8 = 11,
    ENGINE_FORMAT_YUY2 = 12,
    ENGINE_FORMAT_DXT5 = 13,
    ENGINE_FORMAT_DXT3 = 14,
    ENGINE_FORMAT_DXT1 = 15,
};
constexpr uint32_t kEngineFormatCount = 19;

uint32_t EngineFormatToD3DFormat(uint32_t engineFormat);
uint32_t D3DFormatToEngineFormat(uint32_t d3dFormat);
