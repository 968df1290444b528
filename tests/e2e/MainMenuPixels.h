#pragma once

#include "tests/support/XWindowCommands.h"

#include <cstdint>
#include <cstdlib>

// The main menu as the window's pixels show it. Its buttons are drawn in their own cream colour (the scene's
// 1 0.96 0.86), which nothing in the backdrop, the message boxes or the story shares.
namespace MainMenuPixels {

constexpr int kButtonRgb[3] = {255, 245, 219};
constexpr int kTolerance = 8;
// A column through the buttons' faces left of their labels (inside their frames), in the logical screen (1024 wide).
constexpr double kButtonColumn = 448.0 / 1024.0;
// The column crosses four buttons: the player's and the three of the menu. A box over the menu (the missing sound
// device, the new player's name) hides all but the player's, above it.
constexpr int kAllButtonRows = 4;
constexpr int kUncoveredButtonRows = 1;

inline bool IsButtonColour(uint32_t rgb)
{
    const int channels[3] = {int(rgb >> 16) & 0xff, int(rgb >> 8) & 0xff, int(rgb) & 0xff};
    for (int i = 0; i < 3; ++i)
        if (std::abs(channels[i] - kButtonRgb[i]) > kTolerance)
            return false;
    return true;
}

// Runs of at least ten button-coloured pixels down the column.
inline int ButtonRows(const cWindowImage& image)
{
    const int x = int(kButtonColumn * image.width);
    int rows = 0;
    int run = 0;
    for (int y = 0; y < image.height; ++y)
    {
        run = IsButtonColour(image.At(x, y)) ? run + 1 : 0;
        if (run == 10)
            ++rows;
    }
    return rows;
}

} // namespace MainMenuPixels
