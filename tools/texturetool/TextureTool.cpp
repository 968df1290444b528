#include "tools/texturetool/TextureTool.h"

#include "tools/texturetool/AwardRoomPictures.h"
#include "tools/texturetool/CardTablePictures.h"
#include "tools/texturetool/IspyPictures.h"
#include "tools/texturetool/PanelPictures.h"
#include "tools/texturetool/ParticlePictures.h"
#include "tools/texturetool/TerrainPictures.h"
#include "tools/texturetool/TextureShapes.h"

#include "engine/graphics/textures/image/DdsFile.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "platform/gpu/GpuTypes.h"
#include "tools/common/ToolFiles.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace
{
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// White whose alpha falls from 1 at the centre to 0 at the rim of a disc `margin` texels inside a square of `size`.
uint32_t SoftDiscPixel(uint32_t size, float margin, uint32_t x, uint32_t y)
{
    const float centre = float(size) / 2.0f, radius = centre - margin;
    const float d = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre) / radius;
    const float alpha = std::clamp(1.0f - d * d, 0.0f, 1.0f);
    return Argb(uint32_t(std::lround(alpha * 255.0f)), 255, 255, 255);
}

// The cell's colour at (x, y) inside it (0 .. kAtlasCell - 1); the border row and column are transparent.
uint32_t CellPixel(uint32_t cell, uint32_t x, uint32_t y)
{
    if (x == 0 || y == 0 || x == kAtlasCell - 1 || y == kAtlasCell - 1)
        return 0;
    switch (cell)
    {
    case 0: return 0xffffffffu;
    case 1: return SoftDiscPixel(kAtlasCell, 2.0f, x, y);
    case 2:
    {
        const uint32_t t = y * 255 / (kAtlasCell - 1);
        return Argb(255, 200 + t * 55 / 255, 225 + t * 30 / 255, 255);
    }
    default:
    {
        const uint32_t cx = x / 8, cy = y / 8;
        if (cx == 0 && cy == 0)
            return 0xffff0000u;
        return (cx + cy) % 2 ? 0xff606060u : 0xffc0c0c0u;
    }
    }
}

// Inside the arrow's shape, (x, y) from its tip: a straight left edge, a slanted right edge down to the head's
// base, and a stem leaning down to the right from the middle of the base.
bool InArrow(int x, int y)
{
    if (x < 0 || y < 0)
        return false;
    const bool head = y <= 16 && 3 * x <= 2 * y && x + y <= 27 - x / 2;
    const bool stem = y >= 11 && y <= 22 && x >= 3 + (y - 11) / 2 && x <= 6 + (y - 11) / 2;
    return head || stem;
}

// White arrow with a one-texel black outline; transparent outside.
uint32_t ArrowPixel(uint32_t x, uint32_t y)
{
    const int ax = int(x) - int(kCursorHotSpot), ay = int(y) - int(kCursorHotSpot);
    if (!InArrow(ax, ay))
        return 0;
    const bool edge = !InArrow(ax - 1, ay) || !InArrow(ax + 1, ay) || !InArrow(ax, ay - 1) || !InArrow(ax, ay + 1);
    return edge ? 0xff000000u : 0xffffffffu;
}

// The demolish cursor: the same arrow, filled red, with a red cross in the free lower right corner.
uint32_t DemolishPixel(uint32_t x, uint32_t y)
{
    const int cx = int(x) - 23, cy = int(y) - 23;
    if (std::abs(cx) <= 7 && std::abs(cy) <= 7 && std::abs(std::abs(cx) - std::abs(cy)) <= 1)
        return 0xffd02020u;
    const uint32_t arrow = ArrowPixel(x, y);
    return arrow == 0xffffffffu ? 0xffe85030u : arrow;
}

// A mountain: its flanks fall from the peak with the slope; the top `snowLine` texels are snow.
struct cPeak
{
    float x, y, slope, snowLine;
};

uint32_t LogoPixel(uint32_t px, uint32_t py)
{
    const float centre = float(kLogoSize) / 2.0f;
    const float x = float(px) + 0.5f, y = float(py) + 0.5f;
    const float d = std::hypot(x - centre, y - centre);
    if (d > 60.0f)
        return 0;
    if (d > 56.0f)
        return 0xffffffffu;
    if (y > 96.0f)
        return 0xfff4f8ffu;
    for (const cPeak& peak : {cPeak{50.0f, 34.0f, 1.1f, 14.0f}, cPeak{86.0f, 50.0f, 0.9f, 10.0f}})
    {
        const float top = peak.y + std::fabs(x - peak.x) * peak.slope;
        if (y >= top)
            return y < peak.y + peak.snowLine ? 0xffffffffu : 0xff5a6f8cu;
    }
    const uint32_t t = uint32_t(std::clamp(y / 96.0f, 0.0f, 1.0f) * 255.0f);
    return Argb(255, 30 + t * 110 / 255, 60 + t * 120 / 255, 120 + t * 110 / 255);
}

