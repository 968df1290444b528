/*
 * Creates textures from image files. JPEG and the related jimg form are decoded into A8R8G8B8. An
 * aimg file is split into a colour image and an optional alpha image, which are merged. A GIM
 * picture is decoded into a managed texture. The JPEG path still returns its texture object when
 * creating or decoding fails, whereas the aimg and GIM paths report failure as null or false. When
 * the default texture format is DXT3, an aimg's colour and alpha are merged in a system-memory
 * A8R8G8B8 texture and then compressed.
 */
#include "engine/graphics/textures/ImageTextureLoaders.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/textures/image/AlphaImageFile.h"
#include "engine/graphics/textures/image/cGimPicture.h"
#include "engine/graphics/textures/image/cJpegImage.h"
#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

enum class eJpegFile
{
    Jpeg,
    Jimg,
};

std::unique_ptr<cDirectXTexture> LoadJpegFile(cStream& stream, bool managed, eJpegFile kind)
{
    std::string storage;
    // storage lives until the function returns, which covers every use of bytes and of the image
    // that reads them.
    const std::string_view bytes = RemainingBytes(stream, storage);
    if (bytes.empty())
        return nullptr;
    cJpegImage image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint32_t width = 0;
    uint32_t height = 0;
    // Both header readers fill width and height; a negative result means the header could not be
    // read, and no texture is made.
    const int header =
        kind == eJpegFile::Jpeg ? image.ReadJpegHeader(&width, &height) : image.ReadJimgHeader(&width, &height);
    if (header < 0)
        return nullptr;
    auto texture = std::make_unique<cDirectXTexture>();
    // Managed textures go to the managed pool and the rest to system memory; a failed Create still
    // returns the empty texture object.
    if (!texture->Create(width, height, ENGINE_FORMAT_A8R8G8B8, managed ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM, false))
        return texture;
    uint32_t pitch = 0;
    uint32_t rows = 0;
    if (auto* bits = static_cast<uint8_t*>(texture->Lock(&pitch, &rows)))
    {
        // A failed decode is logged and leaves the texels zero; the texture is kept, as callers expect.
        kind == eJpegFile::Jpeg ? image.DecodeJpeg(bits, pitch) : image.DecodeJimg(bits, pitch);
        texture->Unlock();
    }
    return texture;
}

// The colour image merged with its alpha and compressed to the default load format (DXT3): through an A8R8G8B8
// image in system memory, as the merge needs 4-byte texels.
std::unique_ptr<cDirectXTexture> CompressMergedImage(const sAlphaImageParts& parts, cDirectXTexture* alpha)
{
    cDirectXTexture colour;
    if (!colour.CreateFromImageData(parts.colour, parts.colourSize, ENGINE_FORMAT_A8R8G8B8, false))
        return nullptr;
    // Without an alpha image the colour is compressed just as it was read.
    if (alpha)
        MergeAlphaFromTexture(colour, *alpha, colour, *alpha);
    uint32_t pitch = 0;
    uint32_t rows = 0;
    // rows, the locked height, sets how many rows the copy below takes.
    const auto* bits = static_cast<const uint8_t*>(colour.Lock(&pitch, &rows));
    if (!bits)
        return nullptr;
    cDecodedImage merged;
    // merged is allocated as width x rows texels of A8R8G8B8 and filled with one copy from the
    // locked bits.
    const bool copied = merged.Allocate(colour.GetWidth(), rows, D3DFMT_A8R8G8B8);
    if (copied)
        std::memcpy(merged.bytes.data(), bits, merged.bytes.size());
    // Unlocked on both paths, before the early return.
    colour.Unlock();
    if (!copied)
        return nullptr;
    auto result = std::make_unique<cDirectXTexture>();
    if (!result->CreateFromDecoded(std::move(merged), cGraphics::GetDefaultTextureFormat(), D3DPOOL_MANAGED))
        return nullptr;
    // The result keeps the source image's size, taken from the colour texture's right and bottom.
    result->SetImageSize(uint32_t(colour.right), uint32_t(colour.bottom));
    return result;
}

} // namespace

std::unique_ptr<cDirectXTexture> LoadAlphaImageTexture(cStream& stream)
{
    std::string storage;
    const std::string_view bytes = RemainingBytes(stream, storage);
    sAlphaImageParts parts;
    if (!SplitAlphaImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &parts))
        return nullptr;
    cDirectXTexture alpha;
    // A failed alpha image only leaves a warning; merge is then null whenever alpha holds no
    // texture, so the colour loads unmerged.
    if (parts.alpha && !alpha.CreateFromImageData(parts.alpha, parts.alphaSize, ENGINE_FORMAT_A8R8G8B8, false))
        LOG_WARNING("aimg image: its alpha image cannot be read; the colour image loads without it");
    cDirectXTexture* merge = alpha.HasTexture() ? &alpha : nullptr;
    // Only DXT3 goes through compression; any other default format keeps the A8R8G8B8 texture.
    if (cGraphics::GetDefaultTextureFormat() == ENGINE_FORMAT_DXT3)
        return CompressMergedImage(parts, merge);
    auto texture = std::make_unique<cDirectXTexture>();
    if (!texture->CreateFromImageData(parts.colour, parts.colourSize, ENGINE_FORMAT_A8R8G8B8, true))
        return nullptr;
    // Merging in place: the texture is both the colour source and the target, so a failed merge
    // returns null instead of a half-merged texture.
    if (merge && !MergeAlphaFromTexture(*texture, *merge, *texture, *merge))
        return nullptr;
    return texture;
}

std::unique_ptr<cDirectXTexture> LoadJpegTexture(cStream& stream, bool managed)
{
    return LoadJpegFile(stream, managed, eJpegFile::Jpeg);
}

std::unique_ptr<cDirectXTexture> LoadJimgTexture(cStream& stream, bool managed)
{
    return LoadJpegFile(stream, managed, eJpegFile::Jimg);
}

bool CreateGimTexture(const cGimPicture& picture, cDirectXTexture* texture)
{
    // The size comes from the picture's texture width and height; a failed Create or Lock returns
    // false.
    if (!texture->Create(picture.GetTextureWidth(), picture.GetTextureHeight(), ENGINE_FORMAT_A8R8G8B8,
                         D3DPOOL_MANAGED, false))
        return false;
    uint32_t pitch = 0;
    uint32_t rows = 0;
    auto* bits = static_cast<uint8_t*>(texture->Lock(&pitch, &rows));
    if (!bits)
        return false;
    // Decode writes each row pitch bytes after the previous one.
    picture.Decode(bits, pitch);
    texture->Unlock();
    return true;
}
