#include "tools/texturetool/ParticlePictures.h"

#include "platform/gpu/GpuTypes.h"
#include "tools/texturetool/TexelColour.h"
#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Edges are smoothed over about one texel, so a sprite drawn small or turning keeps a clean outline.
namespace particle_art
{
using texel::Over;
using texel::Packed;
using texel::sColour;

// 1 inside an edge, 0 outside, over `soft` (in u units) across it; `inside` is how far within the edge the point is.
float Coverage(float inside, float soft)
{
    return std::clamp(inside / soft + 0.5f, 0.0f, 1.0f);
}

// Every texel of a square sprite from its shape at (u, v), -1 to 1 across the square, v up.
template <class tShape>
cDecodedImage FillSprite(uint32_t size, tShape shape)
{
    cDecodedImage image;
    image.Allocate(size, size, D3DFMT_A8R8G8B8);
    const float half = float(size) / 2.0f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const float u = (float(x) + 0.5f - half) / half, v = (half - float(y) - 0.5f) / half;
            const uint32_t c = Packed(shape(u, v));
            std::memcpy(image.Row(y) + size_t(x) * 4, &c, 4);
        }
    return image;
}

sColour FlakeTexel(float u, float v)
{
    float nearest = 2.0f;
    for (int arm = 0; arm < 6; ++arm)
    {
        const float angle = float(arm) * 1.0471976f + 0.2618f, c = std::cos(angle), s = std::sin(angle);
        nearest = std::min(nearest, SegmentDistance(u, v, 0.0f, 0.0f, 0.82f * c, 0.82f * s));
        for (const float side : {0.7f, -0.7f})
        {
            const float twig = angle + side;
            nearest = std::min(nearest, SegmentDistance(u, v, 0.45f * c, 0.45f * s, 0.45f * c + 0.3f * std::cos(twig),
                                                        0.45f * s + 0.3f * std::sin(twig)));
        }
    }
    const float r = std::hypot(u, v);
    const float halo = 0.35f * std::clamp(1.0f - r, 0.0f, 1.0f);
    const float core = Coverage(0.22f - r, 0.08f);
    const float arms = Coverage(0.09f - nearest, 0.07f);
    return Over({0.85f, 0.93f, 1.0f, halo}, {1.0f, 1.0f, 1.0f, std::max(core, arms)});
}

sColour CoinTexel(float u, float v)
{
    const float r = std::hypot(u, v);
    const float edge = Coverage(0.9f - r, 0.07f);
    if (edge <= 0.0f)
        return {0, 0, 0, 0};
    // The panels' coin gold, brighter towards the light at the upper left.
    const float light = std::clamp(0.5f + 0.35f * (v - u), 0.0f, 1.0f);
    sColour face{1.0f, 0.70f + 0.20f * light, 0.16f + 0.30f * light, edge};
    const bool rim = r > 0.70f;
    const bool bar = std::fabs(u) < 0.13f && std::fabs(v) < 0.45f;
    if (rim || bar)
        face = {0.72f, 0.53f, 0.04f, edge};
    // A milled rim: notches every few degrees.
    if (rim && std::fmod(std::atan2(v, u) + 3.1415927f, 0.3927f) < 0.13f)
        face = {0.86f, 0.66f, 0.12f, edge};
    const float glint = Coverage(0.16f - std::hypot(u + 0.32f, v - 0.34f), 0.1f);
    return Over(face, {1.0f, 1.0f, 0.95f, glint * edge});
}

sColour StarTexel(float u, float v)
{
    const float r = std::hypot(u, v);
    const float angle = std::atan2(u, v);
    const float reach = 0.36f + 0.52f * std::pow(std::fabs(std::cos(2.5f * angle)), 3.0f);
    const float body = Coverage(reach - r, 0.08f);
    const float glow = 0.55f * std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 2.0f);
    // White at the heart, the panels' star gold (255, 215, 0) at the tips.
    const float warm = std::clamp(r / std::max(reach, 0.01f), 0.0f, 1.0f);
    const sColour star{1.0f, 1.0f - 0.16f * warm, 1.0f - warm, body};
    return Over({1.0f, 0.85f, 0.35f, glow}, star);
}
} // namespace particle_art

cDecodedImage MakeParticleFlake()
{
    return particle_art::FillSprite(kParticleFlakeSize, particle_art::FlakeTexel);
}

cDecodedImage MakeParticleCoin()
{
    return particle_art::FillSprite(kParticleCoinSize, particle_art::CoinTexel);
}

cDecodedImage MakeParticleStar()
{
    return particle_art::FillSprite(kParticleStarSize, particle_art::StarTexel);
}
