#include "tools/texturetool/AwardRoomPictures.h"

#include "tools/texturetool/ScreenPicture.h"

#include <algorithm>
#include <cmath>

// The award room's wall, drawn in the logical screen's units (1024 by 768, y down) and stretched onto the square
// texture: a night-blue papered wall whose faint diamonds stay close to its one blue, two rows of lit niches with a
// wooden ledge under each cup's place and a brass plate below it for the cup's name, and a panelled wooden wainscot
// along the floor. An empty niche with its blank plate is how a place without its cup reads.
namespace room_art
{
using namespace screen_art;
using sHue = sColour;

// The wall: (41, 56, 92) with diamonds a few steps lighter, never further from it than a screen test's tolerance.
constexpr sHue kWall = Hex(0x29385c);
constexpr sHue kRecess = Hex(0x1a2444), kSpot = Hex(0x6a7cb0), kBrass = Hex(0xd9b45a), kBrassDark = Hex(0x8a6a24);

sHue Wallpaper(float x, float y)
{
    const float u = std::fmod(x + 1024.0f, 48.0f) - 24.0f, v = std::fmod(y + 1024.0f, 48.0f) - 24.0f;
    const float diamond = std::fabs(u) + std::fabs(v);
    const float line = std::fabs(diamond - 18.0f) < 1.2f || diamond < 3.0f ? 1.0f : 0.0f;
    return Toward(kWall, Hex(0x2f3f64), line);
}

// A cup's place: the niche's centre column and the line its ledge stands on.
struct sPlace
{
    float x, ledge;
};

// The award room scene's places: six on the upper row, five on the lower, each cup 96 texels tall standing on its
// ledge (the room lays its cups at these x and 48 above the ledge).
constexpr sPlace kPlaces[] = {{137.0f, 316.0f}, {287.0f, 316.0f}, {437.0f, 316.0f}, {587.0f, 316.0f},
                              {737.0f, 316.0f}, {887.0f, 316.0f}, {212.0f, 516.0f}, {362.0f, 516.0f},
                              {512.0f, 516.0f}, {662.0f, 516.0f}, {812.0f, 516.0f}};
constexpr float kNicheHalf = 58.0f, kNicheHeight = 112.0f, kTrim = 6.0f;

// How far (x, y) lies inside the arched niche (negative outside): a rectangle under a half disc.
float InsideNiche(const sPlace& place, float x, float y)
{
    const float dx = std::fabs(x - place.x), archCentre = place.ledge - kNicheHeight + kNicheHalf;
    if (y > place.ledge)
        return -place.ledge;
    if (y < archCentre)
        return kNicheHalf - std::hypot(dx, y - archCentre);
    return kNicheHalf - dx;
}

bool NicheAt(const sPlace& place, float x, float y, sHue& hue)
{
    const float inside = InsideNiche(place, x, y);
    if (inside < -kTrim)
        return false;
    if (inside < 0.0f)
    {
        // The gilded trim around the niche, lit on its upper left.
        const float lit = (x < place.x ? 0.25f : -0.1f) + 0.5f * (1.0f + inside / kTrim);
        hue = Toward(kBrassDark, kBrass, lit);
        return true;
    }
    // The recess: a spot of light from above on its back wall, its sides in shadow.
    const float top = place.ledge - kNicheHeight;
    const float spot = std::exp(-std::pow((x - place.x) / 34.0f, 2.0f)) * std::exp(-(y - top) / 90.0f);
    hue = Toward(kRecess, kSpot, 0.85f * spot);
    hue = Lit(hue, 0.55f + 0.45f * std::min(inside / 14.0f, 1.0f));
    return true;
}

// The ledge under a place: its lit top, its front edge, the shadow it throws on the wall.
bool LedgeAt(const sPlace& place, float x, float y, sHue& hue)
{
    if (std::fabs(x - place.x) > kNicheHalf + kTrim + 6.0f || y < place.ledge - 1.0f || y > place.ledge + 18.0f)
        return false;
    if (y < place.ledge + 4.0f)
        hue = WoodGrain(x, y, 1.25f);
    else if (y < place.ledge + 12.0f)
        hue = WoodGrain(x, y, 0.85f);
    else
        hue = Lit(kWall, 0.55f + 0.45f * (y - place.ledge - 12.0f) / 6.0f);
    return true;
}

// The brass name plate under a place: a rounded plate with a bevel; the cup's name is written on it.
bool PlateAt(const sPlace& place, float x, float y, sHue& hue)
{
    const float cy = place.ledge + 41.0f, halfWidth = 71.0f, halfHeight = 20.0f, round = 6.0f;
    const float dx = std::max(std::fabs(x - place.x) - (halfWidth - round), 0.0f);
    const float dy = std::max(std::fabs(y - cy) - (halfHeight - round), 0.0f);
    const float outside = std::hypot(dx, dy) - round;
    if (outside > 0.0f)
        return false;
    const float bevel = std::clamp(-outside / 3.0f, 0.0f, 1.0f);
    const float sheen = 0.5f + 0.5f * std::sin((x - place.x) / 25.0f + (y - cy) / 12.0f);
    hue = Toward(kBrassDark, Toward(kBrass, Hex(0xf0d890), 0.35f * sheen), 0.35f + 0.65f * bevel);
    if (std::hypot(std::fabs(x - place.x) - (halfWidth - 4.5f), y - cy) < 2.0f)
        hue = kBrassDark;
    return true;
}

// The wainscot: framed wooden panels from y 610 to the floor, a rail along its top.
sHue Wainscot(float x, float y)
{
    if (y < 622.0f)
        return WoodGrain(x, y, y < 614.0f ? 1.2f : 0.8f);
    const float px = std::fmod(x, 128.0f), py = y - 622.0f;
    const bool inPanel = px > 14.0f && px < 114.0f && py > 16.0f && py < 130.0f;
    if (!inPanel)
        return WoodGrain(x, y, 0.7f);
    const bool edge = px < 18.0f || py < 20.0f;
    return WoodGrain(x + 37.0f, y, edge ? 0.55f : 0.95f);
}

sHue RoomAt(float x, float y)
{
    if (y >= 610.0f)
        return Wainscot(x, y);
    sHue hue = Wallpaper(x, y);
    for (const sPlace& place : kPlaces)
        if (NicheAt(place, x, y, hue) || LedgeAt(place, x, y, hue) || PlateAt(place, x, y, hue))
            return hue;
    // The wall darkens a little towards the wainscot, under the room's light.
    return Lit(hue, 1.0f - 0.18f * std::clamp((y - 420.0f) / 190.0f, 0.0f, 1.0f));
}
} // namespace room_art

cDecodedImage MakeAwardRoom()
{
    return screen_art::PaintScreenPicture(kAwardRoomSize, room_art::RoomAt);
}
