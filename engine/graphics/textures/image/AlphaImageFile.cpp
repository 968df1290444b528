/*
 * Splits an aimg file into its colour and alpha images without copying, as pointers into the given
 * data.
 */
#include "engine/graphics/textures/image/AlphaImageFile.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/cLogger.h"

bool SplitAlphaImage(const uint8_t* data, size_t size, sAlphaImageParts* parts)
{
    *parts = sAlphaImageParts{};
    if (!data || size <= 4)
    {
        LOG_WARNING("aimg image refused: the file holds no colour image");
        return false;
    }
    parts->colour = data + 4;
    parts->colourSize = size - 4;
    const uint32_t colourLength = ReadU32LE(data);
    // The size < 8 test keeps size - 8 from wrapping. With size 20 and L1 10, alpha starts at byte
    // 18 and is 2 bytes long; with L1 13, which exceeds 12, alpha is dropped.
    if (size < 8 || colourLength > size - 8)
    {
        LOG_WARNING("aimg image: the colour image length %u points past the end; the alpha image is left out",
                    unsigned(colourLength));
        return true;
    }
    parts->alpha = data + 8 + colourLength;
    parts->alphaSize = size - 8 - colourLength;
    return true;
}
