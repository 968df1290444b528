/*
 * Sizes a decoded image's zeroed pixel buffer using the GPU texture's rules for pitch and row
 * count, and reports how many rows of pitch bytes the image has.
 */
#include "engine/graphics/textures/image/cDecodedImage.h"

#include "platform/gpu/GpuResources.h"

bool cDecodedImage::Allocate(uint32_t newWidth, uint32_t newHeight, uint32_t newFormat)
{
    *this = cDecodedImage{};
    // The reset just before this check means a refused size or format returns with every field
    // cleared, including ownFormat and the picture size.
    if (!cGpuTexture::CanHold(newWidth, newHeight, newFormat))
        return false;
    width = newWidth;
    height = newHeight;
    format = newFormat;
    pitch = cGpuTexture::PitchOf(newFormat, newWidth);
    // Rows come from RowsOf, not height, so block formats get one row of pitch bytes per row of
    // blocks; RowCount uses the same rule.
    bytes.assign(size_t(pitch) * cGpuTexture::RowsOf(newFormat, newHeight), 0);
    return true;
}

uint32_t cDecodedImage::RowCount() const
{
    return cGpuTexture::RowsOf(format, height);
}
