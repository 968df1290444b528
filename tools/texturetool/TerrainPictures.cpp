#include "tools/texturetool/TerrainPictures.h"

#include "platform/gpu/GpuTypes.h"
#include "tools/texturetool/TexelColour.h"
#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

// The ground is seen from above and a little from the front, lit from the upper left: rocks and firs are shaded on
// their lower right and throw a blue-grey shadow that way, so the field reads with the buildings' light.
namespace terrain_art
{
constexpr float kTau = 6.28318531f;

using texel::Blend;
using texel::Over;
using texel::Packed;
using texel::Rgb;
using texel::sColour;

// A fixed pseudo-random value from 0 to 1 for a lattice point.
float Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise from 0 to 1 over a lattice of `period` points a side that wraps, at (x, y) in lattice units.
float WrappedNoise(float x, float y, int32_t period, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const auto at = [&](int32_t dx, int32_t dy) {
        const int32_t ix = ((int32_t(fx) + dx) % period + period) % period;
        const int32_t iy = ((int32_t(fy) + dy) % period + period) % period;
        return Hash(ix, iy, seed);
    };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Octaves of wrapped noise over a square of `size` texels that repeats seamlessly; `period` lattice points a side
// in the first octave, twice as many in each next one at half the weight.
float WrappedFractal(float px, float py, float size, int32_t period, int32_t octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int32_t octave = 0; octave < octaves; ++octave, period *= 2, weight *= 0.5f)
    {
        sum += weight * WrappedNoise(px / size * float(period), py / size * float(period), period, seed + octave);
        total += weight;
    }
    return sum / total;
}

sColour SnowTexel(uint32_t x, uint32_t y)
{
    const float px = float(x), py = float(y), size = float(kTerrainSnowSize);
    const float drift = WrappedFractal(px, py, size, 3, 5, 11);
    sColour c = Blend(Rgb(198, 214, 238), Rgb(252, 253, 255), 0.15f + 1.2f * (drift - 0.3f));
    const float grain = Hash(int32_t(x), int32_t(y), 5) - 0.5f;
    c = Blend(c, grain > 0 ? Rgb(255, 255, 255) : Rgb(190, 204, 228), std::fabs(grain) * 0.18f);
    if (Hash(int32_t(x), int32_t(y), 7) > 0.9965f)
        c = Rgb(255, 255, 255);
    return c;
}

sColour WaterTexel(uint32_t x, uint32_t y)
{
    const float px = float(x), py = float(y), size = float(kTerrainWaterSize);
    const float depth = WrappedFractal(px, py, size, 4, 4, 21);
    sColour c = Blend(Rgb(30, 86, 140), Rgb(66, 134, 188), depth * 1.4f - 0.2f);
    const float warp = 4.0f * WrappedFractal(px, py, size, 6, 2, 23);
    const float wave = std::sin(kTau * (9.0f * px + 5.0f * py) / size + warp);
    c = Blend(c, Rgb(150, 198, 232), std::clamp((wave - 0.86f) / 0.14f, 0.0f, 1.0f) * 0.45f);
    const float wave2 = std::sin(kTau * (-6.0f * px + 11.0f * py) / size + 1.3f * warp);
    c = Blend(c, Rgb(20, 66, 118), std::clamp((wave2 - 0.8f) / 0.2f, 0.0f, 1.0f) * 0.3f);
    if (Hash(int32_t(x), int32_t(y), 27) > 0.9985f && wave > 0.5f)
        c = Rgb(236, 246, 255);
    return c;
}

// The groomed slope: corduroy across the fall line, lightly shaded, and skiers' tracks swinging down it (each a
// pair of grooves) that meet themselves where the texture repeats.
sColour SlopeTexel(uint32_t ix, uint32_t iy)
{
    const float x = float(ix) + 0.5f, y = float(iy) + 0.5f, size = float(kTerrainSlopeSize);
    const float shade = WrappedFractal(x, y, size, 4, 4, 31);
    sColour c = Blend(Rgb(200, 216, 242), Rgb(234, 242, 255), shade * 1.4f - 0.2f);
    const float cord = 0.5f + 0.5f * std::sin(kTau * y / 6.0f);
    c = Blend(c, Rgb(172, 192, 230), 0.55f * cord * cord * cord);
    struct sTrack
    {
        float centre, swing, turns, phase;
    };
    for (const sTrack& t : {sTrack{70, 30, 3, 0}, sTrack{200, 22, 4, 2.1f}, sTrack{330, 36, 2, 4.0f},
                            sTrack{450, 26, 5, 1.2f}})
    {
        const float track = t.centre + t.swing * std::sin(kTau * t.turns * y / size + t.phase);
        if (std::fabs(x - track) < 1.4f || std::fabs(x - track - 5.0f) < 1.4f)
            c = Blend(c, Rgb(150, 172, 216), 0.6f);
    }
    return c;
}

// The shore's ice rim, t from 0 at the land to 1 toward the open water, s along the shore.
sColour ShoreTexel(float t, float s)
{
    const float ragged = WrappedFractal(s, 0.0f, float(kTerrainAtlasCell), 8, 3, 41);
    const float edge = 0.35f + 0.4f * ragged;
    const float alpha = std::clamp((edge - t) / 0.18f + 0.2f, 0.0f, 1.0f);
    sColour c = Blend(Rgb(246, 250, 255), Rgb(176, 214, 238), t / edge);
    c.a = alpha;
    return c;
}

// The slope's side: a blue-grey shade fading from the edge.
sColour SlopeSideTexel(float t)
{
    const float fade = std::max(0.0f, 1.0f - t);
    return Rgb(96, 124, 176, 0.6f * fade * fade);
}

// The road across its width (t from 0 to 1) and along it (s in texels): packed snow, white where the road's
// colour shows as it is, with two wheel ruts and darker verges; grit speckles it.
sColour RoadTexel(float t, float s)
{
    const float across = std::fabs(t - 0.5f) * 2.0f;
    const float wobble = 0.03f * (WrappedNoise(s / 16.0f, 0.0f, 8, 61) - 0.5f);
    sColour c = Rgb(255, 255, 255);
    if (std::fabs(across - 0.56f + wobble) < 0.1f)
        c = Rgb(214, 210, 206);
    if (across > 0.82f)
        c = Blend(Rgb(196, 192, 190), Rgb(176, 172, 170), (across - 0.82f) / 0.18f);
    const float grit = Hash(int32_t(t * 128.0f), int32_t(s), 63);
    if (across < 0.32f)
        return c;
    return grit > 0.93f ? Blend(c, Rgb(150, 140, 130), 0.5f) : c;
}

// --- Sprites: (u, v) from -1 to 1 across the cell, v up. ---

struct sBoulder
{
    float x, y, rx, ry;
};

// A group of rocks by number; the earlier stand further back.
const std::initializer_list<sBoulder> kRockGroups[4] = {
    {{-0.3f, 0.25f, 0.42f, 0.32f}, {0.35f, 0.1f, 0.4f, 0.34f}, {-0.05f, -0.35f, 0.55f, 0.42f}},
    {{0.0f, 0.05f, 0.72f, 0.55f}, {0.5f, -0.5f, 0.3f, 0.22f}},
    {{-0.45f, 0.4f, 0.3f, 0.24f}, {0.3f, 0.35f, 0.5f, 0.38f}, {-0.35f, -0.3f, 0.45f, 0.36f}, {0.45f, -0.45f, 0.3f, 0.24f}},
    {{0.15f, 0.3f, 0.55f, 0.45f}, {-0.4f, -0.25f, 0.42f, 0.34f}, {0.4f, -0.4f, 0.25f, 0.2f}},
};

sColour BoulderTexel(const sBoulder& b, float u, float v, uint32_t seed)
{
    const float nx = (u - b.x) / b.rx, ny = (v - b.y) / b.ry;
    const float rim = nx * nx + ny * ny;
    const float bumps = WrappedNoise((u + 1.0f) * 6.0f, (v + 1.0f) * 6.0f, 12, seed);
    if (rim > 0.92f + 0.12f * bumps)
        return {0, 0, 0, 0};
    const float nz = std::sqrt(std::max(0.0f, 1.0f - std::min(rim, 1.0f)));
    const float light = std::clamp(-0.55f * nx + 0.5f * ny + 0.67f * nz, 0.0f, 1.0f);
    sColour c = Blend(Rgb(70, 68, 74), Rgb(176, 170, 164), light);
    const float grain = WrappedNoise((u + 1.0f) * 20.0f, (v + 1.0f) * 20.0f, 40, seed + 1);
    c = Blend(c, Rgb(58, 54, 60), std::clamp((grain - 0.7f) * 2.5f, 0.0f, 1.0f) * 0.6f);
    if (ny + 0.3f * bumps > 0.55f)
        c = Blend(Rgb(214, 226, 244), Rgb(255, 255, 255), light);
    return c;
}

sColour RockTexel(uint32_t group, float u, float v)
{
    sColour c{0, 0, 0, 0};
    for (const sBoulder& b : kRockGroups[group])
    {
        const float sx = (u - b.x - 0.14f) / (b.rx * 1.1f), sy = (v - b.y + 0.16f) / (b.ry * 0.9f);
        if (sx * sx + sy * sy < 1.0f)
            c = Over(c, Rgb(96, 116, 160, 0.22f));
    }
    uint32_t seed = 50 + group * 8;
    for (const sBoulder& b : kRockGroups[group])
        c = Over(c, BoulderTexel(b, u, v, seed++));
    return c;
}

struct sFir
{
    float x, y, height;
};

const std::initializer_list<sFir> kFirGroups[4] = {
    {{0.0f, -0.85f, 1.8f}},
    {{-0.35f, -0.55f, 1.35f}, {0.35f, -0.9f, 1.45f}},
    {{-0.45f, -0.4f, 1.1f}, {0.45f, -0.5f, 1.15f}, {0.0f, -0.92f, 1.25f}},
    {{-0.2f, -0.88f, 1.75f}, {0.55f, -0.8f, 0.9f}},
};

sColour FirTexel(const sFir& f, float u, float v)
{
    const float width = 0.36f * f.height;
    const float du = u - f.x, dv = v - f.y;
    if (std::fabs(du) < 0.045f * f.height && dv > 0.0f && dv < 0.16f * f.height)
        return Rgb(92, 58, 34);
    sColour c{0, 0, 0, 0};
    for (int tier = 0; tier < 4; ++tier)
    {
        const float bottom = f.height * (0.1f + 0.19f * float(tier)), top = bottom + f.height * 0.34f;
        if (dv < bottom || dv > top)
            continue;
        const float rise = (dv - bottom) / (top - bottom);
        const float half = width * (1.0f - 0.2f * float(tier)) * (1.0f - rise);
        const float jag = 0.03f * std::fabs(std::sin(du * 40.0f));
        if (std::fabs(du) > half)
            continue;
        const float side = du / std::max(half, 0.01f);
        sColour green = Blend(Rgb(46, 112, 66), Rgb(18, 60, 40), 0.5f + 0.5f * side);
        if (dv - bottom < 0.05f * f.height + jag && rise < 0.4f)
            green = Blend(Rgb(236, 244, 255), Rgb(188, 206, 232), 0.5f + 0.5f * side);
        c = green;
    }
    return c;
}

sColour FirGroupTexel(uint32_t group, float u, float v)
{
    sColour c{0, 0, 0, 0};
    for (const sFir& f : kFirGroups[group])
    {
        const float sx = (u - f.x - 0.22f * f.height) / (0.34f * f.height), sy = (v - f.y) / (0.12f * f.height);
        if (sx * sx + sy * sy < 1.0f)
            c = Over(c, Rgb(90, 110, 156, 0.3f));
    }
    for (const sFir& f : kFirGroups[group])
        if (const sColour tree = FirTexel(f, u, v); tree.a > 0.0f)
            c = Over(c, tree);
    return c;
}

// The view point: a wooden deck with a rail, a telescope on its post and a red flag.
sColour ViewTexel(float u, float v)
{
    sColour c{0, 0, 0, 0};
    if (std::fabs(u - 0.1f) < 0.85f && std::fabs(v + 0.5f) < 0.38f)
        c = Rgb(96, 116, 160, 0.25f);
    if (std::fabs(u) < 0.8f && std::fabs(v + 0.4f) < 0.35f)
    {
        const bool seam = std::fmod(u + 1.0f, 0.2f) < 0.025f;
        c = seam ? Rgb(110, 72, 40) : Blend(Rgb(170, 118, 70), Rgb(196, 142, 88), (v + 0.75f) / 0.7f);
    }
    if (std::fabs(v + 0.05f) < 0.04f && std::fabs(u) < 0.8f)
        c = Rgb(120, 78, 44);
    for (const float post : {-0.75f, 0.0f, 0.75f})
        if (std::fabs(u - post) < 0.04f && v > -0.1f && v < 0.05f)
            c = Rgb(120, 78, 44);
    if (std::fabs(u + 0.25f) < 0.04f && v > -0.45f && v < 0.3f)
        c = Rgb(60, 64, 74);
    if (SegmentDistance(u, v, -0.5f, 0.2f, 0.05f, 0.5f) < 0.1f)
        c = Blend(Rgb(54, 60, 72), Rgb(140, 150, 168), (v - 0.2f) / 0.3f);
    if (std::fabs(u - 0.55f) < 0.025f && v > -0.4f && v < 0.85f)
        c = Rgb(230, 230, 236);
    if (u > 0.58f && u < 0.95f && v > 0.55f && v < 0.85f - 0.3f * (u - 0.58f) / 0.37f * 0.5f)
        c = Rgb(212, 52, 44);
    return c;
}

// One texel of the atlas; the sprite cells keep a one-texel transparent border so sampling never bleeds.
sColour AtlasTexel(uint32_t px, uint32_t py)
{
    const uint32_t cell = kTerrainAtlasCell, column = px / cell, row = py / cell;
    const float x = float(px % cell) + 0.5f, y = float(py % cell) + 0.5f;
    if (row == 0 && column == 0)
        return ShoreTexel(x / float(cell), y);
    if (row == 0 && column == 1)
        return SlopeSideTexel(x / float(cell));
    if (row == 0 && column == 3)
        return RoadTexel(x / float(cell), y);
    const uint32_t inX = px % cell, inY = py % cell;
    if (inX == 0 || inY == 0 || inX == cell - 1 || inY == cell - 1)
        return {0, 0, 0, 0};
    const float half = float(cell) / 2.0f;
    const float u = (x - half) / (half - 1.0f), v = (half - y) / (half - 1.0f);
    if (row == 0 && column == 2)
        return ViewTexel(u, v);
    if (row == 1)
        return RockTexel(column, u, v);
    if (row == 2)
        return FirGroupTexel(column, u, v);
    return {0, 0, 0, 0};
}

template <class tTexel>
cDecodedImage FillTerrainImage(uint32_t size, tTexel texel)
{
    cDecodedImage image;
    image.Allocate(size, size, D3DFMT_A8R8G8B8);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const uint32_t c = Packed(texel(x, y));
            std::memcpy(image.Row(y) + size_t(x) * 4, &c, 4);
        }
    return image;
}
} // namespace terrain_art

cDecodedImage MakeTerrainSnow()
{
    return terrain_art::FillTerrainImage(kTerrainSnowSize, terrain_art::SnowTexel);
}

cDecodedImage MakeTerrainWater()
{
    return terrain_art::FillTerrainImage(kTerrainWaterSize, terrain_art::WaterTexel);
}

cDecodedImage MakeTerrainSlope()
{
    return terrain_art::FillTerrainImage(kTerrainSlopeSize, terrain_art::SlopeTexel);
}

cDecodedImage MakeTerrainAtlas()
{
    return terrain_art::FillTerrainImage(kTerrainAtlasSize, terrain_art::AtlasTexel);
}
