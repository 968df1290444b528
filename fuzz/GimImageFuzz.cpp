// Reads the input as a GIM picture and decodes it into a texture of its power-of-two size.
#include "engine/graphics/textures/image/cGimPicture.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cGimPicture picture;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ReadGimImage(data, size, &picture, &width, &height))
        return 0;
    const uint32_t pitch = picture.GetTextureWidth() * 4;
    std::vector<uint8_t> texels(size_t(pitch) * picture.GetTextureHeight());
    picture.Decode(texels.data(), pitch);
    return 0;
}
