#pragma once

#include <cstdint>

// A screen's aspect: the nearest common ratio as numerator and denominator, and the exact ratio.
struct cAspectRatio
{
    uint32_t numerator = 1;
    uint32_t denominator = 1;
    float ratio = 1.0f;

    // The nearest of 5:4, 4:3, 8:5, 5:3 and 16:9 (an earlier candidate wins a tie); ratio keeps the exact value.
    static cAspectRatio FindNearestAspect(int32_t width, int32_t height);
};
