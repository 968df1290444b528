/*
 * Builds the screen-size suffix from the rectangle source installed before the singleton is first
 * made; a source installed later does not change the size already read.
 */
#include "engine/core/resources/cResolutionSuffix.h"

#include "engine/core/properties/PropertyText.h"

namespace {

cResolutionSuffix::tScreenRectSource g_screenRectSource = nullptr;

} // namespace

void cResolutionSuffix::SetScreenRectSource(tScreenRectSource source)
{
    g_screenRectSource = source;
}

cResolutionSuffix::cResolutionSuffix()
{
    int32_t right = 0;
    int32_t bottom = 0;
    if (g_screenRectSource)
        g_screenRectSource(right, bottom);
    // Without a source both edges stay 0, giving the suffix "_0x0".
    SetSize(right, bottom);
}

void cResolutionSuffix::SetSize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    // e.g. 1024 by 768 gives "_1024x768".
    m_suffix = '_' + IntToString(width) + 'x' + IntToString(height);
}
