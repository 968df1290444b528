#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// What the full-screen pictures (the hidden-object game's scene, the award room's wall) share: they are painted in
// the logical screen's units (1024 by 768, y down) and stretched onto a square texture; their colours mix as
// floats from 0 to 1 and their surfaces come from one smooth noise.
namespace screen_art
{
struct sColour
{
    float r, g, b;
};

constexpr sColour Hex(uint32_t rgb)
{
    return {float(rgb >> 16 & 0xff) / 255.0f, float(rgb >> 8 & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f};
}

// From `from` at t = 0 to `to` at t = 1 (t is clamped).
sColour Toward(const sColour& from, const sColour& to, float t);
sColour Lit(const sColour& colour, float light);
// 0 below `from`, 1 above `to`, smooth between.
float Ramp(float from, float to, float x);
// Octaves of SmoothNoise (TextureShapes.h), each twice as fine and half as strong; about 0 to 1.
float Fractal(float x, float y, int32_t octaves, uint32_t seed);
// Wood whose grain runs along x, from the dark to the light of the cups' plinths, times `light`.
sColour WoodGrain(float x, float y, float light);

// An opaque square picture of `size` texels whose texel (px, py) shows paint at the screen point it covers.
cDecodedImage PaintScreenPicture(uint32_t size, sColour (*paint)(float x, float y));
} // namespace screen_art
