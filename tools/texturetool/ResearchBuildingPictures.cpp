#include "tools/texturetool/TextureShapes.h"

#include <cmath>
#include <initializer_list>

// Each building type the research lab offers gets a picture of its own, readable at the lab's 40 to 60 pixels: the
// hotels grow from a hut to a village, the income buildings show what they sell, the lifts what carries the skiers.
namespace
{
constexpr uint32_t kCream = 0xfff4f0e8u;
constexpr uint32_t kRoofRed = 0xffb03a2eu;
constexpr uint32_t kLog = 0xff9a5a26u;
constexpr uint32_t kDarkLog = 0xff5e3612u;
constexpr uint32_t kLitWindow = 0xffffd24au;
constexpr uint32_t kCable = 0xff404850u;
constexpr uint32_t kLiftBlue = 0xff2a6fc0u;
constexpr uint32_t kLiftRed = 0xffd0452eu;
constexpr uint32_t kSkiGreen = 0xff2e9e44u;
constexpr uint32_t kSnow = 0xffdfe9f5u;
constexpr uint32_t kSteelGrey = 0xff7c8a9cu;

struct sHouse
{
    float x, ground; // the middle of its foot
    float halfWidth, wallHeight, roofHeight;
    uint32_t wall, roof;
    int floors; // rows of windows
    int windows; // windows in a row
};

// A house: a gable roof over a wall with rows of lit windows and a door in the middle of its foot.
uint32_t House(float u, float v, const sHouse& house)
{
    const float du = u - house.x, dv = v - house.ground;
    const float eaves = house.wallHeight, top = house.wallHeight + house.roofHeight;
    if (dv >= eaves && dv < top && std::fabs(du) < (top - dv) / house.roofHeight * house.halfWidth * 1.15f)
        return house.roof;
    if (dv < 0.0f || dv >= eaves || std::fabs(du) >= house.halfWidth)
        return 0;
    const float doorHalf = house.halfWidth * 0.16f;
    if (std::fabs(du) < doorHalf && dv < eaves / float(house.floors) * 0.7f)
        return kDarkLog;
    const float floorHeight = eaves / float(house.floors);
    const float slot = 2.0f * house.halfWidth / float(house.windows);
    const float inFloor = std::fmod(dv, floorHeight) / floorHeight;
    const float inSlot = std::fmod(du + house.halfWidth, slot) / slot;
    const bool groundFloorDoor = dv < floorHeight && std::fabs(du) < doorHalf * 2.5f;
    if (!groundFloorDoor && inFloor > 0.35f && inFloor < 0.75f && inSlot > 0.3f && inSlot < 0.7f)
        return kLitWindow;
    return house.wall;
}

// The hut: a small log cabin under a dark roof.
uint32_t Hut(float u, float v)
{
    return House(u, v, {0.0f, -0.7f, 0.5f, 0.6f, 0.55f, kLog, kDarkLog, 1, 2});
}

// The cottage: a cream house under a red roof.
uint32_t Cottage(float u, float v)
{
    return House(u, v, {0.0f, -0.8f, 0.7f, 0.9f, 0.7f, kCream, kRoofRed, 1, 2});
}

// The chalet: a wide wooden house of two floors under a low, deep roof, a balcony across its upper floor.
uint32_t Chalet(float u, float v)
{
    if (std::fabs(u) < 0.82f && std::fabs(v - 0.02f) < 0.05f)
        return kDarkLog;
    return House(u, v, {0.0f, -0.8f, 0.78f, 1.05f, 0.55f, kLog, kRoofRed, 2, 3});
}

// The lodge: a tall cream building of three floors under a blue roof, a chimney at its side.
uint32_t Lodge(float u, float v)
{
    if (u > 0.35f && u < 0.52f && v > 0.45f && v < 0.9f)
        return kDarkLog;
    return House(u, v, {0.0f, -0.9f, 0.72f, 1.25f, 0.45f, kCream, 0xff3a5f9au, 3, 3});
}

// The village: three houses of their own colours, the middle one in front.
uint32_t Village(float u, float v)
{
    return Layered(House(u, v, {0.0f, -0.9f, 0.36f, 0.55f, 0.38f, kCream, kRoofRed, 1, 2}),
                   House(u, v, {-0.55f, -0.45f, 0.32f, 0.5f, 0.34f, kLog, kDarkLog, 1, 1}),
                   House(u, v, {0.55f, -0.45f, 0.32f, 0.5f, 0.34f, 0xffe9d8a6u, 0xff3a5f9au, 1, 1}));
}

// Two skis leaning crossed, their tips turned up.
uint32_t CrossedSkis(float u, float v)
{
    for (const float side : {-1.0f, 1.0f})
    {
        if (SegmentDistance(u, v, -0.6f * side, -0.85f, 0.5f * side, 0.7f) < 0.09f)
            return side < 0 ? kLiftRed : kLiftBlue;
        if (SegmentDistance(u, v, 0.5f * side, 0.7f, 0.62f * side, 0.78f) < 0.08f)
            return side < 0 ? kLiftRed : kLiftBlue;
    }
    return 0;
}

// The rental: a pair of skis and the price tag that hangs between them.
uint32_t Rental(float u, float v)
{
    const float tag = std::fabs(u) + std::fabs(v + 0.3f) * 0.8f;
    if (tag < 0.3f)
        return std::hypot(u, v + 0.18f) < 0.06f ? kDarkLog : 0xfff2c14eu;
    return CrossedSkis(u, v);
}

// The shop: a full shopping bag with two handles.
uint32_t Shop(float u, float v)
{
    const float handle = std::hypot(std::fabs(u) - 0.22f, (v - 0.25f) * 0.8f);
    if (v > 0.25f && handle > 0.14f && handle < 0.23f)
        return kDarkLog;
    if (v <= 0.25f && v > -0.85f && std::fabs(u) < 0.5f + (0.25f - v) * 0.08f)
        return std::fabs(v + 0.25f) < 0.08f ? kCream : 0xff8a4cc8u;
    return 0;
}

// The bar: a tall glass of golden drink under white foam.
uint32_t Bar(float u, float v)
{
    if (v > -0.8f && v < 0.5f && std::fabs(u) < 0.34f + (v + 0.8f) * 0.08f)
        return v > 0.3f ? kCream : (std::fabs(u + 0.2f) < 0.05f ? 0xfffff0b0u : 0xffe0a020u);
    if (v >= 0.5f && v < 0.75f && std::hypot(std::fmod(u + 2.0f, 0.3f) - 0.15f, v - 0.55f) < 0.18f &&
        std::fabs(u) < 0.5f)
        return kCream;
    return 0;
}

// The spa: a round pool of blue water with three wisps of steam rising.
uint32_t Spa(float u, float v)
{
    const float rim = std::hypot(u / 0.85f, (v + 0.45f) / 0.35f);
    if (rim < 1.0f)
        return rim > 0.78f ? kCream : 0xff3d8fe0u;
    for (const float x : {-0.4f, 0.0f, 0.4f})
    {
        const float wave = x + 0.12f * std::sin((v + 0.1f) * 7.0f);
        if (v > -0.05f && v < 0.75f && std::fabs(u - wave) < 0.07f)
            return 0xffb8c4d0u;
    }
    return 0;
}

// The ski school: a green flag on a pole, a ski lying at its foot.
uint32_t SkiSchool(float u, float v)
{
    if (std::fabs(u + 0.35f) < 0.06f && v > -0.7f && v < 0.8f)
        return kDarkLog;
    if (u > -0.3f && u < 0.55f && v > 0.25f && v < 0.8f && std::fabs(v - 0.525f) < (0.55f - u) * 0.4f)
        return kSkiGreen;
    if (std::fabs(v + 0.78f) < 0.07f && u > -0.8f && u < 0.7f)
        return kLiftBlue;
    return std::hypot(u - 0.72f, v + 0.7f) < 0.1f && v > -0.78f ? kLiftBlue : 0;
}

// The cable every lift hangs from, falling gently to the right.
bool OnCable(float u, float v, float height)
{
    return std::fabs(v - height + 0.15f * u) < 0.05f;
}

// The chair lift: one chair hanging from the cable.
uint32_t ChairLift(float u, float v)
{
    if (OnCable(u, v, 0.6f))
        return kCable;
    if (std::fabs(u) < 0.05f && v < 0.6f && v > -0.1f)
        return kCable;
    if (std::fabs(u) < 0.5f && v <= -0.1f && v > -0.25f)
        return kLiftBlue;
    return u > 0.35f && u < 0.5f && v <= -0.1f && v > -0.6f ? kLiftBlue : 0;
}

// The T-bar: a red "T" drawn up the snow by its rope.
uint32_t TBar(float u, float v)
{
    if (v < -0.55f && v > -0.85f)
        return kSnow;
    if (std::fabs(u) < 0.04f && v < 0.75f && v > 0.1f)
        return kCable;
    if (std::fabs(u) < 0.08f && v <= 0.1f && v > -0.4f)
        return kLiftRed;
    return std::fabs(u) < 0.55f && v <= -0.28f && v > -0.42f ? kLiftRed : 0;
}

// The double chair: two chairs on one cable.
uint32_t DoubleChair(float u, float v)
{
    if (OnCable(u, v, 0.6f))
        return kCable;
    for (const float x : {-0.45f, 0.45f})
    {
        const float du = u - x, top = 0.6f - 0.15f * x;
        if (std::fabs(du) < 0.04f && v < top && v > -0.05f)
            return kCable;
        if (std::fabs(du) < 0.3f && v <= -0.05f && v > -0.2f)
            return x < 0 ? kLiftRed : kLiftBlue;
        if (du > 0.18f && du < 0.3f && v <= -0.05f && v > -0.45f)
            return x < 0 ? kLiftRed : kLiftBlue;
    }
    return 0;
}

// The gondola: a small closed cabin with two windows under the cable.
uint32_t Gondola(float u, float v)
{
    if (OnCable(u, v, 0.7f))
        return kCable;
    if (std::fabs(u) < 0.04f && v < 0.7f && v > 0.25f)
        return kCable;
    if (std::fabs(u) < 0.42f && v <= 0.25f && v > -0.55f)
        return std::fabs(std::fabs(u) - 0.18f) < 0.12f && v > -0.15f && v < 0.12f ? 0xffbfe3ffu : kLiftRed;
    return 0;
}

// The cable car: a big cabin with a row of windows hanging from two cables between two masts.
uint32_t CableCar(float u, float v)
{
    if (OnCable(u, v, 0.75f) || OnCable(u, v, 0.6f))
        return kCable;
    if (std::fabs(std::fabs(u) - 0.88f) < 0.05f && v < 0.75f)
        return kSteelGrey;
    if (std::fabs(u) < 0.05f && v < 0.6f && v > 0.3f)
        return kCable;
    if (std::fabs(u) < 0.65f && v <= 0.3f && v > -0.5f)
    {
        const bool window = v > -0.1f && v < 0.15f && std::fmod(u + 0.65f, 0.26f) > 0.07f;
        return window ? 0xffbfe3ffu : 0xfff2c14eu;
    }
    return 0;
}

// The jump: a ramp of snow rising to the right, a skier flying off its lip.
uint32_t Jump(float u, float v)
{
    if (v < -0.4f + (u + 0.9f) * 0.45f && v > -0.85f && u > -0.9f && u < 0.2f)
        return kSnow;
    if (std::hypot(u - 0.55f, v - 0.55f) < 0.12f)
        return 0xfff1c27du;
    if (SegmentDistance(u, v, 0.55f, 0.42f, 0.45f, 0.08f) < 0.1f)
        return kLiftRed;
    return SegmentDistance(u, v, 0.15f, 0.05f, 0.85f, -0.05f) < 0.05f ? kLiftBlue : 0;
}

// The heliport: a white "H" on a green disc with a yellow ring.
uint32_t Heliport(float u, float v)
{
    const float r = std::hypot(u, v);
    if (r > 0.88f)
        return 0;
    if (r > 0.74f)
        return kLitWindow;
    const bool bar = std::fabs(std::fabs(u) - 0.3f) < 0.09f && std::fabs(v) < 0.45f;
    return bar || (std::fabs(u) < 0.3f && std::fabs(v) < 0.08f) ? kCream : 0xff2e8b3eu;
}
} // namespace

// The mug: a red body with a white band and a handle on the right.
uint32_t MugShape(float u, float v)
{
    if (std::fabs(u + 0.15f) < 0.5f && v > -0.7f && v < 0.45f)
        return v > -0.2f && v < -0.02f ? 0xfff4f0e8u : 0xffc8322du;
    const float ring = std::hypot(u - 0.38f, v + 0.12f);
    return u > 0.35f && ring > 0.2f && ring < 0.34f ? 0xffa02522u : 0;
}

uint32_t ResearchBuildingShape(uint32_t kind, uint32_t type, float u, float v)
{
    using tShape = uint32_t (*)(float, float);
    static constexpr tShape kHotels[] = {Hut, Cottage, Chalet, Lodge, Village, Heliport};
    static constexpr tShape kIncome[] = {MugShape, Rental, Shop, Bar, Spa, SkiSchool};
    static constexpr tShape kLifts[] = {ChairLift, TBar, DoubleChair, Gondola, CableCar, Jump};
    static constexpr const tShape* kKinds[] = {kHotels, kIncome, kLifts};
    return kind < 3 && type < 6 ? kKinds[kind][type](u, v) : 0;
}
