#pragma once

#include <cstddef>
#include <cstdint>

// The two images of an "aimg" file (little-endian): u32 length L1, the colour image, a u32 that is not read, then
// the alpha image to the end of the file. Both are image files of any kind the texture loader reads.
struct sAlphaImageParts
{
    // From byte 4 to the end of the file: the colour image's reader stops at its own end.
    const uint8_t* colour = nullptr;
    size_t colourSize = 0;
    // Empty (logged) when L1 points past the end: the colour image then loads without it.
    const uint8_t* alpha = nullptr;
    size_t alphaSize = 0;
};

// False (logged) when the file is too short to hold L1 and any colour image.
bool SplitAlphaImage(const uint8_t* data, size_t size, sAlphaImageParts* parts);
