// Reads the input as a PVR texture and copies its pixels into texels of its format; the first byte of the input
// also picks a PVRTC mode to decode the rest with directly.
#include "engine/graphics/textures/image/PvrImage.h"
#include "engine/graphics/textures/image/PvrtcDecoder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sPvrImage image;
    if (ReadPvrImage(data, size, &image))
    {
        const uint32_t pitch = image.width * 4;
        std::vector<uint8_t> texels(size_t(pitch) * image.height);
        CopyPvrPixels(image, texels.data(), pitch);
    }
    if (size < 1)
        return 0;
    // Sides of 1 to 64 pixels as powers of two, from the first byte's bits.
    const uint32_t width = 1u << (data[0] & 7) % 7;
    const uint32_t height = 1u << ((data[0] >> 3) & 7) % 7;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    DecompressPvrtc(data + 1, size - 1, (data[0] & 0x40) != 0, width, height, (data[0] & 0x80) != 0, rgba.data());
    return 0;
}
