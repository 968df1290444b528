#pragma once

#include "tests/e2e/PlayerEyes.h"
#include "tests/support/XWindowCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>

// What the window's pixels show: colours, and whether an area holds a picture or only a flat or black fill where a
// picture belongs (a texture that failed to load draws its quad in one colour; a scene that never showed leaves the
// clear colour).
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

// A rectangle of the window as fractions of its size from the top-left corner.
struct sArea
{
    double left, top, right, bottom;
};

// An area of the logical screen (1024 by 768, y up) around a point, as a window area.
constexpr sArea AreaAround(double x, double y, double halfWidth, double halfHeight)
{
    return {(x - halfWidth) / 1024.0, (768.0 - y - halfHeight) / 768.0, (x + halfWidth) / 1024.0,
            (768.0 - y + halfHeight) / 768.0};
}

// How an area looks: the colours it holds, the share of its commonest one, its mean brightness (0 to 255).
struct sAreaLook
{
    int colours = 0;
    double commonest = 1.0;
    double brightness = 0.0;
};

// A colour with its lowest two bits of each channel dropped: the rounding of a smooth fill is not a picture.
inline uint32_t Coarse(uint32_t rgb)
{
    return rgb & 0xfcfcfc;
}

// An area in the image's pixels, cut to the image: columns [left, right), rows [top, bottom).
struct sPixelRect
{
    int left, top, right, bottom;
};

inline sPixelRect PixelsOf(const cWindowImage& image, const sArea& area)
{
    const int left = std::clamp(int(area.left * image.width), 0, image.width);
    const int right = std::clamp(int(area.right * image.width), left, image.width);
    const int top = std::clamp(int(area.top * image.height), 0, image.height);
    const int bottom = std::clamp(int(area.bottom * image.height), top, image.height);
    return {left, top, right, bottom};
}

inline sAreaLook LookOf(const cWindowImage& image, const sArea& area)
{
    const auto [left, top, right, bottom] = PixelsOf(image, area);
    std::unordered_map<uint32_t, int> counts;
    double brightness = 0.0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const uint32_t rgb = image.At(x, y);
            ++counts[Coarse(rgb)];
            brightness += ((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff)) / 3.0;
        }
    const int all = (right - left) * (bottom - top);
    if (all == 0)
        return {};
    int most = 0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, count);
    return {int(counts.size()), double(most) / all, brightness / all};
}

// The mean colour of an area (black for an empty one): what tells one screen's picture from another's.
inline sRgb MeanOf(const cWindowImage& image, const sArea& area)
{
    const auto [left, top, right, bottom] = PixelsOf(image, area);
    long r = 0, g = 0, b = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const uint32_t rgb = image.At(x, y);
            r += rgb >> 16 & 0xff;
            g += rgb >> 8 & 0xff;
            b += rgb & 0xff;
        }
    const long all = long(right - left) * (bottom - top);
    return all ? sRgb{int(r / all), int(g / all), int(b / all)} : sRgb{0, 0, 0};
}

