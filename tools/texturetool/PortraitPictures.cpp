#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

// The story's people as head-and-shoulders portraits on a round ground, readable from the panel's 64 pixels to a
// dialog's 150: each keeps one thing a player knows them by (the white beard and glasses, the chain of office, the
// ranger's hat, the instructor's goggles, the girl's red hair under her bobble hat).
namespace
{
enum class eHair
{
    Bald,  // a white fringe around the sides of the head
    Short, // cropped, covering the top of the head
    Bun,   // swept up into a knot on top
    Long,  // falling past the shoulders
};

enum class eHat
{
    None,
    Ranger, // a wide brim under a creased crown
    Beanie, // with goggles pushed up on its front
    Bobble, // a knitted hat with a bobble
};

struct sPortraitLook
{
    uint32_t ground, skin, hair, jacket;
    eHair hairStyle;
    eHat hat;
    uint32_t hatColour;
    bool beard, glasses, chain;
};

constexpr uint32_t kOutline = 0xff1a2233u;
constexpr uint32_t kEyeWhite = 0xfff8f8f4u;
constexpr uint32_t kEye = 0xff2a2a36u;
constexpr uint32_t kMouth = 0xff9a3a2au;
constexpr uint32_t kGold = 0xffffc83cu;
constexpr uint32_t kSnowWhite = 0xfff4f8ffu;

// In the order of the atlas: grandpa, mayor, ranger, instructor, girl.
constexpr sPortraitLook kPortraitLooks[] = {
    {0xff8fb8e0u, 0xfff0c49au, 0xffeeeeeeu, 0xff8a5a3cu, eHair::Bald, eHat::None, 0, true, true, false},
    {0xffe8c27au, 0xffe8b48au, 0xff8a8a94u, 0xff3a3f6au, eHair::Bun, eHat::None, 0, false, false, true},
    {0xff9cc890u, 0xffd9a57au, 0xff6a4428u, 0xff3f6a3au, eHair::Short, eHat::Ranger, 0xff8a6a3au, true, false,
     false},
    {0xffa8d4f0u, 0xfff1c27du, 0xff3a2a1eu, 0xffd0453au, eHair::Short, eHat::Beanie, 0xff2a6fc0u, false, false,
     false},
    {0xfff0b8c8u, 0xfff6cfa8u, 0xffc8502au, 0xff2ab0b0u, eHair::Long, eHat::Bobble, 0xfff4f8ffu, false, false,
     false},
};

uint32_t Scaled(uint32_t colour, float factor)
{
    uint32_t out = colour & 0xff000000u;
    for (const uint32_t shift : {0u, 8u, 16u})
    {
        const float channel = float((colour >> shift) & 0xffu) * factor;
        out |= uint32_t(std::clamp(std::lround(channel), 0l, 255l)) << shift;
    }
    return out;
}

// Light from the upper left across a round part centred at (x, y) of radius r.
uint32_t Lit(uint32_t colour, float u, float v, float x, float y, float r)
{
    const float along = ((u - x) * -0.6f + (v - y) * 0.8f) / r;
    return Scaled(colour, std::clamp(1.0f + 0.18f * along, 0.75f, 1.2f));
}

bool InEllipse(float u, float v, float x, float y, float rx, float ry)
{
    const float du = (u - x) / rx, dv = (v - y) / ry;
    return du * du + dv * dv < 1.0f;
}

constexpr float kHeadY = 0.12f, kHeadRx = 0.36f, kHeadRy = 0.44f;

uint32_t PortraitHat(const sPortraitLook& look, float u, float v)
{
    switch (look.hat)
    {
    case eHat::Ranger:
        if (std::fabs(v - 0.46f) < 0.05f && std::fabs(u) < 0.66f)
            return Scaled(look.hatColour, 0.8f);
        if (v >= 0.46f && v < 0.82f && std::fabs(u) < 0.34f - 0.15f * (v - 0.46f))
            return std::fabs(v - 0.55f) < 0.04f ? 0xff3a2a1eu : Lit(look.hatColour, u, v, 0.0f, 0.6f, 0.4f);
        return 0;
    case eHat::Beanie:
        if (v > 0.36f && v < 0.5f && std::fabs(u) < 0.38f)
        {
            const float lens = std::min(std::hypot(u - 0.15f, (v - 0.43f) * 1.4f), std::hypot(u + 0.15f, (v - 0.43f) * 1.4f));
            return lens < 0.11f ? 0xffffa040u : 0xff202830u;
        }
        if (v >= 0.5f && InEllipse(u, v, 0.0f, 0.36f, 0.39f, 0.42f))
            return Lit(look.hatColour, u, v, 0.0f, 0.6f, 0.4f);
        return 0;
    case eHat::Bobble:
        if (std::hypot(u, v - 0.86f) < 0.11f)
            return 0xffe05a8au;
        if (v > 0.32f && v < 0.44f && std::fabs(u) < 0.4f)
            return 0xffe05a8au;
        if (v >= 0.44f && InEllipse(u, v, 0.0f, 0.4f, 0.39f, 0.4f))
            return int((u + 1.0f) * 14.0f) % 2 ? look.hatColour : 0xffdde4f0u;
        return 0;
    case eHat::None: return 0;
    }
    return 0;
}

uint32_t PortraitHair(const sPortraitLook& look, float u, float v)
{
    switch (look.hairStyle)
    {
    case eHair::Bald:
        return std::fabs(u) > 0.26f && v > -0.02f && v < 0.3f && InEllipse(u, v, 0.0f, kHeadY, 0.42f, 0.5f)
                   ? look.hair
                   : 0;
    case eHair::Short: return v > 0.3f && InEllipse(u, v, 0.0f, kHeadY + 0.02f, 0.39f, 0.47f) ? look.hair : 0;
    case eHair::Bun:
        if (std::hypot(u, v - 0.66f) < 0.17f)
            return Lit(look.hair, u, v, 0.0f, 0.66f, 0.17f);
        return v > 0.26f && InEllipse(u, v, 0.0f, kHeadY + 0.02f, 0.4f, 0.48f) ? Lit(look.hair, u, v, 0.0f, 0.3f, 0.4f)
                                                                                : 0;
    case eHair::Long:
        if (v > 0.22f && InEllipse(u, v, 0.0f, kHeadY + 0.02f, 0.41f, 0.48f))
            return look.hair;
        return std::fabs(u) > 0.28f && std::fabs(u) < 0.5f && v > -0.62f && v < 0.3f ? Lit(look.hair, u, v, 0.0f, 0.0f, 0.5f)
                                                                                     : 0;
    }
    return 0;
}

// Eyes (behind glasses for grandpa), a nose, a smile, rosy cheeks and a beard where the look has one.
uint32_t PortraitFace(const sPortraitLook& look, float u, float v)
{
    for (const float side : {-1.0f, 1.0f})
    {
        const float eye = std::hypot(u - side * 0.14f, (v - 0.16f) * 0.85f);
        if (look.glasses && std::fabs(eye - 0.11f) < 0.022f)
            return 0xff3a3a44u;
        if (eye < 0.04f)
            return kEye;
        if (eye < 0.07f)
            return kEyeWhite;
        if (look.hairStyle != eHair::Bald && std::fabs(v - 0.29f) < 0.025f && std::fabs(u - side * 0.14f) < 0.09f)
            return Scaled(look.hair, 0.8f);
        if (std::hypot(u - side * 0.2f, v + 0.02f) < 0.07f)
            return 0xffec9c8cu;
    }
    if (look.glasses && std::fabs(u) < 0.04f && std::fabs(v - 0.16f) < 0.015f)
        return 0xff3a3a44u;
    if (InEllipse(u, v, 0.0f, 0.04f, 0.05f, 0.08f))
        return Scaled(look.skin, 0.86f);
    if (look.beard && v < 0.02f && InEllipse(u, v, 0.0f, kHeadY - 0.04f, kHeadRx + 0.02f, kHeadRy + 0.06f))
    {
        if (InEllipse(u, v, 0.0f, -0.12f, 0.13f, 0.05f))
            return kMouth;
        return Lit(look.hair, u, v, 0.0f, -0.1f, 0.4f);
    }
    const float smile = std::hypot(u, (v + 0.02f) * 1.2f);
    if (std::fabs(smile - 0.15f) < 0.02f && v < -0.09f)
        return kMouth;
    return 0;
}

uint32_t PortraitHead(const sPortraitLook& look, float u, float v)
{
    if (const uint32_t face = PortraitFace(look, u, v); face && InEllipse(u, v, 0.0f, kHeadY, kHeadRx, kHeadRy + 0.06f))
        return face;
    if (InEllipse(u, v, 0.0f, kHeadY, kHeadRx, kHeadRy))
        return Lit(look.skin, u, v, 0.0f, kHeadY, kHeadRx);
    for (const float side : {-1.0f, 1.0f})
        if (std::hypot(u - side * kHeadRx, v - 0.1f) < 0.08f)
            return Scaled(look.skin, 0.92f);
    return 0;
}

// Shoulders in the jacket with a collar, the neck above them, and the mayor's chain of office.
uint32_t PortraitBody(const sPortraitLook& look, float u, float v)
{
    if (std::fabs(u) < 0.14f && v > -0.5f && v < -0.2f)
        return Scaled(look.skin, 0.88f);
    if (!InEllipse(u, v, 0.0f, -1.12f, 0.88f, 0.66f))
        return 0;
    if (look.chain && std::fabs(std::hypot(u, (v + 0.35f) * 1.3f) - 0.34f) < 0.035f)
        return kGold;
    if (look.chain && std::hypot(u, v + 0.82f) < 0.1f)
        return kGold;
    if (SegmentDistance(u, v, -0.16f, -0.48f, 0.0f, -0.7f) < 0.05f ||
        SegmentDistance(u, v, 0.16f, -0.48f, 0.0f, -0.7f) < 0.05f)
        return kSnowWhite;
    return Lit(look.jacket, u, v, 0.0f, -0.9f, 0.8f);
}

// The person alone, 0 around it; the first part that draws lies on top.
uint32_t PortraitPerson(const sPortraitLook& look, float u, float v)
{
    for (const auto part : {PortraitHat, PortraitHair, PortraitHead, PortraitBody})
        if (const uint32_t colour = part(look, u, v))
            return colour;
    return 0;
}
} // namespace

uint32_t PortraitShape(uint32_t character, float u, float v)
{
    const float r = std::hypot(u, v);
    if (character >= std::size(kPortraitLooks) || r > 0.98f)
        return 0;
    if (r > 0.9f)
        return kSnowWhite;
    const sPortraitLook& look = kPortraitLooks[character];
    if (const uint32_t person = PortraitPerson(look, u, v))
    {
        // A dark outline wherever the person meets the ground, so the figure reads on every ground colour.
        constexpr float kReach = 0.035f;
        for (const auto& [du, dv] : {std::pair{kReach, 0.0f}, {-kReach, 0.0f}, {0.0f, kReach}, {0.0f, -kReach}})
            if (!PortraitPerson(look, u + du, v + dv))
                return kOutline;
        return person;
    }
    return Scaled(look.ground, std::clamp(1.1f - 0.25f * (0.9f - v) / 1.8f, 0.8f, 1.1f));
}
