#include "tools/texturetool/IspyPictures.h"

#include "tools/texturetool/ScreenPicture.h"
#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

// The hidden-object game's picture: a ski lodge on a snowy hill at the foot of a mountain, an afternoon sun in the
// upper right. It is drawn in the logical screen's units (1024 by 768, y down) and stretched onto the square
// texture; back to front, so every layer lies over the one behind it: sky and clouds, the far range, the mountain,
// the hill with its wood and chair lift, the lodge with its porch and smoke, and the snow in front with its fence,
// sled and big firs. The colours are the menus' blues, snow whites, fir greens and the cups' golds and woods.
namespace lodge_art
{
using namespace screen_art;
using sPaint = sColour;

float Bump(float x, float centre, float width)
{
    const float d = (x - centre) / width;
    return std::exp(-d * d);
}

constexpr sPaint kSkyTop = Hex(0x2a4f8f), kSkyLow = Hex(0xd6e4f4), kSunGlow = Hex(0xffecc8), kHaze = Hex(0x9fb4d8);
constexpr sPaint kCloud = Hex(0xfafbff), kCloudShade = Hex(0xb8c8e4);
constexpr sPaint kSnow = Hex(0xf6f9ff), kSnowShade = Hex(0xb4c6e2), kSnowDeep = Hex(0x8ea4c6);
constexpr sPaint kRock = Hex(0x5a6f8c), kRockDark = Hex(0x3a4a66);
constexpr sPaint kFir = Hex(0x1c3a30), kFirLit = Hex(0x2e5a48);
constexpr sPaint kLog = Hex(0x8a5a2e), kLogDark = Hex(0x5a3818), kRoofUnder = Hex(0x3a2412);
constexpr sPaint kWindow = Hex(0xffd24a), kWindowDeep = Hex(0xe08a2a), kFrame = Hex(0x4a2c12);
constexpr sPaint kStone = Hex(0x8a8f99), kSled = Hex(0xc8322d), kMetal = Hex(0x6a7486);

// The lines where each layer's top edge lies at column x.
float FarRange(float x)
{
    return 318.0f - 70.0f * Bump(x, 150.0f, 140.0f) - 95.0f * Bump(x, 860.0f, 170.0f) +
           36.0f * (Fractal(x / 70.0f, 3.5f, 4, 11) - 0.5f);
}

float Mountain(float x)
{
    const float jag = 28.0f * (Fractal(x / 45.0f, 7.5f, 4, 13) - 0.5f);
    return 392.0f - 230.0f * Bump(x, 430.0f, 190.0f) - 60.0f * Bump(x, 620.0f, 80.0f) + jag;
}

float Hill(float x)
{
    return 448.0f + 34.0f * std::sin(x / 200.0f + 0.9f) + 14.0f * (Fractal(x / 110.0f, 1.5f, 3, 17) - 0.5f);
}

float FrontBank(float x)
{
    return 640.0f - 70.0f * Bump(x, 120.0f, 170.0f) - 40.0f * Bump(x, 1000.0f, 120.0f) +
           8.0f * std::sin(x / 60.0f);
}

sPaint SkyAt(float x, float y)
{
    sPaint sky = Toward(kSkyTop, kSkyLow, std::pow(std::clamp(y / 380.0f, 0.0f, 1.0f), 1.3f));
    sky = Toward(sky, kSunGlow, 0.7f * std::exp(-(std::pow(x - 830.0f, 2.0f) + std::pow(y - 110.0f, 2.0f)) / 16000.0f));
    const float cloud = Fractal(x / 230.0f, y / 60.0f, 5, 3);
    const float below = Fractal(x / 230.0f, (y + 7.0f) / 60.0f, 5, 3);
    const float cover = Ramp(0.52f, 0.7f, cloud) * (1.0f - Ramp(150.0f, 300.0f, y));
    const sPaint puff = Toward(kCloud, kCloudShade, 0.5f + 6.0f * (below - cloud));
    return Toward(sky, puff, 0.85f * cover);
}

// A snowy face of rock: streaks running down the fall line, snow above a ragged snow line, lit from the left of
// each gully.
sPaint Rockface(float x, float y, float top, float snowLine, uint32_t seed)
{
    const float streak = Fractal(x / 18.0f + y / 60.0f, y / 140.0f, 4, seed);
    const float lit = Fractal((x + 4.0f) / 18.0f + y / 60.0f, y / 140.0f, 4, seed) - streak;
    const float snowy = (snowLine - (y - top)) / 40.0f + 1.6f * (streak - 0.5f);
    const sPaint rock = Toward(kRockDark, kRock, 0.5f + 8.0f * lit);
    const sPaint snow = Toward(kSnowShade, kSnow, 0.55f + 9.0f * lit);
    return Toward(rock, snow, Ramp(-0.2f, 0.2f, snowy));
}

// The snow of a slope whose top edge is at `top`: drifts of light and shade that fade into blue farther down.
sPaint SnowSlope(float x, float y, float top, uint32_t seed)
{
    const float drift = Fractal(x / 90.0f, y / 30.0f, 5, seed);
    const float over = Fractal(x / 90.0f, (y - 3.0f) / 30.0f, 5, seed);
    sPaint snow = Toward(kSnow, kSnowShade, 0.25f + 0.5f * (drift - 0.4f) + 12.0f * (drift - over));
    snow = Toward(snow, kSnowShade, 0.2f * Ramp(0.0f, 160.0f, y - top));
    if (LatticeValue(int32_t(x), int32_t(y), seed + 99u) > 0.997f)
        return kSnow;
    return snow;
}

// A fir from the side: its foot at (x, foot), `height` tall; its tiers carry snow on their tops and are lit from
// the left; `ink` tells how much of the texel it covers (0 outside).
struct sFirLook
{
    float ink;
    sPaint paint;
};

sFirLook FirAt(float x, float y, float foot, float centre, float height, uint32_t seed)
{
    const float top = foot - height, dx = x - centre;
    if (y < top || y > foot)
        return {0.0f, {}};
    if (y > foot - 0.1f * height)
        return {std::fabs(dx) < 0.045f * height ? 1.0f : 0.0f, kLogDark};
    const float along = (y - top) / (0.9f * height) * 4.0f, tier = std::floor(along), within = along - tier;
    const float ragged = 0.02f * height * (SmoothNoise(y / 3.0f, centre, seed) - 0.5f);
    const float half = (0.06f + 0.055f * tier + 0.16f * within) * height + ragged;
    if (std::fabs(dx) > half)
        return {0.0f, {}};
    const float side = dx / half;
    sPaint paint = Toward(kFirLit, kFir, 0.5f + 0.5f * side);
    // Snow lies along the upper edge of each tier's drooping branches.
    const float snowEdge = 0.28f + 0.18f * std::fabs(side) + 0.12f * SmoothNoise(x / 4.0f, tier, seed + 5u);
    if (within < snowEdge && within > snowEdge - 0.16f)
        paint = Toward(kSnow, kSnowShade, 0.2f + 0.5f * std::max(side, 0.0f));
    return {1.0f, paint};
}

// The wood on the hill: small firs in columns, each column's fir placed by its hash, nearer ones in front.
sFirLook WoodAt(float x, float y)
{
    constexpr float kColumn = 13.0f;
    sFirLook best{0.0f, {}};
    float bestFoot = -1.0f;
    const int32_t column = int32_t(std::floor(x / kColumn));
    for (int32_t c = column - 3; c <= column + 3; ++c)
    {
        const float centre = (float(c) + LatticeValue(c, 1, 41u)) * kColumn;
        // The wood thins out towards the lodge's clearing and the lift's run.
        const float density = Fractal(centre / 160.0f, 2.5f, 3, 43u) - 0.4f * Bump(centre, 600.0f, 130.0f);
        if (density < 0.38f)
            continue;
        const float foot = Hill(centre) + 18.0f + 70.0f * LatticeValue(c, 2, 41u);
        const float height = 26.0f + 30.0f * LatticeValue(c, 3, 41u) + 0.12f * (foot - 450.0f);
        if (foot <= bestFoot)
            continue;
        const sFirLook fir = FirAt(x, y, foot, centre, height, uint32_t(c));
        if (fir.ink > 0.0f)
        {
            best = fir;
            bestFoot = foot;
        }
    }
    return best;
}

// The chair lift up the hill's left shoulder: a cable between two stations, towers and hanging chairs.
constexpr float kLiftX0 = 40.0f, kLiftY0 = 560.0f, kLiftX1 = 360.0f, kLiftY1 = 330.0f;

float CableY(float x)
{
    const float t = (x - kLiftX0) / (kLiftX1 - kLiftX0);
    return kLiftY0 + (kLiftY1 - kLiftY0) * t + 14.0f * t * (1.0f - t);
}

bool LiftAt(float x, float y, sPaint& paint)
{
    if (x < kLiftX0 || x > kLiftX1)
        return false;
    const float cable = CableY(x);
    if (std::fabs(y - cable) < 0.9f)
    {
        paint = kRockDark;
        return true;
    }
    for (const float tower : {110.0f, 200.0f, 290.0f})
    {
        const float base = Hill(tower) + 30.0f;
        if (std::fabs(x - tower) < 2.2f && y > CableY(tower) - 6.0f && y < base)
        {
            paint = Lit(kMetal, x < tower ? 1.2f : 0.85f);
            return true;
        }
        if (std::fabs(y - (CableY(tower) - 6.0f)) < 1.5f && std::fabs(x - tower) < 9.0f)
        {
            paint = kMetal;
            return true;
        }
    }
    for (const float chair : {75.0f, 155.0f, 245.0f, 325.0f})
    {
        const float hang = CableY(chair);
        const bool rod = std::fabs(x - chair) < 1.0f && y > hang && y < hang + 16.0f;
        const bool seat = x > chair - 7.0f && x < chair + 6.0f && y > hang + 15.0f && y < hang + 19.0f;
        const bool back = x > chair - 7.0f && x < chair - 4.5f && y > hang + 9.0f && y < hang + 19.0f;
        if (rod || seat || back)
        {
            paint = seat ? kSled : kRockDark;
            return true;
        }
    }
    return false;
}

// The lodge: log walls between x 560 and 900 standing on y 590, a steep snowy gable roof, lit windows, a door, a
// round window in the gable and a stone chimney.
constexpr float kLodgeLeft = 560.0f, kLodgeRight = 900.0f, kLodgeFoot = 590.0f, kWallTop = 470.0f;
constexpr float kApexX = 730.0f, kApexY = 320.0f, kEaveY = 480.0f, kEaveLeft = 528.0f, kEaveRight = 932.0f;

float RoofUnderside(float x)
{
    const float half = x < kApexX ? kApexX - kEaveLeft : kEaveRight - kApexX;
    return kApexY + (kEaveY - kApexY) * std::fabs(x - kApexX) / half;
}

bool InRect(float x, float y, float left, float top, float right, float bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

sPaint LogWall(float x, float y)
{
    constexpr float kLogHeight = 15.0f;
    const float within = std::fmod(y - kWallTop, kLogHeight) / kLogHeight;
    const float round = std::sin(within * 3.14159265f);
    const float grain = Fractal(x / 40.0f, y / 2.5f, 3, 61u);
    sPaint wood = Lit(Toward(kLogDark, kLog, 0.35f + 0.65f * round), 0.85f + 0.3f * grain);
    // The logs' ends stick out at the corners.
    for (const float corner : {kLodgeLeft + 6.0f, kLodgeRight - 6.0f})
        if (std::fabs(x - corner) < 7.0f)
            wood = Toward(Hex(0xc89a62), kLogDark, std::hypot(x - corner, (within - 0.5f) * kLogHeight) / 8.0f);
    return wood;
}

sPaint WindowPane(float x, float y, float left, float top, float right, float bottom)
{
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    if (std::fabs(x - cx) < 2.0f || std::fabs(y - cy) < 2.0f)
        return kFrame;
    const float glow = std::hypot((x - cx) / (right - left), (y - bottom) / (bottom - top));
    return Toward(kWindow, kWindowDeep, glow);
}

bool LodgeAt(float x, float y, sPaint& paint)
{
    // The chimney rises through the right side of the roof.
    if (InRect(x, y, 800.0f, 332.0f, 836.0f, RoofUnderside(818.0f)))
    {
        const float stagger = std::fmod(y, 22.0f) < 11.0f ? 0.0f : 9.0f;
        const bool joint = std::fmod(y, 11.0f) < 1.5f || std::fmod(x + stagger, 18.0f) < 1.5f;
        paint = joint ? Lit(kStone, 0.6f) : Lit(kStone, 0.85f + 0.3f * SmoothNoise(x / 6.0f, y / 6.0f, 71u));
        if (y < 342.0f)
            paint = Toward(kSnow, kSnowShade, (x - 800.0f) / 40.0f);
        return true;
    }
    const float under = RoofUnderside(x);
    if (x >= kEaveLeft && x <= kEaveRight && y >= under - 26.0f && y <= under + 8.0f)
    {
        // The snow on the roof: thick, lit on the left slope, shaded on the right, with a darker underside.
        if (y > under)
            paint = kRoofUnder;
        else
        {
            const float depth = (y - (under - 26.0f)) / 26.0f;
            paint = Toward(x < kApexX ? kSnow : Toward(kSnow, kSnowShade, 0.45f), kSnowShade, depth * 0.7f);
            if (y > under - 5.0f + 4.0f * SmoothNoise(x / 7.0f, 3.0f, 73u))
                paint = Toward(kSnowShade, kSnowDeep, 0.3f);
        }
        return true;
    }
    if (x < kLodgeLeft || x > kLodgeRight || y < under || y > kLodgeFoot)
        return false;
    // Gable: vertical boards under the roof, a round lit window.
    if (y < kWallTop)
    {
        const float round = std::hypot(x - kApexX, y - 412.0f);
        if (round < 24.0f)
        {
            paint = round > 19.0f ? kFrame : WindowPane(x, y, kApexX - 19.0f, 393.0f, kApexX + 19.0f, 431.0f);
            return true;
        }
        const float board = std::fmod(x - kLodgeLeft, 16.0f);
        const float grain = Fractal(x / 3.0f, y / 50.0f, 2, 67u);
        paint = Lit(Toward(kLog, kLogDark, board < 1.5f ? 0.9f : 0.2f), 0.9f + 0.2f * grain);
        return true;
    }
    // Windows with snow on their sills, and the door with its lit pane.
    for (const float left : {590.0f, 800.0f})
    {
        if (InRect(x, y, left, 494.0f, left + 70.0f, 552.0f))
        {
            const bool frame = !InRect(x, y, left + 4.0f, 498.0f, left + 66.0f, 548.0f);
            paint = frame ? kFrame : WindowPane(x, y, left + 4.0f, 498.0f, left + 66.0f, 548.0f);
            return true;
        }
        if (InRect(x, y, left - 5.0f, 552.0f, left + 75.0f, 559.0f))
        {
            paint = y < 555.0f ? kSnow : kSnowShade;
            return true;
        }
    }
    if (InRect(x, y, 704.0f, 500.0f, 756.0f, kLodgeFoot))
    {
        if (InRect(x, y, 714.0f, 510.0f, 746.0f, 536.0f))
            paint = WindowPane(x, y, 714.0f, 510.0f, 746.0f, 536.0f);
        else
        {
            const float seam = std::fabs(x - 730.0f) < 1.0f ? 0.3f : 0.0f;
            paint = Lit(kLogDark, 0.8f + 0.3f * Fractal(x / 2.0f, y / 40.0f, 2, 69u) - seam);
        }
        return true;
    }
    paint = LogWall(x, y);
    // The snow banked along the foot of the wall, and the eave's shadow.
    if (y > kLodgeFoot - 10.0f - 6.0f * SmoothNoise(x / 12.0f, 1.0f, 75u))
        paint = Toward(kSnowShade, kSnow, 0.3f);
    else if (y < kWallTop + 14.0f)
        paint = Lit(paint, 0.6f);
    return true;
}

// Smoke from the chimney: soft puffs that widen and drift right as they rise.
float SmokeAt(float x, float y)
{
    float ink = 0.0f;
    for (int32_t puff = 0; puff < 6; ++puff)
    {
        const float t = float(puff) / 5.0f;
        const float px = 818.0f + 70.0f * t * t + 10.0f * std::sin(float(puff) * 1.7f);
        const float py = 318.0f - 150.0f * t;
        const float radius = 14.0f + 20.0f * t;
        const float d = std::hypot(x - px, (y - py) * 1.2f) / radius;
        const float edge = d + 0.3f * (Fractal(x / 12.0f, y / 12.0f, 3, 79u) - 0.5f);
        ink = std::max(ink, (1.0f - t * 0.7f) * 0.75f * Ramp(1.0f, 0.4f, edge));
    }
    return ink;
}

// What lies in front of the lodge: the porch's boards, the fence and the sled.
bool FrontThingsAt(float x, float y, sPaint& paint)
{
    if (InRect(x, y, 690.0f, 590.0f, 770.0f, 604.0f))
    {
        paint = Lit(kLog, std::fmod(y - 590.0f, 5.0f) < 1.0f ? 0.6f : 1.0f - 0.2f * (y - 590.0f) / 14.0f);
        return true;
    }
    // The fence: posts every 34 texels with two rails, its snow caps.
    const float fenceFoot = 636.0f - 0.12f * (x - 220.0f);
    if (x > 220.0f && x < 500.0f)
    {
        const float post = std::fmod(x - 220.0f, 34.0f);
        const float postTop = fenceFoot - 46.0f;
        if (post < 6.0f && y > postTop && y < fenceFoot)
        {
            paint = y < postTop + 5.0f ? kSnow : Lit(kLog, post < 3.0f ? 1.1f : 0.8f);
            return true;
        }
        for (const float rail : {14.0f, 32.0f})
            if (std::fabs(y - (fenceFoot - rail)) < 2.5f)
            {
                paint = Lit(kLogDark, y < fenceFoot - rail ? 1.3f : 1.0f);
                return true;
            }
    }
    // The sled on its side runners.
    if (InRect(x, y, 430.0f, 626.0f, 500.0f, 636.0f))
    {
        paint = std::fmod(x - 430.0f, 14.0f) < 1.5f ? Lit(kSled, 0.6f) : Lit(kSled, 1.1f - 0.3f * (y - 626.0f) / 10.0f);
        return true;
    }
    if (y > 636.0f && y < 641.0f && x > 426.0f && x < 506.0f && std::fmod(x - 426.0f, 36.0f) > 3.0f)
    {
        paint = kMetal;
        return true;
    }
    return false;
}

sPaint LodgeScene(float x, float y)
{
    sPaint paint = SkyAt(x, y);
    if (const float far = FarRange(x); y > far)
        paint = Toward(Rockface(x, y, far, 60.0f, 21u), kHaze, 0.6f);
    if (const float mountain = Mountain(x); y > mountain)
        paint = Toward(Rockface(x, y, mountain, 90.0f + 40.0f * Fractal(x / 80.0f, 0.5f, 3, 23u), 31u), kHaze, 0.2f);
    if (const float smoke = SmokeAt(x, y); smoke > 0.0f)
        paint = Toward(paint, Hex(0xe8ecf4), smoke);
    const float hill = Hill(x);
    if (y > hill)
        paint = SnowSlope(x, y, hill, 37u);
    if (const sFirLook wood = WoodAt(x, y); wood.ink > 0.0f)
        paint = wood.paint;
    sPaint thing{};
    if (LiftAt(x, y, thing))
        paint = thing;
    // The warm light from the windows and the door on the snow before the lodge.
    if (y > kLodgeFoot && y < 680.0f)
    {
        const float door = 0.35f * Bump(x, 730.0f, 60.0f) * Bump(y, 610.0f, 26.0f);
        const float windows = 0.2f * (Bump(x, 625.0f, 40.0f) + Bump(x, 835.0f, 40.0f)) * Bump(y, 604.0f, 18.0f);
        paint = Toward(paint, kWindow, door + windows);
    }
    if (LodgeAt(x, y, thing))
        paint = thing;
    if (FrontThingsAt(x, y, thing))
        paint = thing;
    if (const float bank = FrontBank(x); y > bank)
        paint = Toward(SnowSlope(x, y, bank, 47u), kSnowShade, 0.5f * Ramp(4.0f, 0.0f, y - bank));
    for (const auto& [centre, foot, height] : {std::tuple{58.0f, 720.0f, 400.0f}, std::tuple{990.0f, 730.0f, 330.0f},
                                                std::tuple{130.0f, 700.0f, 230.0f}})
        if (const sFirLook fir = FirAt(x, y, foot, centre, height, uint32_t(centre)); fir.ink > 0.0f)
            paint = fir.paint;
    return paint;
}
} // namespace lodge_art

cDecodedImage MakeIspyLodge()
{
    return screen_art::PaintScreenPicture(kIspyLodgeSize, lodge_art::LodgeScene);
}
