#include "engine/core/NumberCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// The edges where a plain cast is undefined or wraps: NaN, the infinities, values far past 32 bits, the first
// values past either end, and the fractions just inside them, which truncate onto the ends.
TEST(NumberCast, EdgeValuesTruncateOrSaturateAsTheRulesSay)
{
    constexpr int32_t kWhenNaN = 7;
    const struct
    {
        double value;
        std::optional<int32_t> truncated;
        int32_t saturated;
    } cases[] = {
        {NAN, std::nullopt, kWhenNaN},
        {INFINITY, std::nullopt, INT32_MAX},
        {-INFINITY, std::nullopt, INT32_MIN},
        {1e20, std::nullopt, INT32_MAX},
        {-1e20, std::nullopt, INT32_MIN},
        {2147483648.0, std::nullopt, INT32_MAX},
        {2147483647.0, INT32_MAX, INT32_MAX},
        {2147483647.99, INT32_MAX, INT32_MAX},
        {2147483646.0, 2147483646, 2147483646},
        {-2147483648.0, INT32_MIN, INT32_MIN},
        {-2147483648.99, INT32_MIN, INT32_MIN},
        {-2147483649.0, std::nullopt, INT32_MIN},
        {-2147483647.0, -2147483647, -2147483647},
        {-0.0, 0, 0},
        {0.0, 0, 0},
        {1.9, 1, 1},
        {-1.9, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateToInt32(c.value), c.truncated);
        EXPECT_EQ(SaturateToInt32(c.value, kWhenNaN), c.saturated);
    }
    EXPECT_EQ(SaturateToInt32(NAN), 0) << "NaN gives 0 unless the caller says otherwise";
}

} // namespace
