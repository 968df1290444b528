/*
 * Maps engine format numbers to device formats and back through one table of pairs, scanned
 * linearly. A value that is not in the table gives D3DFMT_UNKNOWN or ENGINE_FORMAT_NONE.
 */
#include "engine/graphics/textures/TextureFormats.h"

#include "platform/gpu/GpuTypes.h"

namespace
{
struct cFormatPair
{
    uint32_t engine;
    uint32_t d3d;
};

// Eleven pairs with no value repeated on either side, so the two lookups undo each other. A format
// missing here is unknown in both directions.
constexpr cFormatPair kFormats[] = {
    {ENGINE_FORMAT_R8G8B8, D3DFMT_R8G8B8},     {ENGINE_FORMAT_A8R8G8B8, D3DFMT_A8R8G8B8},
    {ENGINE_FORMAT_X8R8G8B8, D3DFMT_X8R8G8B8}, {ENGINE_FORMAT_R5G6B5, D3DFMT_R5G6B5},
    {ENGINE_FORMAT_A1R5G5B5, D3DFMT_A1R5G5B5}, {ENGINE_FORMAT_A4R4G4B4, D3DFMT_A4R4G4B4},
    {ENGINE_FORMAT_V8U8, D3DFMT_V8U8},         {ENGINE_FORMAT_YUY2, D3DFMT_YUY2},
    {ENGINE_FORMAT_DXT5, D3DFMT_DXT5},         {ENGINE_FORMAT_DXT3, D3DFMT_DXT3},
    {ENGINE_FORMAT_DXT1, D3DFMT_DXT1},
};
} // namespace

uint32_t EngineFormatToD3DFormat(uint32_t engineFormat)
{
    for (const cFormatPair& f : kFormats)
        if (f.engine == engineFormat)
            return f.d3d;
    return D3DFMT_UNKNOWN;
}

uint32_t D3DFormatToEngineFormat(uint32_t d3dFormat)
{
    for (const cFormatPair& f : kFormats)
        if (f.d3d == d3dFormat)
            return f.engine;
    return ENGINE_FORMAT_NONE;
}
