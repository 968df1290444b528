#pragma once

#include <cstdint>
#include <optional>

// The one way a float becomes an integer where the float may come from content, a saved file or arithmetic over
// them (positions, sizes, seconds, scaled amounts). A plain cast of a NaN, an infinity or a value past the
// integer's range is undefined behaviour; these say what happens instead. Readers that must name the file and the
// field of a refused number build on them (engine/core/CheckedNumbers.h).

// The value truncated toward zero, as a cast truncates, when it is finite and the result fits 32 bits; nothing
// otherwise.
std::optional<int32_t> TruncateToInt32(double value);

// The same where every value must give a number: past the ends the nearer end, NaN `whenNaN`.
int32_t SaturateToInt32(double value, int32_t whenNaN = 0);
