#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Colours the texture tool's painted pictures mix in floats (0 to 1, straight alpha) before packing a texel.
namespace texel
{
struct sColour
{
    float r, g, b, a;
};

inline sColour Rgb(uint32_t r, uint32_t g, uint32_t b, float a = 1.0f)
{
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

inline sColour Blend(const sColour& from, const sColour& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// `top` laid over `under` by its alpha.
inline sColour Over(const sColour& under, const sColour& top)
{
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f)
        return {0, 0, 0, 0};
    const auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

inline uint32_t Packed(const sColour& c)
{
    const auto byte = [](float f) { return uint32_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
} // namespace texel
