#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The player's counters (money, materials, workers, wealth) stop at the 32-bit limits instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
