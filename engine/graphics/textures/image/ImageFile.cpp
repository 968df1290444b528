#include "engine/graphics/textures/image/ImageFile.h"

#include "engine/graphics/textures/image/DdsFile.h"
#include "engine/graphics/textures/image/PvrImage.h"
#include "engine/graphics/textures/image/cGimPicture.h"
#include "engine/graphics/textures/image/cJpegImage.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "engine/graphics/textures/image/RasterExtent.h"
#include "platform/gpu/GpuTypes.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
// One image reader: Probe says whether the data is its kind (and the size, when the header tells it); Decode
// reads the whole image.
struct cImageReader
{
    eImageFileKind kind;
    bool (*Probe)(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);
    bool (*Decode)(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error);
};

bool ProbeDds(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    cDdsHeader header;
    if (!ReadDdsHeader(data, size, header) || !header.magic)
        return false;
    *width = header.width;
    *height = header.height;
    return true;
}

bool ProbeStb(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    int w = 0, h = 0, channels = 0;
    if (size > size_t(INT_MAX) || !stbi_info_from_memory(data, int(size), &w, &h, &channels))
        return false;
    *width = uint32_t(w);
    *height = uint32_t(h);
    return true;
}

bool DecodeStb(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error)
{
    uint32_t width = 0, height = 0;
    if (!ProbeStb(data, size, &width, &height))
    {
        *error = "unknown image format";
        return false;
    }
    // Checked before decoding, so a header that lies about its size costs no allocation.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
    {
        *error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
        return false;
    }
    if (!HasWholeRaster(data, size, error))
        return false;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, int(size), &w, &h, &channels, 4),
                                                     stbi_image_free);
    if (!pixels || uint32_t(w) != width || uint32_t(h) != height)
    {
        const char* reason = stbi_failure_reason();
        *error = std::string("image damaged: ") + (reason ? reason : "decoder failed");
        return false;
    }
    if (!image.Allocate(width, height, D3DFMT_A8R8G8B8))
    {
        *error = "image size out of range";
        return false;
    }
    // One pass from stb's R, G, B, A to B, G, R, A.
    const stbi_uc* from = pixels.get();
    uint8_t* to = image.bytes.data();
    for (size_t i = 0, n = size_t(width) * height * 4; i < n; i += 4)
    {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
        to[i + 3] = from[i + 3];
    }
    return true;
}

// Tried in this order; the first reader whose probe accepts the data decodes it. New readers go here. JPEG comes
// before stb_image, which would take baseline JPEGs too but not every kind libjpeg-turbo reads.
constexpr cImageReader kReaders[] = {
    {eImageFileKind::Dds, ProbeDds, DecodeDds},
    {eImageFileKind::Jpeg, ProbeJpeg, DecodeJpegFile},
    {eImageFileKind::Stb, ProbeStb, DecodeStb},
    {eImageFileKind::Pvr, ProbePvr, DecodePvr},
    {eImageFileKind::Gim, ProbeGim, DecodeGim},
};

const cImageReader* FindReader(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    *width = *height = 0;
    if (!data || size == 0)
        return nullptr;
    for (const cImageReader& reader : kReaders)
        if (reader.Probe(data, size, width, height))
            return &reader;
    return nullptr;
}
} // namespace

eImageFileKind GetImageFileInfo(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    const cImageReader* reader = FindReader(data, size, width, height);
    return reader ? reader->kind : eImageFileKind::Unknown;
}

bool DecodeImageFile(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error)
{
    image = cDecodedImage{};
    uint32_t width = 0, height = 0;
    const cImageReader* reader = FindReader(data, size, &width, &height);
    if (!reader)
    {
        *error = "unknown image format";
        return false;
    }
    if (reader->Decode(data, size, image, error))
        return true;
    image = cDecodedImage{};
    return false;
}

void SwapRedBlue(uint8_t* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i)
        std::swap(pixels[4 * i], pixels[4 * i + 2]);
}
