/*
 * Builds the colour-conversion lookup tables on the first call and hands out the same static copy
 * after that.
 */
#include "engine/sound/movie/MovieColourTables.h"

namespace {

sMovieColourTables Build()
{
    sMovieColourTables tables{};
    // Each term is its input minus the offset, times the weight, shifted by 8: luma[16] and
    // redFromV[128] both come out 0.
    for (int32_t i = 0; i < 256; ++i)
    {
        // Arithmetic shifts: negative terms round toward minus infinity, as the decoder's reference does.
        tables.luma[i] = (298 * i - 4768) >> 8;
        tables.redFromV[i] = (409 * i - 52352) >> 8;
        tables.greenFromV[i] = (208 * i - 26624) >> 8;
        tables.greenFromU[i] = (100 * i - 12800) >> 8;
        tables.blueFromU[i] = (516 * i - 66048) >> 8;
    }
    // Covers every index Clamp can form from its 16-bit masked sum.
    for (int32_t index = -32768; index < 32768; ++index)
        tables.clamp[index + 32768] = static_cast<uint8_t>(index < 0 ? 0 : index > 255 ? 255 : index);
    return tables;
}

} // namespace

const sMovieColourTables& GetMovieColourTables()
{
    static const sMovieColourTables tables = Build();
    return tables;
}
