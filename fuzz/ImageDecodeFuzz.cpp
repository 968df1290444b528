// Decodes the input as an image file (DDS, PNG, TGA, BMP) and converts the pixels to every texture format.
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t width = 0, height = 0;
    GetImageFileInfo(data, size, &width, &height);
    // Large (valid) sizes only cost time here; the size limit itself is tested.
    if (uint64_t(width) * height > (1u << 20))
        return 0;
    cDecodedImage image;
    std::string error;
    if (!DecodeImageFile(data, size, image, &error))
        return 0;
    for (uint32_t format : {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                            D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5})
    {
        cDecodedImage converted, back;
        if (ConvertImage(image, format, converted))
            ConvertImage(converted, D3DFMT_A8R8G8B8, back);
    }
    return 0;
}
