#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The counters outside the ledger and the purse (tourists, income) stop at the 32-bit limits instead of wrapping;
// the running level's money, materials and workers go through cLedger, the player's wealth and research points
// through cPurse.
inline int32_t SaturatingAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
