#include "tools/texturetool/CardTablePictures.h"

#include "tools/texturetool/ScreenPicture.h"
#include "tools/texturetool/TextureShapes.h"

#include <algorithm>
#include <cmath>

// The table the lodge's deck is dealt on: planks running across the screen, a felt cloth under the sixteen cards
// (the card scene deals them between x 142 and 882, y 138 and 618 of the screen, y down), the lamp over its middle.
namespace table_art
{
using namespace screen_art;

constexpr float kClothLeft = 104.0f, kClothRight = 920.0f, kClothTop = 104.0f, kClothBottom = 652.0f;
constexpr float kClothCorner = 28.0f;

// How deep (x, y) lies inside the cloth's rounded outline; negative outside.
float ClothDepth(float x, float y)
{
    const float cx = (kClothLeft + kClothRight) / 2.0f, cy = (kClothTop + kClothBottom) / 2.0f;
    const float qx = std::fabs(x - cx) - ((kClothRight - kClothLeft) / 2.0f - kClothCorner);
    const float qy = std::fabs(y - cy) - ((kClothBottom - kClothTop) / 2.0f - kClothCorner);
    return kClothCorner - std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - std::min(std::max(qx, qy), 0.0f);
}

sColour Planks(float x, float y)
{
    const float plank = std::floor(y / 64.0f), within = std::fmod(y, 64.0f);
    const float seam = within < 2.0f ? 0.45f : (within < 4.0f ? 0.8f : 1.0f);
    return WoodGrain(x + 173.0f * plank, y, seam * (0.9f + 0.2f * LatticeValue(int32_t(plank), 0, 83u)));
}

sColour Felt(float x, float y, float depth)
{
    const float nap = Fractal(x / 7.0f, y / 7.0f, 3, 89u);
    const sColour felt = Toward(Hex(0x1c4a3a), Hex(0x2a6a50), nap);
    // A gold stitched border a little inside the cloth's edge, and the cloth's rim darkened where it folds over.
    if (depth > 10.0f && depth < 13.0f && std::fmod(x + y, 10.0f) < 6.0f)
        return Hex(0xe8b53a);
    return Lit(felt, 0.7f + 0.3f * Ramp(0.0f, 6.0f, depth));
}

sColour TableAt(float x, float y)
{
    const float depth = ClothDepth(x, y);
    sColour surface = depth >= 0.0f ? Felt(x, y, depth) : Planks(x, y);
    // The cloth's shadow on the planks below and right of it.
    if (depth < 0.0f && ClothDepth(x - 6.0f, y - 8.0f) >= 0.0f)
        surface = Lit(surface, 0.6f);
    const float lamp = std::hypot((x - 512.0f) / 700.0f, (y - 360.0f) / 520.0f);
    return Lit(surface, 1.15f - 0.55f * lamp * lamp);
}
} // namespace table_art

cDecodedImage MakeCardTable()
{
    return screen_art::PaintScreenPicture(kCardTableSize, table_art::TableAt);
}
