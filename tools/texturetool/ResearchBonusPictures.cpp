#include "tools/texturetool/TextureShapes.h"

#include <cmath>
#include <initializer_list>

// Each research that is not a building gets a picture of what it gives, readable at the lab's 40 to 60 pixels:
// one bold symbol on a transparent ground, a green plus where the research adds something, and colours that keep
// apart from the lab's cream buttons.
namespace
{
constexpr uint32_t kSteel = 0xff7c8a9cu;
constexpr uint32_t kDarkSteel = 0xff4a5464u;
constexpr uint32_t kWood = 0xffc68642u;
constexpr uint32_t kDarkWood = 0xff7a4a1eu;
constexpr uint32_t kGreen = 0xff2e9e44u;
constexpr uint32_t kWhite = 0xfff4f8ffu;
constexpr uint32_t kSkin = 0xfff1c27du;
constexpr uint32_t kTyre = 0xff202830u;

// (u, v) turned by 45 degrees: `along` runs from the lower left to the upper right, `across` at right angles.
struct sDiagonal
{
    float along, across;
};

sDiagonal Diagonal(float u, float v)
{
    constexpr float kHalfRoot2 = 0.70710678f;
    return {(u + v) * kHalfRoot2, (v - u) * kHalfRoot2};
}

// A green plus in a white rim at the upper right: the research adds something.
uint32_t PlusMark(float u, float v)
{
    const float x = std::fabs(u - 0.62f), y = std::fabs(v - 0.62f);
    if ((x < 0.27f && y < 0.09f) || (x < 0.09f && y < 0.27f))
        return kGreen;
    return (x < 0.36f && y < 0.18f) || (x < 0.18f && y < 0.36f) ? kWhite : 0;
}

// Three grey strokes at the left: it goes faster.
uint32_t SpeedLines(float u, float v)
{
    for (const float line : {0.25f, -0.05f, -0.35f})
        if (std::fabs(v - line) < 0.055f && u > -0.95f && u < -0.62f)
            return kSteel;
    return 0;
}

// A tourist standing at (x, y) (their middle), `size` their height over two: a head over a coat of its colour.
uint32_t Tourist(float u, float v, float x, float y, float size, uint32_t coat)
{
    const float du = (u - x) / size, dv = (v - y) / size;
    if (std::hypot(du, dv - 0.55f) < 0.3f)
        return kSkin;
    return dv < 0.22f && dv > -0.95f && std::fabs(du) < 0.3f + (0.22f - dv) * 0.22f ? coat : 0;
}

// Repairs: a spanner across the picture, its open jaw at the upper right.
uint32_t Spanner(float u, float v)
{
    const sDiagonal d = Diagonal(u, v);
    const float jaw = std::hypot(d.along - 0.52f, d.across);
    if (jaw < 0.38f)
        return d.along > 0.5f && std::fabs(d.across) < 0.14f ? 0 : (d.across > 0.0f ? kSteel : kDarkSteel);
    if (std::hypot(d.along + 0.78f, d.across) < 0.17f)
        return kDarkSteel;
    return std::fabs(d.across) < 0.12f && d.along > -0.8f && d.along < 0.3f ? kSteel : 0;
}

// Upgrades: a green arrow rising beside a blue house.
uint32_t RisingHouse(float u, float v)
{
    if (std::fabs(u - 0.5f) < 0.14f && v > -0.85f && v <= 0.15f)
        return kGreen;
    if (v > 0.15f && v < 0.85f && std::fabs(u - 0.5f) < (0.85f - v) * 0.55f)
        return kGreen;
    if (v > -0.25f && v < 0.22f && std::fabs(u + 0.35f) < (0.22f - v) * 1.3f)
        return 0xffa83a2eu;
    if (u > -0.8f && u < 0.1f && v > -0.85f && v <= -0.25f)
        return std::fabs(u + 0.35f) < 0.12f && v < -0.5f ? kDarkWood : 0xff4f7fc4u;
    return 0;
}

// Building: a hammer, its handle from the lower left, its head across the upper right.
uint32_t Hammer(float u, float v)
{
    const sDiagonal d = Diagonal(u, v);
    if (std::fabs(d.along - 0.5f) < 0.17f && std::fabs(d.across) < 0.55f)
        return d.along > 0.5f ? kSteel : kDarkSteel;
    return std::fabs(d.across) < 0.1f && d.along > -0.95f && d.along < 0.4f ? kWood : 0;
}

uint32_t TwoTourists(float u, float v)
{
    return Layered(Tourist(u, v, 0.4f, -0.05f, 0.85f, 0xffd0452eu), Tourist(u, v, -0.4f, -0.05f, 0.85f, 0xff3a7bd5u));
}

uint32_t ThreeTourists(float u, float v)
{
    return Layered(Tourist(u, v, 0.0f, -0.2f, 0.72f, 0xff2e9e44u), Tourist(u, v, 0.6f, 0.05f, 0.62f, 0xffd0452eu),
                   Tourist(u, v, -0.6f, 0.05f, 0.62f, 0xff3a7bd5u));
}

// Every kind of tourist: four in a row under a gold star.
uint32_t EveryTourist(float u, float v)
{
    return Layered(PanelIconShape(4, u / 0.34f, (v - 0.62f) / 0.34f),
                   Tourist(u, v, -0.72f, -0.35f, 0.5f, 0xff3a7bd5u), Tourist(u, v, -0.24f, -0.35f, 0.5f, 0xffd0452eu),
                   Tourist(u, v, 0.24f, -0.35f, 0.5f, 0xff2e9e44u), Tourist(u, v, 0.72f, -0.35f, 0.5f, 0xff8a4cc8u));
}

// Money: a stack of gold coins seen from the side, a coin standing in front.
uint32_t CoinStack(float u, float v)
{
    if (const uint32_t front = PanelIconShape(0, (u - 0.35f) / 0.5f, (v + 0.38f) / 0.5f))
        return front;
    for (int coin = 3; coin >= 0; --coin)
    {
        const float y = -0.62f + 0.24f * float(coin);
        const float edge = std::hypot((u + 0.3f) / 0.55f, (v - y) / 0.18f);
        if (edge < 1.0f)
            return edge > 0.72f ? 0xffb8860bu : 0xffffd24au;
        if (std::fabs(u + 0.3f) < 0.55f && v < y && v > y - 0.1f)
            return 0xffb8860bu;
    }
    return 0;
}

// Workers: two hard hats side by side.
uint32_t TwoHardHats(float u, float v)
{
    return Layered(PanelIconShape(1, (u - 0.32f) / 0.58f, (v + 0.3f) / 0.58f),
                   PanelIconShape(1, (u + 0.42f) / 0.58f, (v + 0.1f) / 0.58f));
}

// Medal time: a stopwatch with its crown on top.
uint32_t Stopwatch(float u, float v)
{
    const float r = std::hypot(u + 0.1f, v + 0.18f);
    if (r < 0.62f)
    {
        const bool hand = SegmentDistance(u, v, -0.1f, -0.18f, -0.1f, 0.28f) < 0.06f ||
                          SegmentDistance(u, v, -0.1f, -0.18f, 0.18f, -0.3f) < 0.06f;
        return r > 0.5f || hand ? kDarkSteel : kWhite;
    }
    if (std::fabs(u + 0.1f) < 0.09f && v > 0.4f && v < 0.58f)
        return kDarkSteel;
    return std::fabs(u + 0.1f) < 0.2f && v >= 0.58f && v < 0.72f ? kDarkSteel : 0;
}

// Deliveries: a lorry loaded with planks, driving to the right.
uint32_t Lorry(float u, float v)
{
    for (const float x : {-0.22f, 0.58f})
    {
        const float r = std::hypot(u - x, v + 0.45f);
        if (r < 0.17f)
            return r < 0.07f ? kSteel : kTyre;
    }
    if (u > 0.32f && u < 0.88f && v > -0.4f && v < 0.28f)
        return u > 0.52f && u < 0.8f && v > 0.02f && v < 0.2f ? 0xffbfe3ffu : 0xffd0452eu;
    if (u > -0.55f && u <= 0.32f && v > -0.4f && v <= -0.2f)
        return kDarkSteel;
    if (u > -0.5f && u < 0.26f && v > -0.2f && v < 0.3f)
        return std::fabs(v - 0.05f) < 0.03f || std::fabs(u + 0.5f) < 0.05f ? kDarkWood : kWood;
    return SpeedLines(u, v);
}

// The bonus lots: a wooden crate with a gold star over its corner.
uint32_t StarCrate(float u, float v)
{
    if (const uint32_t star = PanelIconShape(4, (u - 0.5f) / 0.42f, (v - 0.5f) / 0.42f))
        return star;
    if (std::fabs(u + 0.08f) > 0.72f || v > 0.3f || v < -0.88f)
        return 0;
    const bool frame = std::fabs(u + 0.08f) > 0.58f || v > 0.16f || v < -0.74f;
    const bool brace = std::fabs((u + 0.08f) - (v + 0.29f) * 1.2f) < 0.1f;
    return frame || brace ? kDarkWood : kWood;
}
} // namespace

uint32_t ResearchBonusShape(uint32_t bonus, float u, float v)
{
    switch (bonus)
    {
    case 0: return Spanner(u, v);
    case 1: return TwoTourists(u, v);
    case 2: return Layered(PlusMark(u, v), CoinStack(u, v));
    case 3: return Layered(PlusMark(u, v), PanelIconShape(2, u / 0.8f, (v + 0.2f) / 0.8f));
    case 4: return RisingHouse(u, v);
    case 5: return ThreeTourists(u, v);
    case 6: return Layered(PlusMark(u, v), TwoHardHats(u, v));
    case 7: return Lorry(u, v);
    case 8: return Hammer(u, v);
    case 9: return EveryTourist(u, v);
    case 10: return Layered(PlusMark(u, v), Stopwatch(u, v));
    case 11: return StarCrate(u, v);
    default: return 0;
    }
}
