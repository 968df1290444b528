/*
 * Registers a callback that gives cResolutionSuffix the right and bottom edges of the graphics
 * screen rectangle; left and top are read and dropped.
 */
#include "engine/graphics/device/ResolutionScreenRect.h"

#include "engine/core/resources/cResolutionSuffix.h"
#include "engine/graphics/device/cGraphics.h"

namespace {

void ReadGraphicsScreenRect(int32_t& right, int32_t& bottom)
{
    int32_t left = 0;
    int32_t top = 0;
    cGraphics::GetInstance()->GetScreenRect(left, top, right, bottom);
}

} // namespace

void InstallResolutionScreenRect()
{
    cResolutionSuffix::SetScreenRectSource(ReadGraphicsScreenRect);
}
