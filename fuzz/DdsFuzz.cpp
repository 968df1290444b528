// Reads the input as a DDS file: through the image layer's reader (and its pixels decoded), and as a
// "dds_texture" resource loaded into a texture.
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/cDdsTextureResource.h"
#include "engine/graphics/textures/image/DdsFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cDecodedImage image;
    std::string error;
    if (DecodeDds(data, size, image, &error) && image.width * image.height <= (1u << 20))
    {
        cDecodedImage bgra;
        ConvertImage(image, D3DFMT_A8R8G8B8, bgra);
    }
    cResourceInfo info;
    auto* stream = new cMemoryStream();
    stream->Write(data, uint32_t(size));
    info.SetStream(stream);
    cDdsTextureResource resource("fuzz", info);
    resource.Acquire();
    resource.Release();
    return 0;
}
