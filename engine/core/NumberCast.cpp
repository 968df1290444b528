#include "engine/core/NumberCast.h"

#include <cmath>

namespace {

// Both ends are exact in a double; a truncated value strictly inside (min - 1, max + 1) fits.
constexpr double kBelowMin = double(INT32_MIN) - 1.0;
constexpr double kAboveMax = double(INT32_MAX) + 1.0;

} // namespace

std::optional<int32_t> TruncateToInt32(double value)
{
    // NaN fails both comparisons; the infinities fail one.
    if (!(value > kBelowMin && value < kAboveMax))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t SaturateToInt32(double value, int32_t whenNaN)
{
    if (std::isnan(value))
        return whenNaN;
    if (value <= kBelowMin)
        return INT32_MIN;
    if (value >= kAboveMax)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
