/*
 * Turns the graphics object's screen rectangle into a flat box, using the default size as a
 * fallback.
 */
#include "engine/graphics/device/LogicalScreen.h"

#include "engine/graphics/device/cGraphics.h"

namespace {

constexpr int32_t kDefaultScreenWidth = 1024;
constexpr int32_t kDefaultScreenHeight = 768;

} // namespace

cBoundingBox LogicalScreenBox()
{
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = kDefaultScreenWidth;
    int32_t y1 = kDefaultScreenHeight;
    if (cGraphics::IsCreated())
        cGraphics::GetInstance()->GetScreenRect(x0, y0, x1, y1);
    // A zero or negative width or height, as in 0,0,0,0, also falls back to the default size.
    if (x1 <= x0 || y1 <= y0)
    {
        x0 = 0;
        y0 = 0;
        x1 = kDefaultScreenWidth;
        y1 = kDefaultScreenHeight;
    }
    cBoundingBox box;
    box.SetFromPoints({float(x0), float(y0), 0.0f}, {float(x1), float(y1), 0.0f});
    return box;
}
