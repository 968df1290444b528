/*
 * Checks DefaultWindowSize against a table of work areas. A large area yields a 4:3 window taking
 * most of it. Small, empty or inverted areas fall back to the 1024 x 768 logical screen.
 */
#include "engine/graphics/device/DefaultWindowSize.h"

#include <gtest/gtest.h>

namespace
{
struct sDefaultSizeCase
{
    const char* name;
    GpuRect workArea;
    int32_t width, height;
};

TEST(DefaultWindowSize, TakesMostOfALargeScreenInTheGameShape)
{
    // Every expected size is 4:3, e.g. 1224 x 918 = 4 x 306 by 3 x 306. The offset work area gives
    // the same answer as the one at the corner, so only its size counts.
    const sDefaultSizeCase cases[] = {
        {"full HD without a panel", {0, 0, 1920, 1080}, 1224, 918},
        {"full HD under a 40-pixel panel: the height rounds down to whole 4:3 steps", {0, 0, 1920, 1040}, 1176, 882},
        {"a work area away from the corner", {100, 50, 2020, 1130}, 1224, 918},
        {"1440p", {0, 0, 2560, 1440}, 1632, 1224},
        {"an ultra-wide screen is bound by its height", {0, 0, 3440, 1440}, 1632, 1224},
        {"a screen turned upright is bound by its width, below 1024 x 768", {0, 0, 1080, 1920}, 1024, 768},
        {"720p is smaller than the logical screen", {0, 0, 1280, 720}, 1024, 768},
        {"the logical screen's own size", {0, 0, 1024, 768}, 1024, 768},
        {"no work area at all", {0, 0, 0, 0}, 1024, 768},
        {"a work area the wrong way round", {1920, 1080, 0, 0}, 1024, 768},
    };
    for (const sDefaultSizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sWindowSize size = DefaultWindowSize(c.workArea);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}
} // namespace