uint32_t Mix(uint32_t from, uint32_t to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0xff000000u;
    for (uint32_t shift : {0u, 8u, 16u})
    {
        const float a = float((from >> shift) & 0xff), b = float((to >> shift) & 0xff);
        out |= uint32_t(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

// The backdrop's layers, back to front, by their top edge at screen column x (y grows downwards, 768 high).
float MountainLine(float x)
{
    const float a = (x - 290.0f) / 150.0f, b = (x - 780.0f) / 180.0f;
    return 420.0f - 120.0f * std::exp(-a * a) - 150.0f * std::exp(-b * b) + 8.0f * std::sin(x / 37.0f);
}

float MidSlopeLine(float x)
{
    return 500.0f + 45.0f * std::sin(x / 230.0f + 0.6f);
}

float NearSlopeLine(float x)
{
    return 610.0f - 0.11f * x + 18.0f * std::sin(x / 140.0f);
}

// A fir standing on a slope: its foot `depth` texels below the slope's line, three tiers of branches.
struct cFir
{
    float x, depth, height;
    bool nearSlope;
};

constexpr cFir kFirs[] = {{70.0f, 20.0f, 120.0f, true},   {150.0f, 45.0f, 150.0f, true}, {905.0f, 30.0f, 110.0f, true},
                          {975.0f, 60.0f, 160.0f, true},   {250.0f, 12.0f, 55.0f, false}, {285.0f, 18.0f, 70.0f, false},
                          {640.0f, 10.0f, 50.0f, false},   {690.0f, 16.0f, 64.0f, false}, {725.0f, 8.0f, 46.0f, false},
                          {470.0f, 14.0f, 44.0f, false}};

bool InFir(const cFir& fir, float x, float y)
{
    const float foot = (fir.nearSlope ? NearSlopeLine(fir.x) : MidSlopeLine(fir.x)) + fir.depth;
    const float top = foot - fir.height, dx = std::fabs(x - fir.x);
    if (y < top || y > foot)
        return false;
    if (y > foot - 0.12f * fir.height)
        return dx < 0.05f * fir.height;
    const float tiers = (y - top) / (0.88f * fir.height) * 3.0f;
    const float tier = std::floor(tiers);
    return dx < (0.08f + 0.07f * tier + 0.16f * (tiers - tier)) * fir.height;
}

uint32_t MenuBackdropPixel(uint32_t px, uint32_t py)
{
    const float x = (float(px) + 0.5f) * 1024.0f / float(kMenuBackdropSize);
    const float y = (float(py) + 0.5f) * 768.0f / float(kMenuBackdropSize);
    for (const cFir& fir : kFirs)
        if (fir.nearSlope && InFir(fir, x, y))
            return 0xff1c3a30u;
    const float nearLine = NearSlopeLine(x);
    if (y >= nearLine)
        return Mix(0xfff6f9ffu, 0xffd4e0f2u, (y - nearLine) / 260.0f);
    for (const cFir& fir : kFirs)
        if (!fir.nearSlope && InFir(fir, x, y))
            return 0xff2e5048u;
    const float midLine = MidSlopeLine(x);
    if (y >= midLine)
        return Mix(0xffe8eef8u, 0xffbccbe2u, (y - midLine) / 160.0f);
    const float mountainLine = MountainLine(x);
    if (y >= mountainLine)
        return Mix(0xffdce6f4u, 0xff8ea4c6u, (y - mountainLine) / 180.0f);
    return Mix(0xff1e3c78u, 0xffb4cdeau, y / 420.0f);
}

template <typename Pixel>
cDecodedImage FillImage(uint32_t width, uint32_t height, Pixel pixel)
{
    cDecodedImage image;
    image.Allocate(width, height, D3DFMT_A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t c = pixel(x, y);
            std::memcpy(image.Row(y) + size_t(x) * 4, &c, 4);
        }
    return image;
}

template <class Pixel>
cDecodedImage FillImage(uint32_t size, Pixel pixel)
{
    return FillImage(size, size, pixel);
}

// One state of the check box at (u, v) in its cell's unit square (v grows downwards): a framed box, with a check
// mark when checked; the one-texel border of the cell is transparent.
uint32_t CheckBoxPixel(uint32_t state, float u, float v, float borderU, float borderV)
{
    if (u < borderU || v < borderV || u > 1.0f - borderU || v > 1.0f - borderV)
        return 0;
    const bool checked = state == 3 || state == 4 || state == 5 || state == 7;
    const bool disabled = state >= 6;
    const float mark = std::min(SegmentDistance(u, v, 0.24f, 0.52f, 0.43f, 0.72f),
                                SegmentDistance(u, v, 0.43f, 0.72f, 0.78f, 0.28f));
    if (checked && mark < 0.08f)
        return disabled ? Argb(255, 70, 74, 82) : Argb(255, 26, 43, 82);
    const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    if (edge < 0.12f)
        return disabled ? Argb(255, 90, 95, 105) : Argb(255, 77, 141, 224);
    // Normal, hovered and pressed fills, by state.
    static const uint32_t kFill[] = {0xffeef2ffu, 0xffcfe0ffu, 0xffa8c4f0u, 0xffeef2ffu,
                                     0xffcfe0ffu, 0xffa8c4f0u, 0xff8a8f99u, 0xff8a8f99u};
    return kFill[state];
}

// A texel of an atlas of square cells that draw one shape each: the shape gets the cell's index in reading order
// and (u, v) from -1 to 1 across the cell inside its one-texel transparent border, v up.
template <class Shape>
uint32_t AtlasCellPixel(uint32_t px, uint32_t py, uint32_t cell, uint32_t size, Shape shape)
{
    const uint32_t x = px % cell, y = py % cell;
    if (x == 0 || y == 0 || x == cell - 1 || y == cell - 1)
        return 0;
    const float half = float(cell) / 2.0f;
    const float u = (float(x) + 0.5f - half) / (half - 1.0f);
    const float v = (half - float(y) - 0.5f) / (half - 1.0f);
    return shape((py / cell) * (size / cell) + px / cell, u, v);
}

// The bell: a flared body under a dome, a darker rim and a clapper.
uint32_t BellShape(float u, float v)
{
    if (v > -0.62f && v < -0.5f && std::fabs(u) < 0.8f)
        return 0xffb07d12u;
    if (std::hypot(u, v + 0.72f) < 0.14f)
        return 0xff8a5c08u;
    const bool dome = std::hypot(u, v - 0.35f) < 0.36f;
    const bool body = v >= -0.5f && v <= 0.4f && std::fabs(u) < 0.36f + (0.4f - v) * 0.42f;
    return dome || body ? 0xffe8b53au : 0;
}

// The fir: three stacked tiers over a brown trunk.
uint32_t FirShape(float u, float v)
{
    for (int tier = 0; tier < 3; ++tier)
    {
        const float base = -0.45f + 0.42f * float(tier), top = base + 0.62f;
        if (v >= base && v <= top && std::fabs(u) < (top - v) * (1.05f - 0.2f * float(tier)))
            return 0xff2e8b3eu;
    }
    return std::fabs(u) < 0.12f && v < -0.45f && v > -0.85f ? 0xff7a4a1eu : 0;
}

// The snowflake: six arms with a pair of twigs each.
uint32_t SnowflakeShape(float u, float v)
{
    float nearest = 2.0f;
    for (int arm = 0; arm < 6; ++arm)
    {
        const float angle = float(arm) * 1.0471976f, c = std::cos(angle), s = std::sin(angle);
        nearest = std::min(nearest, SegmentDistance(u, v, 0.0f, 0.0f, 0.88f * c, 0.88f * s));
        for (const float side : {0.5f, -0.5f})
        {
            const float twig = angle + side * 1.6f;
            nearest = std::min(nearest, SegmentDistance(u, v, 0.5f * c, 0.5f * s, 0.5f * c + 0.28f * std::cos(twig),
                                                        0.5f * s + 0.28f * std::sin(twig)));
        }
    }
    return nearest < 0.08f ? 0xff3d8fe0u : 0;
}

// The snowman: two snowballs with a grey outline, a black hat and an orange nose.
uint32_t SnowmanShape(float u, float v)
{
    if (std::fabs(u) < 0.26f && v > 0.5f && v < 0.86f)
        return 0xff202020u;
    if (std::fabs(u) < 0.4f && v > 0.46f && v <= 0.54f)
        return 0xff202020u;
    if (u > 0.05f && u < 0.32f && std::fabs(v - 0.22f) < 0.07f * (0.32f - u) / 0.27f + 0.01f)
        return 0xffff8c1au;
    for (const auto& [cy, radius] : {std::pair{0.22f, 0.28f}, std::pair{-0.4f, 0.46f}})
    {
        const float d = std::hypot(u, v - cy);
        if (d < radius)
            return d > radius - 0.07f ? 0xff8fa0b8u : 0xfff4f8ffu;
    }
    return 0;
}

// A card is drawn on a 100 by 140 quad: its cell's (u, v) in the card's own units, from its centre.
constexpr float kCardHalfWidth = 50.0f, kCardHalfHeight = 70.0f, kCardCorner = 9.0f;

// How deep (x, y) lies inside the card's rounded outline, in card units; negative outside.
float CardDepth(float x, float y)
{
    const float qx = std::fabs(x) - (kCardHalfWidth - kCardCorner), qy = std::fabs(y) - (kCardHalfHeight - kCardCorner);
    return kCardCorner - std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - std::min(std::max(qx, qy), 0.0f);
}

// The card's back: a round-cornered card with a dark edge and a white frame; inside, a lattice on a blue that
// deepens towards the bottom and a snowflake on a white medallion in the middle.
uint32_t CardBackShape(float u, float v)
{
    const float x = u * kCardHalfWidth, y = v * kCardHalfHeight, depth = CardDepth(x, y);
    if (depth < 0.0f)
        return 0;
    if (depth < 2.5f)
        return 0xff1a2f60u;
    if (depth < 7.0f)
        return 0xfff4f8ffu;
    const float medallion = std::hypot(x, y) / kCardHalfWidth;
    if (medallion < 0.62f)
    {
        if (const uint32_t flake = SnowflakeShape(x / 27.0f, y / 27.0f))
            return flake;
        return medallion > 0.54f ? 0xff1a2f60u : 0xfff4f8ffu;
    }
    const float lattice = std::min(std::fabs(std::fmod(x + y + 400.0f, 20.0f) - 10.0f),
                                   std::fabs(std::fmod(x - y + 400.0f, 20.0f) - 10.0f));
    const float shade = (1.0f - v) / 2.0f;
    return lattice < 1.3f ? Mix(0xff8fb0e8u, 0xff5a7cc0u, shade) : Mix(0xff3560b0u, 0xff1e3c78u, shade);
}

// The card's face: cream, warmer towards its rounded edge, inside a dark edge and a thin gold line. The card's
// picture and its small copies in two corners are drawn over it by the scene.
uint32_t CardFaceShape(float u, float v)
{
    const float x = u * kCardHalfWidth, y = v * kCardHalfHeight, depth = CardDepth(x, y);
    if (depth < 0.0f)
        return 0;
    if (depth < 2.5f)
        return 0xff1a2f60u;
    if (depth > 5.0f && depth < 6.5f)
        return 0xffe8b53au;
    return Mix(0xfffdf6e3u, 0xfff0dfb8u, std::pow(std::hypot(x / kCardHalfWidth, y / kCardHalfHeight) / 1.3f, 3.0f));
}

// The glow: white, its alpha a soft disc with four thin rays.
uint32_t GlowShape(float u, float v)
{
    const float disc = std::clamp(1.0f - std::hypot(u, v) / 0.6f, 0.0f, 1.0f);
    const float ray = std::max(std::clamp(1.0f - std::fabs(u) / 0.08f, 0.0f, 1.0f) * (1.0f - std::fabs(v)),
                               std::clamp(1.0f - std::fabs(v) / 0.08f, 0.0f, 1.0f) * (1.0f - std::fabs(u)));
    return Argb(uint32_t(std::lround(std::max(disc * disc, ray) * 255.0f)), 255, 255, 255);
}

uint32_t MiniGamePictureShape(uint32_t cell, float u, float v)
{
    switch (cell)
    {
    case 0: return BellShape(u, v);
    case 1: return PanelIconShape(4, u, v);
    case 2: return FirShape(u, v);
    case 3: return SnowflakeShape(u, v);
    case 4: return MugShape(u, v);
    case 5: return SnowmanShape(u, v);
    case 6: return PanelIconShape(0, u, v);
    case 7: return PanelIconShape(5, u, v);
    default: return 0;
    }
}

// The pictures are painted, not flat: lit from the upper left (unchanged in the middle of the cell) and darker
// along their rim, so each reads as a thing lying in the hidden-object scene and on a card.
uint32_t ShadedMiniGamePicture(uint32_t cell, float u, float v)
{
    const uint32_t colour = MiniGamePictureShape(cell, u, v);
    if (!colour)
        return 0;
    constexpr float kRim = 2.5f * 2.0f / float(kMiniGamePictureCell - 2);
    bool rim = false;
    for (const auto& [du, dv] : {std::pair{1.0f, 0.0f}, std::pair{-1.0f, 0.0f}, std::pair{0.0f, 1.0f},
                                 std::pair{0.0f, -1.0f}})
        rim = rim || !MiniGamePictureShape(cell, u + du * kRim, v + dv * kRim);
    const float light = rim ? 0.62f : 1.0f + 0.16f * (v - u);
    uint32_t out = colour & 0xff000000u;
    for (const uint32_t shift : {0u, 8u, 16u})
        out |= uint32_t(std::clamp(std::lround(float((colour >> shift) & 0xff) * light), 0l, 255l)) << shift;
    return out;
}

uint32_t MiniGameShape(uint32_t cell, float u, float v)
{
    switch (cell)
    {
    case 8: return CardBackShape(u, v);
    case 9: return CardFaceShape(u, v);
    case 10: return GlowShape(u, v);
    default: return ShadedMiniGamePicture(cell, u, v);
    }
}

// Rows 0 to 2 the buildings by kind, rows 3 to 5 the other researches by level, four groups a row.
uint32_t ResearchShape(uint32_t cell, float u, float v)
{
    constexpr uint32_t columns = kResearchPicturesSize / kResearchPictureCell;
    const uint32_t row = cell / columns, column = cell % columns;
    if (row < kResearchBuildingRows)
        return ResearchBuildingShape(row, column, u, v);
    const uint32_t level = row - kResearchBuildingRows;
    return level < 3 && column < 4 ? ResearchBonusShape(level * 4 + column, u, v) : 0;
}

// The level buttons' looks by cell, row by row from the top left: normal, hovered, pressed, passed; disabled, passed
// hovered, passed pressed, and an unused cell.
constexpr uint32_t kLevelButtonColours[8] = {0xff3c78c8, 0xff6aa0e8, 0xff285090, 0xffe0b030,
                                             0xff8a8f98, 0xfff0cc60, 0xffa07818, 0x00000000};

// A disc of the cell's colour inside a white ring, on a transparent ground; the cell's centre lightens it a little.
uint32_t LevelButtonPixel(uint32_t px, uint32_t py)
{
    const uint32_t cell = (py / kLevelButtonCell) * 4 + px / kLevelButtonCell;
    const float half = float(kLevelButtonCell) / 2.0f;
    const float d = std::hypot(float(px % kLevelButtonCell) + 0.5f - half, float(py % kLevelButtonCell) + 0.5f - half) /
                    (half - 2.0f);
    const uint32_t colour = kLevelButtonColours[cell];
    if (d > 1.0f || (colour >> 24) == 0)
        return 0;
    if (d > 0.82f)
        return Argb(255, 250, 250, 250);
    return Mix(colour, 0xffffffff, std::max(0.0f, 0.35f - d * 0.5f));
}

// The player's badges by cell, row by row from the top left: each symbol's ground colour.
constexpr uint32_t kPlayerLogoGrounds[kPlayerLogoCount] = {0xff3c78c8, 0xff1f8a8a, 0xffe8c860, 0xffe0602a,
                                                          0xff7a3fb0, 0xff24406e, 0xff2e8b3e, 0xff1a2f60};

// Two snowy peaks over a snow field.
uint32_t PeaksShape(float u, float v)
{
    if (v < -0.55f)
        return 0xfff4f8ffu;
    for (const cPeak& peak : {cPeak{-0.3f, 0.6f, 1.25f, 0.32f}, cPeak{0.35f, 0.25f, 1.05f, 0.25f}})
    {
        const float top = peak.y - std::fabs(u - peak.x) * peak.slope;
        if (v <= top)
            return v > peak.y - peak.snowLine ? 0xfff4f8ffu : 0xff5a6f8cu;
    }
    return 0;
}

// A round sun with eight rays.
uint32_t SunShape(float u, float v)
{
    const float r = std::hypot(u, v);
    if (r < 0.45f)
        return 0xffffd24au;
    const bool ray = r > 0.55f && r < 0.9f && std::cos(8.0f * std::atan2(v, u)) > 0.55f;
    return ray ? 0xffffe58au : 0;
}

// Two skis crossed, with dark tips.
uint32_t CrossedSkisShape(float u, float v)
{
    for (const float side : {1.0f, -1.0f})
        if (SegmentDistance(u, v, -0.75f * side, -0.75f, 0.75f * side, 0.75f) < 0.13f)
            return std::fabs(u) > 0.58f && v > 0.0f ? 0xff202830u : 0xfff4f0e8u;
    return 0;
}

// A crescent moon and two small stars.
uint32_t MoonShape(float u, float v)
{
    if (std::hypot(u + 0.1f, v) < 0.62f && std::hypot(u - 0.18f, v - 0.16f) > 0.5f)
        return 0xfff4e8a0u;
    return std::hypot(u - 0.55f, v + 0.45f) < 0.08f || std::hypot(u - 0.25f, v + 0.72f) < 0.06f ? 0xfff4f8ffu : 0;
}

uint32_t PlayerLogoSymbol(uint32_t cell, float u, float v)
{
    switch (cell)
    {
    case 0: return PeaksShape(u, v);
    case 1: return SnowflakeShape(u, v) ? 0xfff4f8ffu : 0;
    case 2: return FirShape(u, v);
    case 3: return SunShape(u, v);
    case 4: return PanelIconShape(4, u, v);
    case 5: return SnowmanShape(u, v);
    case 6: return CrossedSkisShape(u, v);
    default: return MoonShape(u, v);
    }
}

// A badge: the symbol on its coloured disc inside a white ring, on a transparent ground.
uint32_t PlayerLogoShape(uint32_t cell, float u, float v)
{
    const float r = std::hypot(u, v);
    if (r > 0.96f)
        return 0;
    if (r > 0.84f)
        return 0xfff4f8ffu;
    const float inner = 0.74f;
    const uint32_t symbol = PlayerLogoSymbol(cell, u / inner, v / inner);
    return symbol ? symbol : kPlayerLogoGrounds[cell];
}

// What sets the two figures apart; everything else they share.
struct cFigureLook
{
    bool male;
    uint32_t jacket, trousers, boots, skis, hat, hatBand;
};

constexpr cFigureLook kFigureLooks[2] = {
    {true, 0xff2a6fc0u, 0xff2b2f3au, 0xff505a66u, 0xffff8c1au, 0xffff8c1au, 0xffc05f00u},
    {false, 0xffd0453au, 0xff3a2f4au, 0xffe8eef8u, 0xff2ab0b0u, 0xfff4f8ffu, 0xffe05a8au},
};

constexpr uint32_t kSkin = 0xfff1c27du;
constexpr uint32_t kGlove = 0xff202830u;
constexpr uint32_t kHair = 0xffc8902au;

// The hat, the hair and the face, top to bottom: the man wears goggles on an orange cap, the woman a bobble hat
// and two braids.
uint32_t FigureHead(const cFigureLook& look, float u, float v)
{
    if (look.male && v > 1.12f && v < 1.26f && std::fabs(u) < 0.37f)
        return std::hypot(std::fabs(u) - 0.15f, (v - 1.19f) * 1.6f) < 0.1f ? 0xffffc040u : kGlove;
    if (!look.male && std::hypot(u, v - 1.5f) < 0.15f)
        return look.hatBand;
    if (std::hypot(u, v - 1.08f) < 0.4f && v > 1.08f)
        return v < 1.2f ? look.hatBand : look.hat;
    if (!look.male && std::fabs(std::fabs(u) - 0.38f) < 0.09f && v > 0.2f && v < 1.08f)
        return v < 0.3f ? look.hatBand : (int(v * 12.0f) % 2 ? kHair : 0xffa87020u);
    if (std::hypot(u, v - 0.9f) >= 0.36f)
        return 0;
    if (!look.male && v > 1.0f)
        return kHair;
    if (std::hypot(std::fabs(u) - 0.13f, v - 0.95f) < 0.05f)
        return 0xff2a2a2au;
    if (std::fabs(std::hypot(u, v - 0.98f) - 0.2f) < 0.03f && v < 0.9f)
        return 0xff9a3a2au;
    return kSkin;
}

// The left arm waves, the right one holds the skis that stand upright behind the figure.
uint32_t FigureArms(const cFigureLook& look, float u, float v)
{
    if (std::hypot(u + 0.82f, v - 1.12f) < 0.14f || std::hypot(u - 0.66f, v + 0.2f) < 0.13f)
        return kGlove;
    const float shoulder = look.male ? 0.42f : 0.36f;
    if (SegmentDistance(u, v, -shoulder, 0.35f, -0.8f, 1.02f) < 0.12f ||
        SegmentDistance(u, v, shoulder, 0.35f, 0.64f, -0.1f) < 0.12f)
        return look.jacket;
    return 0;
}

uint32_t FigureBody(const cFigureLook& look, float u, float v)
{
    const float half = look.male ? 0.46f : 0.38f;
    if (!look.male && v > 0.4f && v < 0.58f && std::fabs(u) < 0.3f)
        return 0xffffd24au;
    if (v > -0.6f && v < 0.5f && std::fabs(u) < half + 0.04f * (0.5f - v))
    {
        if (std::fabs(u) < 0.025f)
            return 0xff202830u;
        return v > 0.0f && v < 0.12f ? 0xfff4f8ffu : look.jacket;
    }
    if (v > -1.7f && v <= -0.6f && std::fabs(u) > 0.03f && std::fabs(u) < 0.38f)
        return look.trousers;
    if (v > -1.95f && v <= -1.7f && std::fabs(u) > 0.02f && std::fabs(u) < 0.46f)
        return look.boots;
    return 0;
}

// Two skis standing on their tails, their rounded tips up, each with a dark stripe down its middle.
uint32_t FigureSkis(const cFigureLook& look, float u, float v)
{
    for (const float centre : {0.7f, 0.86f})
    {
        const float du = std::fabs(u - centre);
        const bool tip = v > 1.5f && std::hypot(du, v - 1.5f) < 0.07f;
        if (tip || (du < 0.07f && v > -1.95f && v <= 1.5f))
            return du < 0.015f ? 0xff202830u : look.skis;
    }
    return 0;
}

// A skier from the front at (u, v): u from -1 to 1 across the cell, v from -2 to 2 upwards; 0 outside.
uint32_t FigureShape(const cFigureLook& look, float u, float v)
{
    for (const auto part : {FigureHead, FigureArms, FigureBody, FigureSkis})
        if (const uint32_t colour = part(look, u, v))
            return colour;
    return 0;
}

// The figure inside a one-texel dark outline, so it stands out on snow and on the sky alike.
uint32_t PlayerFigurePixel(uint32_t px, uint32_t py)
{
    const uint32_t x = px % kPlayerFigureWidth, y = py;
    if (x == 0 || y == 0 || x == kPlayerFigureWidth - 1 || y == kPlayerFigureHeight - 1)
        return 0;
    const cFigureLook& look = kFigureLooks[px / kPlayerFigureWidth];
    const float texel = 2.0f / float(kPlayerFigureWidth);
    const float u = (float(x) + 0.5f) * texel - 1.0f, v = 2.0f - (float(y) + 0.5f) * texel;
    const uint32_t colour = FigureShape(look, u, v);
    if (!colour)
        return 0;
    const float reach = 1.5f * texel;
    const std::pair<float, float> neighbours[] = {{reach, 0.0f}, {-reach, 0.0f}, {0.0f, reach}, {0.0f, -reach}};
    for (const auto& [du, dv] : neighbours)
        if (!FigureShape(look, u + du, v + dv))
            return 0xff1a2233u;
    return colour;
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

uint32_t PanelIconShape(uint32_t icon, float u, float v)
{
    const float r = std::hypot(u, v);
    switch (icon)
    {
    case 0: // coin: a gold disc with a darker rim and a bar across its face
        if (r > 0.85f)
            return 0;
        return r > 0.68f || (std::fabs(u) < 0.12f && std::fabs(v) < 0.45f) ? 0xffb8860bu : 0xffffd24au;
    case 1: // hard hat: a dome over a brim
        if (v > -0.1f && u * u + (v + 0.1f) * (v + 0.1f) < 0.62f)
            return 0xffff8c1au;
        return v > -0.35f && v <= -0.1f && std::fabs(u) < 0.92f ? 0xffc05f00u : 0;
    case 2: // planks: three boards with dark ends
        for (const float centre : {0.5f, 0.0f, -0.5f})
            if (std::fabs(v - centre) < 0.18f && std::fabs(u) < 0.88f)
                return std::fabs(u) > 0.76f ? 0xff7a4a1eu : 0xffc68642u;
        return 0;
    case 3: // tourist: a head over a blue body
        if (std::hypot(u, v - 0.5f) < 0.26f)
            return 0xfff1c27du;
        return v < 0.2f && v > -0.9f && std::fabs(u) < 0.25f + (0.2f - v) * 0.25f ? 0xff3a7bd5u : 0;
    case 4: // star: five points
    {
        const float angle = std::atan2(u, v);
        const float reach = 0.42f + 0.5f * std::pow(std::fabs(std::cos(2.5f * angle)), 4.0f);
        return r < reach ? 0xffffd700u : 0;
    }
    case 5: // research flask: a green bulb under a glass neck
        if (std::hypot(u, v + 0.3f) < 0.58f)
            return 0xff4cc46au;
        return std::fabs(u) < 0.17f && v > 0.1f && v < 0.85f ? 0xffdde6eeu : 0;
    default: return 0;
    }
}

cDecodedImage MakeAtlas()
{
    return FillImage(kAtlasSize, [](uint32_t x, uint32_t y) {
        return CellPixel((y / kAtlasCell) * 2 + x / kAtlasCell, x % kAtlasCell, y % kAtlasCell);
    });
}

cDecodedImage MakeCheckBoxAtlas()
{
    constexpr uint32_t cellWidth = kCheckBoxAtlasWidth / 4, cellHeight = kCheckBoxAtlasHeight / 2;
    return FillImage(kCheckBoxAtlasWidth, kCheckBoxAtlasHeight, [](uint32_t x, uint32_t y) {
        const uint32_t state = (y / cellHeight) * 4 + x / cellWidth;
        const float u = (float(x % cellWidth) + 0.5f) / float(cellWidth);
        const float v = (float(y % cellHeight) + 0.5f) / float(cellHeight);
        return CheckBoxPixel(state, u, v, 1.0f / float(cellWidth), 1.0f / float(cellHeight));
    });
}

cDecodedImage MakeButtonAtlas()
{
    struct sLook
    {
        uint32_t alpha, face, rim, rimWidth;
    };
    // normal (a white face, so the button shows its scene colour as it is, in a soft frame), hovered (a dark frame),
    // pressed (darker face, dark frame), disabled (dim and half transparent)
    static constexpr sLook kLooks[] = {{255, 255, 180, 2}, {255, 255, 90, 3}, {255, 200, 90, 3}, {140, 150, 150, 2}};
    constexpr uint32_t cellWidth = kButtonAtlasWidth / 2, cellHeight = kButtonAtlasHeight / 2;
    constexpr float kCorner = 6.0f;
    return FillImage(kButtonAtlasWidth, kButtonAtlasHeight, [](uint32_t x, uint32_t y) {
        const sLook& look = kLooks[(y / cellHeight) * 2 + x / cellWidth];
        // How far inside the rounded outline the texel's centre lies.
        const float cx = float(x % cellWidth) + 0.5f, cy = float(y % cellHeight) + 0.5f;
        const float dx = std::max(0.0f, std::max(kCorner - cx, cx - (float(cellWidth) - kCorner)));
        const float dy = std::max(0.0f, std::max(kCorner - cy, cy - (float(cellHeight) - kCorner)));
        const float inside = kCorner - std::hypot(dx, dy);
        if (inside <= 0.0f)
            return 0u;
        const uint32_t grey = inside < float(look.rimWidth) ? look.rim : look.face;
        return Argb(look.alpha, grey, grey, grey);
    });
}

cDecodedImage MakeParticleDisc()
{
    return FillImage(kParticleDiscSize, [](uint32_t x, uint32_t y) { return SoftDiscPixel(kParticleDiscSize, 0.5f, x, y); });
}

cDecodedImage MakeCursorArrow()
{
    return FillImage(kCursorSize, ArrowPixel);
}

cDecodedImage MakeDemolishCursor()
{
    return FillImage(kCursorSize, DemolishPixel);
}

cDecodedImage MakeStudioLogo()
{
    return FillImage(kLogoSize, LogoPixel);
}

cDecodedImage MakeMenuBackdrop()
{
    return FillImage(kMenuBackdropSize, MenuBackdropPixel);
}

cDecodedImage MakeMapBackdrop()
{
    return FillImage(kMapBackdropSize, MapSeaPixel);
}

cDecodedImage MakeMapIsland()
{
    return FillImage(kMapIslandSize, MapIslandPixel);
}

cDecodedImage MakeLevelButtons()
{
    return FillImage(kLevelButtonsWidth, kLevelButtonsHeight, LevelButtonPixel);
}

cDecodedImage MakePanelIcons()
{
    return FillImage(kPanelIconsSize, [](uint32_t x, uint32_t y) {
        return AtlasCellPixel(x, y, kPanelIconCell, kPanelIconsSize, PanelIconShape);
    });
}

cDecodedImage MakeMiniGamePictures()
{
    return FillImage(kMiniGamePicturesSize, [](uint32_t x, uint32_t y) {
        return AtlasCellPixel(x, y, kMiniGamePictureCell, kMiniGamePicturesSize, MiniGameShape);
    });
}

cDecodedImage MakeAwardCups()
{
    return FillImage(kAwardCupsSize, [](uint32_t x, uint32_t y) {
        return AtlasCellPixel(x, y, kAwardCupCell, kAwardCupsSize, AwardCupShape);
    });
}

cDecodedImage MakePortraits()
{
    return FillImage(kPortraitsWidth, kPortraitsHeight, [](uint32_t x, uint32_t y) {
        return AtlasCellPixel(x, y, kPortraitCell, kPortraitsWidth, PortraitShape);
    });
}

cDecodedImage MakeResearchPictures()
{
    return FillImage(kResearchPicturesSize, [](uint32_t x, uint32_t y) {
        return AtlasCellPixel(x, y, kResearchPictureCell, kResearchPicturesSize, ResearchShape);
    });
}

cDecodedImage MakePlayerLogos()
{
    return FillImage(kPlayerLogosWidth, kPlayerLogosHeight, [](uint32_t x, uint32_t y) {
        return AtlasCellPixel(x, y, kPlayerLogoCell, kPlayerLogosWidth, PlayerLogoShape);
    });
}

cDecodedImage MakePlayerFigures()
{
    return FillImage(2 * kPlayerFigureWidth, kPlayerFigureHeight, PlayerFigurePixel);
}

cDecodedImage MakeFieldOverlay()
{
    constexpr uint32_t kTile = 64;
    constexpr uint32_t kShown = 32;
    return FillImage(2 * kTile, [](uint32_t x, uint32_t y) {
        const uint32_t tile = (x / kTile) + 2 * (y / kTile);
        const uint32_t u = x % kShown;
        const uint32_t v = y % kShown;
        const bool outline = u == 0 || v == 0 || u == kShown - 1 || v == kShown - 1;
        switch (tile)
        {
        case 1:
            return outline ? Argb(150, 255, 255, 255) : Argb(40, 255, 255, 255);
        case 2:
            return outline ? Argb(200, 40, 170, 60) : Argb(110, 70, 210, 90);
        case 3:
            return outline ? Argb(200, 190, 30, 30) : Argb(110, 230, 60, 50);
        default:
            return Argb(0, 0, 0, 0);
        }
    });
}

bool MakeNamedTexture(const std::string& command, cDecodedImage& image)
{
    static const std::map<std::string, cDecodedImage (*)()> kMakers = {
        {"atlas", MakeAtlas},
        {"particle", MakeParticleDisc},
        {"cursor", MakeCursorArrow},
        {"demolish_cursor", MakeDemolishCursor},
        {"logo", MakeStudioLogo},
        {"checkbox", MakeCheckBoxAtlas},
        {"button", MakeButtonAtlas},
        {"backdrop", MakeMenuBackdrop},
        {"panel_icons", MakePanelIcons},
        {"overlay", MakeFieldOverlay},
        {"minigames", MakeMiniGamePictures},
        {"award_cup", MakeAwardCups},
        {"portraits", MakePortraits},
        {"research", MakeResearchPictures},
        {"level_buttons", MakeLevelButtons},
        {"player_logos", MakePlayerLogos},
        {"player_figures", MakePlayerFigures},
        {"map_backdrop", MakeMapBackdrop},
        {"map_island", MakeMapIsland},
        {"terrain_snow", MakeTerrainSnow},
        {"terrain_water", MakeTerrainWater},
        {"terrain_slope", MakeTerrainSlope},
        {"terrain_atlas", MakeTerrainAtlas},
        {"ispy_lodge", MakeIspyLodge},
        {"award_room", MakeAwardRoom},
        {"card_table", MakeCardTable},
        {"particle_flake", MakeParticleFlake},
        {"particle_coin", MakeParticleCoin},
        {"particle_star", MakeParticleStar},
        {"panel", MakePanelAtlas},
    };
    const auto maker = kMakers.find(command);
    if (maker == kMakers.end())
        return false;
    image = maker->second();
    return true;
}

bool EncodePng(const cDecodedImage& image, std::vector<uint8_t>& png)
{
    png.clear();
    if (image.format != D3DFMT_A8R8G8B8 || image.bytes.empty())
        return false;
    std::vector<uint8_t> rgba(image.bytes);
    SwapRedBlue(rgba.data(), size_t(image.width) * image.height);
    return stbi_write_png_to_func(AppendBytes, &png, int(image.width), int(image.height), 4, rgba.data(),
                                  int(image.width * 4)) != 0;
}

bool ConvertToDds(const std::vector<uint8_t>& imageFile, uint32_t format, std::vector<uint8_t>& dds, std::string* error)
{
    cDecodedImage image, converted;
    if (!DecodeImageFile(imageFile.data(), imageFile.size(), image, error))
        return false;
    if (!ConvertImage(image, format, converted) || !WriteDds(converted, dds))
    {
        *error = "a DDS cannot hold that format";
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    return ReadFileBytes(path, bytes);
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return ReplaceFileWith(path, std::string(bytes.begin(), bytes.end()));
}
