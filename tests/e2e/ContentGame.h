#pragma once

#include "tests/e2e/GameProcess.h"
#include "tests/support/XWindowCommands.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The game over the whole content in its own display, as `make run` starts it: the display, the folders (the
// content as "<root>/game", an empty "<root>/appdata") and the log. Start before anything else; false with the
// display's error when it does not start.
struct cContentGame
{
    bool Start()
    {
        if (!display.Start())
            return false;
        std::filesystem::create_directory_symlink(FM_SOURCE_DIR "/content", root.Path() / "game");
        std::filesystem::create_directories(root.Path() / "appdata");
        return true;
    }
    std::string LogPath() const { return (root.Path() / "stderr.txt").string(); }
    std::string Log() const { return ReadWholeFile(LogPath()); }

    XvfbServer display;
    TempDir root;
};

// Colours in the window's pixels.
namespace ScreenPixels {

struct sRgb
{
    int r, g, b;
};

constexpr int kTolerance = 10;

inline bool Is(uint32_t rgb, const sRgb& colour)
{
    return std::abs(int(rgb >> 16 & 0xff) - colour.r) <= kTolerance &&
           std::abs(int(rgb >> 8 & 0xff) - colour.g) <= kTolerance && std::abs(int(rgb & 0xff) - colour.b) <= kTolerance;
}

// The share of the pixels of the band (fractions of the height, from the top) that have the colour.
inline double Share(const cWindowImage& image, double top, double bottom, const sRgb& colour)
{
    int hits = 0, all = 0;
    for (int y = int(top * image.height); y < int(bottom * image.height); ++y)
        for (int x = 0; x < image.width; ++x, ++all)
            hits += Is(image.At(x, y), colour) ? 1 : 0;
    return all ? double(hits) / all : 0.0;
}

// With FM_SCREENSHOT_DIR set, the screenshot is kept there as "<name>.ppm" for a person to look at.
inline void KeepScreenshot(const cWindowImage& image, const std::string& name)
{
    const char* folder = std::getenv("FM_SCREENSHOT_DIR");
    if (!folder || image.pixels.empty())
        return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (const uint32_t rgb : image.pixels)
        out << char(rgb >> 16 & 0xff) << char(rgb >> 8 & 0xff) << char(rgb & 0xff);
}

} // namespace ScreenPixels
