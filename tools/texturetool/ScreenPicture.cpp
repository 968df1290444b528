/*
 * Shared helpers for the full-screen pictures: they mix colours as floats, ease values, layer
 * noise into octaves and tint wood, and PaintScreenPicture bakes a paint function into an opaque
 * square texture by sampling it at each texel's screen point.
 */
#include "tools/texturetool/ScreenPicture.h"

#include "platform/gpu/GpuTypes.h"
#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace screen_art
{
sColour Toward(const sColour& from, const sColour& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

sColour Lit(const sColour& colour, float light)
{
    return {colour.r * light, colour.g * light, colour.b * light};
}

float Ramp(float from, float to, float x)
{
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    // Smoothstep: at x halfway between the ends, t = 0.5 gives 0.5*0.5*(3-1) = 0.5.
    return t * t * (3.0f - 2.0f * t);
}

float Fractal(float x, float y, int32_t octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int32_t octave = 0; octave < octaves; ++octave, weight *= 0.5f)
    {
        // Each octave samples noise at twice the frequency of the one before.
        const float scale = float(1 << octave);
        sum += weight * SmoothNoise(x * scale, y * scale, seed + uint32_t(octave));
        total += weight;
    }
    // Dividing by the summed weights keeps the result in noise's range; three octaves sum to
    // 0.875.
    return sum / total;
}

sColour WoodGrain(float x, float y, float light)
{
    // Stretching x far more than y draws the grain as streaks along x.
    const float grain = SmoothNoise(x / 60.0f, y / 3.0f, 7u) * 0.7f + SmoothNoise(x / 9.0f, y / 1.5f, 9u) * 0.3f;
    return Lit(Toward(Hex(0x4a2c14), Hex(0x8a5a2e), grain), light);
}

cDecodedImage PaintScreenPicture(uint32_t size, sColour (*paint)(float x, float y))
{
    cDecodedImage image;
    image.Allocate(size, size, D3DFMT_A8R8G8B8);
    const auto byte = [](float f) { return uint32_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    for (uint32_t py = 0; py < size; ++py)
        for (uint32_t px = 0; px < size; ++px)
        {
            // Texel centres map onto the 1024 by 768 screen; at size 512, texel (0, 0) samples (1,
            // 0.75).
            const float x = (float(px) + 0.5f) * 1024.0f / float(size), y = (float(py) + 0.5f) * 768.0f / float(size);
            const sColour c = paint(x, y);
            // Alpha is always full; each channel is clamped and rounded to a byte.
            const uint32_t argb = 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
            std::memcpy(image.Row(py) + size_t(px) * 4, &argb, 4);
        }
    return image;
}
} // namespace screen_art
