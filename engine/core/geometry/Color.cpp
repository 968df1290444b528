/*
 * Converts between four float channels and a packed 0xAARRGGBB word, clamping and truncating on
 * the way in and dividing each byte by 255 on the way out.
 */
#include "engine/core/geometry/Color.h"

namespace {

uint32_t PackChannel(float value)
{
    // For example 0.5 scales to 127.5 and truncates to 127, while 1.2 clamps to 255.
    const double scaled = static_cast<double>(value) * 255.0;
    if (!(scaled > 0.0)) // also NaN
        return 0;
    if (scaled >= 255.0)
        return 255;
    return static_cast<uint32_t>(scaled);
}

float UnpackChannel(uint32_t packed, int shift)
{
    return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f;
}

} // namespace

uint32_t PackColor(float a, float r, float g, float b)
{
    return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}

void UnpackARGB(uint32_t packed, float& a, float& r, float& g, float& b)
{
    a = UnpackChannel(packed, 24);
    r = UnpackChannel(packed, 16);
    g = UnpackChannel(packed, 8);
    b = UnpackChannel(packed, 0);
}

cColor ColorFromARGB(uint32_t packed)
{
    cColor color;
    UnpackARGB(packed, color.a, color.r, color.g, color.b);
    return color;
}
