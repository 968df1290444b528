#include "tools/texturetool/PanelPictures.h"

#include "platform/gpu/GpuTypes.h"
#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace panel_art
{
// Three octaves of noise from about 0 to 1 over the cell (u, v from 0 to 1).
float Grain(float u, float v, float scale, uint32_t seed)
{
    return 0.55f * SmoothNoise(u * scale, v * scale, seed) + 0.3f * SmoothNoise(u * scale * 2.0f, v * scale * 2.0f,
                                                                                seed + 1) +
           0.15f * SmoothNoise(u * scale * 4.0f, v * scale * 4.0f, seed + 2);
}

// How near (1) or far (0) t is from a line at `at`, `half` wide on each side.
float Near(float t, float at, float half)
{
    return std::clamp(1.0f - std::fabs(t - at) / half, 0.0f, 1.0f);
}

uint32_t Grey(float level, uint32_t alpha = 255)
{
    const uint32_t g = uint32_t(std::lround(std::clamp(level, 0.0f, 1.0f) * 255.0f));
    return alpha << 24 | g << 16 | g << 8 | g;
}

// The page: the panels stretch it, so every feature is a share of the cell, and the inset line sits further in
// across the short side, where panels are stretched less.
uint32_t PageTexel(float u, float v)
{
    const float dx = std::min(u, 1.0f - u), dy = std::min(v, 1.0f - v);
    // Low waves of frost and a fine grain texel by texel.
    const int32_t texelX = int32_t(u * float(kPanelAtlasCell)), texelY = int32_t(v * float(kPanelAtlasCell));
    float level = 0.46f + 0.24f * (Grain(u, v, 6.0f, 11) - 0.5f) + 0.1f * (LatticeValue(texelX, texelY, 17) - 0.5f);
    level += 0.16f * (1.0f - v) * (1.0f - v);
    const float diamonds = std::max(Near(std::fmod((u + v) * 10.0f, 1.0f), 0.5f, 0.06f),
                                    Near(std::fmod((u - v + 1.0f) * 10.0f, 1.0f), 0.5f, 0.06f));
    level += 0.06f * diamonds;
    const bool insideLine = dx > 0.035f && dy > 0.05f;
    const float line = insideLine ? 0.0f : std::max(Near(dx, 0.03f, 0.005f) * (dy > 0.04f ? 1.0f : 0.0f),
                                                    Near(dy, 0.045f, 0.012f) * (dx > 0.025f ? 1.0f : 0.0f));
    level += 0.38f * line;
    level -= 0.22f * (1.0f - std::clamp(std::min(dx * 1.6f, dy) / 0.12f, 0.0f, 1.0f));
    return Grey(level);
}

// The frame: only its rim shows around the page, a few pixels at each side however far the panel stretches the
// cell, so it is the frame's own colour with a faint grain, a shade darker at the bottom and the right, inside a
// one-texel dark outline.
uint32_t FrameTexel(float u, float v)
{
    const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v)) * float(kPanelAtlasCell);
    if (edge < 1.0f)
        return Grey(0.5f);
    const bool lit = u < 0.5f ? u < v || v < 0.5f : v < 0.5f;
    return Grey((lit ? 1.0f : 0.975f) - 0.03f * Grain(u, v, 16.0f, 23));
}

uint32_t PaperTexel(float u, float v)
{
    const float dx = std::min(u, 1.0f - u), dy = std::min(v, 1.0f - v);
    const float fibres = SmoothNoise(u * 64.0f, v * 6.0f, 31) + SmoothNoise(u * 5.0f, v * 48.0f, 37);
    float level = 0.92f + 0.05f * (fibres - 1.0f) + 0.04f * (Grain(u, v, 5.0f, 41) - 0.5f);
    level -= 0.14f * (1.0f - std::clamp(std::min(dx * 1.6f, dy) / 0.08f, 0.0f, 1.0f));
    return Grey(level);
}

uint32_t PanelAtlasTexel(uint32_t x, uint32_t y)
{
    const float u = (float(x % kPanelAtlasCell) + 0.5f) / float(kPanelAtlasCell);
    const float v = (float(y % kPanelAtlasCell) + 0.5f) / float(kPanelAtlasCell);
    switch ((y / kPanelAtlasCell) * 2 + x / kPanelAtlasCell)
    {
    case 0: return PageTexel(u, v);
    case 1: return FrameTexel(u, v);
    case 2: return PaperTexel(u, v);
    default: return 0u;
    }
}
} // namespace panel_art

cDecodedImage MakePanelAtlas()
{
    cDecodedImage image;
    image.Allocate(kPanelAtlasSize, kPanelAtlasSize, D3DFMT_A8R8G8B8);
    for (uint32_t y = 0; y < kPanelAtlasSize; ++y)
        for (uint32_t x = 0; x < kPanelAtlasSize; ++x)
        {
            const uint32_t c = panel_art::PanelAtlasTexel(x, y);
            std::memcpy(image.Row(y) + size_t(x) * 4, &c, 4);
        }
    return image;
}
