/*
 * Turns JPEG and JIMG streams, and GIM pictures, into A8R8G8B8 textures. Each creates a blank
 * texture, locks its pixels and lets the image class decode straight into them. Both JPEG forms go
 * through LoadJpegFile, which reads the whole rest of the stream and parses the header to learn
 * the size before it creates the texture.
 */
#include "engine/graphics/ImageTextureLoaders.h"

#include "engine/core/StreamBytes.h"
#include "engine/graphics/TextureFormats.h"
#include "engine/graphics/cDirectXTexture.h"
#include "engine/graphics/image/cGimPicture.h"
#include "engine/graphics/image/cJpegImage.h"
#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"

#include <string>

namespace {

enum class eJpegFile
{
    Jpeg,
    Jimg,
};

std::unique_ptr<cDirectXTexture> LoadJpegFile(cStream& stream, bool managed, eJpegFile kind)
{
    std::string storage;
    // The view may point into storage, so storage has to stay alive while image decodes from it.
    const std::string_view bytes = RemainingBytes(stream, storage);
    if (bytes.empty())
        return nullptr;
    cJpegImage image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint32_t width = 0;
    uint32_t height = 0;
    const int header =
        kind == eJpegFile::Jpeg ? image.ReadJpegHeader(&width, &height) : image.ReadJimgHeader(&width, &height);
    // A negative header result gives null, and no texture is made.
    if (header < 0)
        return nullptr;
    auto texture = std::make_unique<cDirectXTexture>();
    // A texture that cannot be created is still returned, empty, whereas a bad header gives null.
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

} // namespace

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
    // GIM textures always go to the managed pool. If the texture cannot be created or locked, the
    // result is false.
    if (!texture->Create(picture.GetTextureWidth(), picture.GetTextureHeight(), ENGINE_FORMAT_A8R8G8B8,
                         D3DPOOL_MANAGED, false))
        return false;
    uint32_t pitch = 0;
    uint32_t rows = 0;
    auto* bits = static_cast<uint8_t*>(texture->Lock(&pitch, &rows));
    if (!bits)
        return false;
    // Decode writes one row every pitch bytes.
    picture.Decode(bits, pitch);
    texture->Unlock();
    return true;
}
