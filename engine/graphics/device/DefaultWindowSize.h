#pragma once

#include "platform/gpu/GpuTypes.h"

#include <cstdint>

struct sWindowSize
{
    int32_t width = 0, height = 0;
};

// The window a player who never chose a size gets: the logical screen's shape, as large as fits in 85% of the work
// area, and never below the logical screen's own 1024 x 768 (a smaller screen shrinks that through the windowed
// fit as it always did). A 1024 x 768 window on a 1920 x 1080 desktop leaves half of the screen unused.
sWindowSize DefaultWindowSize(const GpuRect& workArea);