// The number of pixels of a rectangle.
inline int PixelCount(const sPixelRect& rect)
{
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

// The share of the area's pixels that have the colour.
inline double AreaShare(const cWindowImage& image, const sArea& area, const sRgb& colour)
{
    const sPixelRect rect = PixelsOf(image, area);
    int hits = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            hits += Is(image.At(x, y), colour) ? 1 : 0;
    return PixelCount(rect) ? double(hits) / PixelCount(rect) : 0.0;
}

// The share of the area's pixels that differ between two screenshots of one size (1 when the sizes differ): what
// moves there.
inline double ChangedShare(const cWindowImage& before, const cWindowImage& after, const sArea& area)
{
    if (before.width != after.width || before.height != after.height)
        return 1.0;
    const sPixelRect rect = PixelsOf(after, area);
    int changed = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            changed += Coarse(before.At(x, y)) != Coarse(after.At(x, y)) ? 1 : 0;
    return PixelCount(rect) ? double(changed) / PixelCount(rect) : 0.0;
}

// A picture holds at least this many colours, none of them over this share of the area, and is not near black.
constexpr int kPictureColours = 24;
constexpr double kPictureCommonest = 0.5;
constexpr double kPictureBrightness = 24.0;

// Empty when the area shows a picture; else why not, naming the area, for a test's failure message.
inline std::string PictureFault(const cWindowImage& image, const sArea& area, const std::string& what)
{
    const sAreaLook look = LookOf(image, area);
    std::ostringstream fault;
    fault << what << " (" << area.left << ", " << area.top << ")-(" << area.right << ", " << area.bottom << "): ";
    if (look.brightness < kPictureBrightness)
        fault << "black, brightness " << look.brightness;
    else if (look.colours < kPictureColours || look.commonest > kPictureCommonest)
        fault << "flat, " << look.colours << " colours, the commonest on " << look.commonest << " of it";
    else
        return {};
    return fault.str();
}

// Empty when the area shows the dialogs' and pop-ups' page: a picture (its grain and lattice, not one flat fill)
// that is dark blue on average, the panels' colour; else why not, naming the area.
inline std::string PanelPageFault(const cWindowImage& image, const sArea& area, const std::string& what)
{
    const std::string fault = PictureFault(image, area, what);
    if (!fault.empty())
        return fault;
    const sRgb mean = MeanOf(image, area);
    if (mean.b - mean.r >= 30 && mean.b <= 150)
        return {};
    std::ostringstream out;
    out << what << ": not the panels' dark blue, mean " << mean.r << " " << mean.g << " " << mean.b;
    return out.str();
}

// The goals window's page a level opens with, left of its goals and medal rows (window fractions).
constexpr sArea kGoalsPage = {0.273, 0.323, 0.293, 0.674};

inline bool ShowsGoalsWindow(const cWindowImage& image)
{
    return PanelPageFault(image, kGoalsPage, "the goals window's page").empty();
}

// A question's answer button at a point the log names: cream, warmer than the blue-white snow and sea of the map
// beneath it, in a small box on the button's face (not its caption's letters alone).
inline bool ShowsAnswerButton(const cWindowImage& image, const PlayerEyes::sPoint& at)
{
    const sRgb face = MeanOf(image, {at.x - 0.015, at.y - 0.008, at.x + 0.015, at.y + 0.008});
    return face.r >= face.b + 8;
}

inline int Brightness(uint32_t rgb)
{
    return (int(rgb >> 16 & 0xff) + int(rgb >> 8 & 0xff) + int(rgb & 0xff)) / 3;
}

// Sharp edges in an area: neighbouring pixels whose brightness differs by at least kEdgeContrast. Pairs side by
// side (across) mark the upright strokes of letters; pairs one above the other (down) mark a level line. A smooth
// picture (sky, snow, a page's grain) has almost none; a hill's outline crosses a row once or twice.
enum class eEdges
{
    Across,
    Down,
};
constexpr int kEdgeContrast = 24;

inline int EdgeCount(const cWindowImage& image, const sPixelRect& rect, eEdges direction)
{
    const int dx = direction == eEdges::Across ? 1 : 0;
    const int dy = 1 - dx;
    int edges = 0;
    for (int y = rect.top; y + dy < rect.bottom; ++y)
        for (int x = rect.left; x + dx < rect.right; ++x)
            edges += std::abs(Brightness(image.At(x, y)) - Brightness(image.At(x + dx, y + dy))) >= kEdgeContrast;
    return edges;
}

// Empty when nothing of the loading screen shows: its title, the caption under its bar (letters: more than two
// edges a row across them) and its bar's frame (a level line over more than half the width it spans); else what
// shows, for a test's failure message. The areas lie where the main menu and the dialogs have smooth picture
// only, between and away from their own buttons and texts.
inline std::string LoadingScreenFault(const cWindowImage& image)
{
    struct sMark
    {
        const char* what;
        sArea area;
        eEdges edges;
    };
    const sMark marks[] = {
        {"the loading screen's title", AreaAround(512, 420, 100, 8), eEdges::Across},
        {"the loading screen's caption", AreaAround(512, 80, 130, 8), eEdges::Across},
        {"the loading bar's frame", AreaAround(512, 120, 290, 18), eEdges::Down},
    };
    std::string faults;
    for (const sMark& mark : marks)
    {
        const sPixelRect rect = PixelsOf(image, mark.area);
        const int edges = EdgeCount(image, rect, mark.edges);
        const int limit = mark.edges == eEdges::Across ? 2 * (rect.bottom - rect.top) : (rect.right - rect.left) / 2;
        if (edges > limit)
            faults += std::string(mark.what) + " shows: " + std::to_string(edges) + " sharp edges, at most " +
                      std::to_string(limit) + " in a smooth picture\n";
    }
    return faults;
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
