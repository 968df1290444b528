// Reads the input as a plain JPEG, as a "jimg" container and as an "aimg" container, and decodes what it can.
#include "engine/graphics/textures/image/AlphaImageFile.h"
#include "engine/graphics/textures/image/cJpegImage.h"

#include <cstdint>
#include <vector>

namespace {

// Larger images only cost time here: libjpeg fills what the data does not hold.
constexpr uint64_t kMaxFuzzPixels = 1024 * 1024;

void Decode(const uint8_t* data, size_t size, bool jimg)
{
    cJpegImage image(data, size);
    uint32_t width = 0;
    uint32_t height = 0;
    const int header = jimg ? image.ReadJimgHeader(&width, &height) : image.ReadJpegHeader(&width, &height);
    if (header < 0 || uint64_t(width) * height > kMaxFuzzPixels)
        return;
    const uint32_t pitch = width * 4;
    std::vector<uint8_t> texels(size_t(pitch) * height);
    jimg ? image.DecodeJimg(texels.data(), pitch) : image.DecodeJpeg(texels.data(), pitch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Decode(data, size, false);
    Decode(data, size, true);
    sAlphaImageParts parts;
    if (SplitAlphaImage(data, size, &parts))
    {
        Decode(parts.colour, parts.colourSize, false);
        if (parts.alpha)
            Decode(parts.alpha, parts.alphaSize, false);
    }
    return 0;
}
