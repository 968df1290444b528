#include "tools/texturetool/ScreenPicture.h"

#include "platform/gpu/GpuTypes.h"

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
    return t * t * (3.0f - 2.0f * t);
}

float LatticeHash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const float top = LatticeHash(ix, iy, seed) + (LatticeHash(ix + 1, iy, seed) - LatticeHash(ix, iy, seed)) * sx;
    const float bottom =
        LatticeHash(ix, iy + 1, seed) + (LatticeHash(ix + 1, iy + 1, seed) - LatticeHash(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

float Fractal(float x, float y, int32_t octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int32_t octave = 0; octave < octaves; ++octave, weight *= 0.5f)
    {
        const float scale = float(1 << octave);
        sum += weight * ValueNoise(x * scale, y * scale, seed + uint32_t(octave));
        total += weight;
    }
    return sum / total;
}

sColour WoodGrain(float x, float y, float light)
{
    const float grain = ValueNoise(x / 60.0f, y / 3.0f, 7u) * 0.7f + ValueNoise(x / 9.0f, y / 1.5f, 9u) * 0.3f;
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
            const float x = (float(px) + 0.5f) * 1024.0f / float(size), y = (float(py) + 0.5f) * 768.0f / float(size);
            const sColour c = paint(x, y);
            const uint32_t argb = 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
            std::memcpy(image.Row(py) + size_t(px) * 4, &argb, 4);
        }
    return image;
}
} // namespace screen_art
