/*
 * Checks how the fullscreen mode chooser picks a display mode. FindClosestMode narrows a list of
 * adapter modes toward a requested width, height and refresh rate, and rewrites the request in
 * place. ChooseFullscreenMode wraps that search, and with sorting on it ranks modes by how close
 * their aspect lies to the desktop's. cVideoModeEntry::IsBefore gives that ranking order. Each
 * test feeds a hand-built mode list and reads the rewritten request back.
 */
#include "engine/graphics/device/GraphicsVideoMode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr uint32_t kFormat = D3DFMT_X8R8G8B8;

// Builds a sort entry the way the chooser would: aspect is width over height, and difference is
// the desktop ratio minus the aspect. For example, 1024 x 768 against 1.25 gives aspect 1.333,
// difference -0.083 and absDifference 0.083.
cVideoModeEntry Entry(uint32_t w, uint32_t h, float desktopRatio)
{
    cVideoModeEntry e{w, h, 60, kFormat, float(w) / float(h), 0, 0};
    e.difference = desktopRatio - e.aspect;
    e.absDifference = std::fabs(e.difference);
    return e;
}

TEST(GraphicsVideoMode, NarrowingKeepsTheWidestWhenNoModeHasTheWidth)
{
    const std::vector<D3DDISPLAYMODE> modes = {
        {800, 600, 60, kFormat}, {1280, 1024, 60, kFormat}, {1280, 720, 75, kFormat}};
    // No mode is 1000 wide, so the width widens to 1280. Of the two 1280 modes the 1024-high one
    // is kept, even though 1280 x 720 has the faster refresh.
    D3DDISPLAYMODE requested{1000, 1024, 0, kFormat};
    EXPECT_TRUE(GraphicsVideoMode::FindClosestMode(modes, requested));
    EXPECT_EQ(requested.Width, 1280u);
    EXPECT_EQ(requested.Height, 1024u);
    EXPECT_EQ(requested.RefreshRate, 60u);
}

TEST(GraphicsVideoMode, NarrowingTakesTheHighestRefreshRate)
{
    const std::vector<D3DDISPLAYMODE> modes = {{1024, 768, 60, kFormat}, {1024, 768, 85, kFormat},
                                               {1024, 768, 75, kFormat}};
    D3DDISPLAYMODE requested{1024, 768, 60, kFormat};
    GraphicsVideoMode::FindClosestMode(modes, requested);
    EXPECT_EQ(requested.RefreshRate, 85u);
}

TEST(GraphicsVideoMode, NoModesLeaveTheRequestAndLog)
{
    D3DDISPLAYMODE requested{1024, 768, 60, kFormat};
    EXPECT_FALSE(GraphicsVideoMode::FindClosestMode({}, requested));
    GraphicsVideoMode chooser;
    testing::internal::CaptureStderr();
    chooser.ChooseFullscreenMode({}, cAspectRatio{}, requested);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("can't found any fullscreen mode"), std::string::npos);
    EXPECT_EQ(requested.Width, 1024u);
}

TEST(GraphicsVideoMode, EntriesSortByCloseness)
{
    // 1280 x 1024 has an aspect of exactly 1.25, so against a 1.25 desktop it is closer than 1024
    // x 768 and sorts first. The second line sets the desktop to 4:3, which reverses the order.
    EXPECT_TRUE(Entry(1280, 1024, 1.25f).IsBefore(Entry(1024, 768, 1.25f)));
    EXPECT_TRUE(Entry(1024, 768, 4.0f / 3.0f).IsBefore(Entry(1280, 1024, 4.0f / 3.0f)));
    // Equally close: the higher one first.
    EXPECT_TRUE(Entry(1280, 960, 4.0f / 3.0f).IsBefore(Entry(1024, 768, 4.0f / 3.0f)));
    EXPECT_FALSE(Entry(1024, 768, 4.0f / 3.0f).IsBefore(Entry(1280, 960, 4.0f / 3.0f)));
}

TEST(GraphicsVideoMode, SortingFormPrefersTheDesktopAspect)
{
    const std::vector<D3DDISPLAYMODE> modes = {{1024, 768, 60, kFormat}, {1280, 1024, 60, kFormat},
                                               {1280, 960, 60, kFormat}, {1920, 1080, 60, kFormat}};
    GraphicsVideoMode chooser;
    chooser.SetSorting(true);
    D3DDISPLAYMODE requested{1024, 768, 0, kFormat};
    chooser.ChooseFullscreenMode(modes, cAspectRatio::FindNearestAspect(1280, 1024), requested);
    EXPECT_EQ(requested.Width, 1280u);
    EXPECT_EQ(requested.Height, 1024u);

    requested = D3DDISPLAYMODE{1024, 768, 0, kFormat};
    chooser.ChooseFullscreenMode(modes, cAspectRatio::FindNearestAspect(1600, 1200), requested);
    EXPECT_EQ(requested.Height, 768u) << "among modes of the desktop aspect, the lowest that reaches the request";
}
} // namespace
