#include "tools/texturetool/TextureShapes.h"
#include "tools/texturetool/TextureTool.h"

#include <algorithm>
#include <cmath>

// The level map's pictures: a winter sea seen from above and the snowy islands laid on it. Both are drawn from the
// same smooth noise, so the sea's swell and the islands' hills share one hand; colours stay within the menus' blues
// and snow whites.
namespace
{
struct sShade
{
    float r, g, b, a;
};

sShade Blend(const sShade& from, const sShade& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

sShade Scaled(const sShade& shade, float light)
{
    return {shade.r * light, shade.g * light, shade.b * light, shade.a};
}

uint32_t Packed(const sShade& shade)
{
    const auto channel = [](float value) { return uint32_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    return channel(shade.a) << 24 | channel(shade.r) << 16 | channel(shade.g) << 8 | channel(shade.b);
}

} // namespace

float LatticeValue(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

float SmoothNoise(float x, float y, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const float top = LatticeValue(ix, iy, seed) + (LatticeValue(ix + 1, iy, seed) - LatticeValue(ix, iy, seed)) * sx;
    const float bottom =
        LatticeValue(ix, iy + 1, seed) + (LatticeValue(ix + 1, iy + 1, seed) - LatticeValue(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

namespace
{

// Four octaves of the noise, each half as strong as the one before; about 0 to 1.
float LayeredNoise(float x, float y, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f;
    for (int octave = 0; octave < 4; ++octave, weight *= 0.5f)
        sum += weight * SmoothNoise(x * float(1 << octave), y * float(1 << octave), seed + uint32_t(octave));
    return sum / 0.9375f;
}

constexpr sShade kDeepSea{0.07f, 0.22f, 0.38f, 1.0f};
constexpr sShade kOpenSea{0.15f, 0.38f, 0.56f, 1.0f};
constexpr sShade kShallows{0.33f, 0.66f, 0.74f, 1.0f};
constexpr sShade kFoam{0.9f, 0.95f, 1.0f, 1.0f};
constexpr sShade kIce{0.86f, 0.93f, 0.98f, 1.0f};
constexpr sShade kRock{0.42f, 0.44f, 0.5f, 1.0f};
constexpr sShade kSnow{0.96f, 0.98f, 1.0f, 1.0f};
constexpr sShade kSnowShadow{0.68f, 0.76f, 0.9f, 1.0f};
constexpr sShade kFir{0.1f, 0.27f, 0.22f, 1.0f};

} // namespace

// The sea at (x, y) of a 1024 by 768 screen: the swell's depth from the noise, crests of waves in long rows, a
// few drifting ice floes, and the edges darkening like an old chart's.
uint32_t MapSeaPixel(uint32_t px, uint32_t py)
{
    const float x = (float(px) + 0.5f) * 1024.0f / float(kMapBackdropSize);
    const float y = (float(py) + 0.5f) * 768.0f / float(kMapBackdropSize);
    const float depth = LayeredNoise(x / 260.0f, y / 200.0f, 11u);
    sShade sea = Blend(kDeepSea, kOpenSea, depth * 1.4f - 0.2f);
    const float wave = std::sin(y / 9.0f + 6.0f * LayeredNoise(x / 90.0f, y / 70.0f, 23u));
    sea = Blend(sea, kFoam, std::max(0.0f, wave - 0.82f) * 1.6f * depth);
    const float floe = LayeredNoise(x / 60.0f, y / 45.0f, 37u);
    if (floe > 0.74f)
        sea = Blend(sea, floe > 0.77f ? kIce : kShallows, 0.85f);
    const float edge = std::min({x, 1024.0f - x, y, 768.0f - y}) / 140.0f;
    return Packed(Scaled(sea, 0.72f + 0.28f * std::min(edge, 1.0f)));
}

namespace
{
// A fir seen from above where the lattice cell of (x, y) plants one: a dark disc with a lit side, its cell's
// chance given by the noise so firs gather in woods.
bool FirAt(float x, float y, float& light)
{
    constexpr float kCell = 0.085f;
    const int cx = int(std::floor(x / kCell)), cy = int(std::floor(y / kCell));
    if (LatticeValue(cx, cy, 71u) > LayeredNoise(float(cx) * 0.35f, float(cy) * 0.35f, 53u) - 0.25f)
        return false;
    const float fx = (float(cx) + 0.3f + 0.4f * LatticeValue(cx, cy, 72u)) * kCell;
    const float fy = (float(cy) + 0.3f + 0.4f * LatticeValue(cx, cy, 73u)) * kCell;
    const float d = std::hypot(x - fx, y - fy) / (0.32f * kCell);
    light = 1.0f - 0.35f * std::clamp((x - fx + y - fy) / (0.32f * kCell), -1.0f, 1.0f);
    return d < 1.0f;
}

} // namespace

// A snowy island filling its square, corners too, so locations placed anywhere on it stand on land: a ragged
// coast inside a ring of surf and shallows (which fade into the sea before the square's edge), a rim of rocks,
// snow over hills lit from the top left, and woods of firs.
uint32_t MapIslandPixel(uint32_t px, uint32_t py)
{
    const float x = (float(px) + 0.5f) / float(kMapIslandSize) * 2.0f - 1.0f;
    const float y = (float(py) + 0.5f) / float(kMapIslandSize) * 2.0f - 1.0f;
    const float angle = std::atan2(y, x);
    const float coast = 0.86f + 0.025f * std::sin(3.0f * angle + 0.7f) + 0.02f * std::sin(7.0f * angle + 2.1f) +
                        0.05f * (LayeredNoise(x * 3.0f + 4.0f, y * 3.0f + 4.0f, 5u) - 0.5f);
    // A rounded square's measure: 1 on the square's sides, a little less towards its corners.
    const float reach = std::cbrt(std::fabs(x * x * x) + std::fabs(y * y * y));
    const float d = reach / coast;
    constexpr float kSurf = 1.04f, kClear = 1.13f;
    if (d > kClear)
        return 0;
    if (d > 1.0f)
    {
        const sShade water = Blend(kShallows, kFoam, 1.0f - std::fabs(d - kSurf) / 0.04f);
        return Packed({water.r, water.g, water.b, std::clamp((kClear - d) / (kClear - kSurf), 0.0f, 1.0f)});
    }
    if (d > 0.95f)
        return Packed(Scaled(kRock, 0.85f + 0.3f * LayeredNoise(x * 20.0f, y * 20.0f, 9u)));
    const float h = LayeredNoise(x * 2.5f, y * 2.5f, 17u);
    const float step = 0.02f;
    const float slope = (LayeredNoise((x + step) * 2.5f, (y + step) * 2.5f, 17u) - h) / step;
    float light = 1.0f;
    if (FirAt(x, y, light) && d < 0.9f)
        return Packed(Scaled(kFir, light));
    return Packed(Blend(kSnow, kSnowShadow, 0.35f + slope * 0.6f + (1.0f - h) * 0.2f));
}
