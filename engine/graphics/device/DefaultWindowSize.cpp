#include "engine/graphics/device/DefaultWindowSize.h"

#include <algorithm>

namespace
{
constexpr int64_t kLogicalWidth = 1024;
constexpr int64_t kLogicalHeight = 768;
// The share of the work area's width and height the window may take: room for the title bar and the panel.
constexpr int64_t kSharePercent = 85;
} // namespace

sWindowSize DefaultWindowSize(const GpuRect& workArea)
{
    const int64_t roomWidth = std::max<int64_t>(int64_t(workArea.right) - workArea.left, 0) * kSharePercent / 100;
    const int64_t roomHeight = std::max<int64_t>(int64_t(workArea.bottom) - workArea.top, 0) * kSharePercent / 100;
    int64_t height = std::min(roomHeight, roomWidth * kLogicalHeight / kLogicalWidth);
    // Whole multiples of 4 by 3 keep the shape exact.
    height -= height % 3;
    if (height <= kLogicalHeight)
        return {int32_t(kLogicalWidth), int32_t(kLogicalHeight)};
    return {int32_t(height * kLogicalWidth / kLogicalHeight), int32_t(height)};
}
