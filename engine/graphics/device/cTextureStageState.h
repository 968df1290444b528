#pragma once

#include <cstdint>

// How one texture stage combines its inputs (operation and argument numbers of the device).
struct cTextureStageState
{
    // Marks a cached field as unknown: no device value equals it.
    static constexpr uint32_t kInvalid = 0x00ffffffu;

    uint32_t colorOp = 1;   // disable
    uint32_t alphaOp = 1;   // disable
    uint32_t colorArg1 = 2; // texture
    uint32_t colorArg2 = 1; // current
    uint32_t alphaArg1 = 2; // texture
    uint32_t alphaArg2 = 1; // current
    uint32_t texCoordIndex = 0;
    int32_t texCoordGen = -1; // -1: none
};
