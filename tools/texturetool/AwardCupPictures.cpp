#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Each award gets a trophy a player tells apart on the shelf: its metal (gold for the big ones, silver, bronze),
// its form (a cup with handles, a tall lidded cup, a star on a post) and an emblem on a white medallion that shows
// what it was won for.
namespace
{
enum class eTrophy
{
    Cup,
    Lidded,
    Star,
};

struct sMetal
{
    uint32_t light, mid, dark;
};

constexpr sMetal kGoldMetal = {0xfffff0a0u, 0xffe8b830u, 0xff9a6a10u};
constexpr sMetal kSilverMetal = {0xfffafcffu, 0xffbcc6d4u, 0xff6a7484u};
constexpr sMetal kBronzeMetal = {0xfff8c898u, 0xffc07a40u, 0xff74441cu};
constexpr uint32_t kPlinth = 0xff5a3a24u;
constexpr uint32_t kPlinthTop = 0xff7a5234u;
constexpr uint32_t kMedallion = 0xfff8f6eeu;
constexpr uint32_t kRoofRed = 0xffc0392bu;
constexpr uint32_t kLogBrown = 0xff8a5a2eu;
constexpr uint32_t kDarkLog = 0xff6a3a0eu;
constexpr uint32_t kInk = 0xff26324au;

struct sAwardLook
{
    const sMetal* metal;
    eTrophy trophy;
};

// In the room's order: 20hut, 10gold, 20cottage, 60saved, 4school, 15cafe, 100income_build, 5vill, all_complete,
// all_gold, all_cups.
constexpr sAwardLook kAwardLooks[] = {
    {&kBronzeMetal, eTrophy::Cup},   {&kGoldMetal, eTrophy::Star},      {&kSilverMetal, eTrophy::Lidded},
    {&kSilverMetal, eTrophy::Cup},   {&kBronzeMetal, eTrophy::Lidded},  {&kBronzeMetal, eTrophy::Star},
    {&kSilverMetal, eTrophy::Star},  {&kBronzeMetal, eTrophy::Cup},     {&kSilverMetal, eTrophy::Lidded},
    {&kGoldMetal, eTrophy::Cup},     {&kGoldMetal, eTrophy::Lidded},
};

// Polished metal: bright at the left, dark at the right rim, with a highlight streak.
uint32_t Polished(const sMetal& metal, float across)
{
    if (across > -0.62f && across < -0.48f)
        return metal.light;
    return across < 0.35f ? metal.mid : metal.dark;
}

// A house of `width` centred on x with its floor at `floor`: log walls under a pitched roof, a dark door.
uint32_t EmblemHouse(float u, float v, float x, float floor, float width, uint32_t roof)
{
    const float du = std::fabs(u - x), half = width / 2.0f, wallTop = floor + width * 0.55f;
    if (v >= wallTop && v < wallTop + width * 0.5f && du < half * 1.2f - (v - wallTop) * 1.2f)
        return roof;
    if (v >= floor && v < wallTop && du < half)
        return du < width * 0.12f && v < floor + width * 0.35f ? kInk : kLogBrown;
    return 0;
}

uint32_t EmblemStar(float u, float v, uint32_t colour)
{
    const float angle = std::atan2(u, v);
    const float reach = 0.48f + 0.42f * std::pow(std::fabs(std::cos(2.5f * angle)), 3.0f);
    return std::hypot(u, v) < reach ? colour : 0;
}

// The symbol inside the medallion at (u, v) from -1 to 1; 0 where the medallion shows.
uint32_t Emblem(uint32_t award, float u, float v)
{
    switch (award)
    {
    case 0: return EmblemHouse(u, v, 0.0f, -0.6f, 1.0f, kDarkLog);
    case 1:
    case 9: return EmblemStar(u, v, 0xffffc020u);
    case 2:
        if (u > 0.2f && u < 0.4f && v > 0.15f && v < 0.7f)
            return kInk;
        return EmblemHouse(u, v, 0.0f, -0.65f, 1.1f, kRoofRed);
    case 3:
    {
        const float ring = std::hypot(u, v);
        if (ring > 0.42f && ring < 0.82f)
            return int(std::floor((std::atan2(u, v) + 3.1416f) / 0.7854f)) % 2 ? kRoofRed : 0xffffffffu;
        return std::fabs(ring - 0.42f) < 0.05f || std::fabs(ring - 0.82f) < 0.05f ? kInk : 0;
    }
    case 4:
        if (SegmentDistance(u, v, -0.6f, -0.7f, 0.6f, 0.7f) < 0.12f)
            return 0xff2a6fc0u;
        return SegmentDistance(u, v, 0.6f, -0.7f, -0.6f, 0.7f) < 0.12f ? 0xffd0453au : 0;
    case 5:
        if (std::fabs(std::hypot(u - 0.5f, v) - 0.25f) < 0.08f && u > 0.45f)
            return kRoofRed;
        if (u > -0.5f && u < 0.45f && v > -0.6f && v < 0.5f)
            return v > 0.35f ? 0xfff4e4c8u : kRoofRed;
        return std::fabs(v - 0.75f) < 0.06f && std::fabs(u + 0.05f - 0.1f * std::sin(v * 9.0f)) < 0.3f ? 0xffb0b8c8u : 0;
    case 6:
    {
        const float r = std::hypot(u, v);
        if (r > 0.8f)
            return 0;
        return r > 0.62f || (std::fabs(u) < 0.11f && std::fabs(v) < 0.4f) ? 0xffb8860bu : 0xffffd24au;
    }
    case 7:
        if (const uint32_t middle = EmblemHouse(u, v, 0.0f, -0.2f, 0.62f, kRoofRed))
            return middle;
        if (const uint32_t left = EmblemHouse(u, v, -0.52f, -0.7f, 0.56f, 0xff2a6fc0u))
            return left;
        return EmblemHouse(u, v, 0.52f, -0.7f, 0.56f, 0xff3f8a3au);
    case 8:
        return std::min(SegmentDistance(u, v, -0.55f, 0.0f, -0.15f, -0.45f),
                        SegmentDistance(u, v, -0.15f, -0.45f, 0.6f, 0.55f)) < 0.14f
                   ? 0xff2e9e44u
                   : 0;
    default:
        // A crown: a band under three points, each with a jewel.
        if (v > -0.45f && v < -0.1f && std::fabs(u) < 0.7f)
            return std::hypot(u, v + 0.27f) < 0.1f ? kRoofRed : 0xffe8b830u;
        if (v >= -0.1f && v < 0.6f && std::fabs(u) < 0.7f)
        {
            const float point = std::fabs(std::fmod(u + 0.7f, 0.7f) - 0.35f);
            if (v < 0.6f - point * 1.9f)
                return std::hypot(std::fabs(u) - (std::fabs(u) > 0.35f ? 0.7f : 0.0f), v - 0.55f) < 0.1f ? 0xff2a6fc0u
                                                                                                        : 0xffe8b830u;
        }
        return 0;
    }
}

constexpr float kMedallionY = 0.38f, kMedallionR = 0.31f;

uint32_t Medallion(uint32_t award, const sMetal& metal, float u, float v)
{
    const float r = std::hypot(u, v - kMedallionY);
    if (r > kMedallionR)
        return 0;
    if (r > kMedallionR - 0.04f)
        return metal.dark;
    const float scale = kMedallionR - 0.07f;
    const uint32_t symbol = Emblem(award, u / scale, (v - kMedallionY) / scale);
    return symbol ? symbol : kMedallion;
}

// The trophy's metal body by form, with the base every form stands on.
uint32_t TrophyBody(eTrophy trophy, const sMetal& metal, float u, float v)
{
    if (v < -0.7f && v > -0.95f && std::fabs(u) < 0.52f)
        return v > -0.76f ? kPlinthTop : kPlinth;
    if (v <= -0.58f && v > -0.7f && std::fabs(u) < 0.4f)
        return Polished(metal, u / 0.4f);
    switch (trophy)
    {
    case eTrophy::Cup:
    {
        const bool bowl = v < 0.82f && v > -0.06f && std::fabs(u) < 0.24f + 0.38f * (v + 0.06f) / 0.88f;
        if (bowl)
            return std::fabs(v - 0.76f) < 0.06f ? metal.dark : Polished(metal, u / 0.6f);
        const float handle = std::hypot(std::fabs(u) - 0.64f, v - 0.44f);
        if (handle > 0.1f && handle < 0.19f && std::fabs(u) > 0.56f)
            return metal.mid;
        return v <= -0.06f && std::fabs(u) < 0.09f + 0.1f * (-0.06f - v) ? Polished(metal, u / 0.2f) : 0;
    }
    case eTrophy::Lidded:
    {
        if (std::hypot(u, v - 0.94f) < 0.07f)
            return metal.mid;
        if (v > 0.8f && v < 0.88f && std::fabs(u) < 0.36f)
            return metal.dark;
        const float bulge = 0.36f + 0.08f * std::cos((v - 0.35f) * 2.2f);
        if (v <= 0.8f && v > -0.1f && std::fabs(u) < bulge)
            return Polished(metal, u / bulge);
        return v <= -0.1f && std::fabs(u) < 0.08f + 0.16f * (-0.1f - v) ? Polished(metal, u / 0.3f) : 0;
    }
    case eTrophy::Star:
    {
        if (EmblemStar(u / 0.62f, (v - kMedallionY) / 0.62f, 1u))
            return Polished(metal, u / 0.6f);
        return v <= 0.1f && std::fabs(u) < 0.07f ? Polished(metal, u / 0.2f) : 0;
    }
    }
    return 0;
}
} // namespace

uint32_t AwardCupShape(uint32_t award, float u, float v)
{
    if (award >= std::size(kAwardLooks))
        return 0;
    const sAwardLook& look = kAwardLooks[award];
    if (const uint32_t medallion = Medallion(award, *look.metal, u, v))
        return medallion;
    return TrophyBody(look.trophy, *look.metal, u, v);
}
