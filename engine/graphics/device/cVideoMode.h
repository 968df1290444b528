#pragma once

#include <cstdint>

// A video mode as the configuration and the options menu ask for it.
struct cVideoMode
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bpp = 0;
    int32_t vsync = 0;       // non-zero: wait for the vertical retrace
    bool window = false;     // windowed
    bool widescreen = false; // keep the aspect with bars in full screen
};
