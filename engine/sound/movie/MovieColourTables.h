#pragma once

#include <cstdint>

// Fixed-point Y'CbCr to RGB (studio range, BT.601 weights, 8 fractional bits), as lookups: one table per term and
// a clamp table, so a pixel costs table reads, additions and one clamp read per channel.
struct sMovieColourTables
{
    // 298 x (i - 16) / 256.
    int32_t luma[256];
    // 409, 208, 100 and 516 x (i - 128) / 256.
    int32_t redFromV[256];
    int32_t greenFromV[256];
    int32_t greenFromU[256];
    int32_t blueFromU[256];
    // Indexed -32768..32767 through Clamp: 0 below 0, 255 above 255, the index itself between.
    uint8_t clamp[65536];

    uint8_t Clamp(int32_t value) const { return clamp[(value + 32768) & 0xFFFF]; }
};

// The process-wide tables, computed on first use (thread-safe) and never changed.
const sMovieColourTables& GetMovieColourTables();
