/*
 * Builds a texture from DDS bytes. It reads the header, maps its four-character code to a DXT
 * engine format, checks that the device supports it and that the file holds enough pixel bytes for
 * the top level, then copies those bytes into a new managed texture. Every failure logs and
 * returns null. Header, size and short-data failures also write the generic loading-failed line
 * through OnDataUnreadable.
 */
#include "engine/graphics/textures/cDdsTextureResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/textures/image/DdsFile.h"
#include "platform/gpu/GpuResources.h"

namespace
{
// Only the three DXT codes are accepted, compared directly with the device format constants; any
// other code gives ENGINE_FORMAT_NONE.
uint32_t EngineFormatOfFourCC(uint32_t fourCC)
{
    switch (fourCC)
    {
    case D3DFMT_DXT1: return ENGINE_FORMAT_DXT1;
    case D3DFMT_DXT3: return ENGINE_FORMAT_DXT3;
    case D3DFMT_DXT5: return ENGINE_FORMAT_DXT5;
    default: return ENGINE_FORMAT_NONE;
    }
}
} // namespace

void cDdsTextureResource::OnDataUnreadable()
{
    LOG_ERROR("DDS Texture ['%s'] loading failed.", name.c_str());
}

std::unique_ptr<cDirectXTexture> cDdsTextureResource::BuildTexture(cMemoryStream& bytes)
{
    const uint8_t* data = bytes.GetData();
    const size_t size = bytes.GetSize();
    cDdsHeader header;
    if (!ReadDdsHeader(data, size, header))
    {
        LOG_ERROR("dds texture %s: %u bytes hold no DDS header", name.c_str(), unsigned(size));
        OnDataUnreadable();
        return nullptr;
    }
    const uint32_t format = EngineFormatOfFourCC(header.fourCC);
    if (format == ENGINE_FORMAT_NONE)
    {
        LOG_ERROR("DXT format unrecognized");
        return nullptr;
    }
    // Without a graphics instance the support check is skipped and the texture is still built.
    if (cGraphics::IsCreated() && !cGraphics::GetInstance()->IsFormatSupported(format))
    {
        LOG_ERROR("Texture ['%s'] loading failed. DXT textures is not supported.", name.c_str());
        return nullptr;
    }
    // The header's size decides how many bytes are copied, so a size that the file does not back is refused
    // instead of read past the end. A partial last row of blocks is kept.
    const uint32_t d3dFormat = EngineFormatToD3DFormat(format);
    if (!cGpuTexture::CanHold(header.width, header.height, d3dFormat))
    {
        LOG_ERROR("dds texture %s: size %u x %u out of range", name.c_str(), unsigned(header.width),
                  unsigned(header.height));
        OnDataUnreadable();
        return nullptr;
    }
    // Bytes of the top level are the pitch of one row of blocks times the rows of blocks. For
    // example, DXT1 with 8 bytes per 4 x 4 block gives a 64 x 64 level 16 rows of 128 bytes, 2048
    // in all.
    const size_t dataSize =
        size_t(cGpuTexture::PitchOf(d3dFormat, header.width)) * cGpuTexture::RowsOf(d3dFormat, header.height);
    if (size - kDdsHeaderBytes < dataSize)
    {
        LOG_ERROR("dds texture %s: %u bytes of pixels, %u needed", name.c_str(), unsigned(size - kDdsHeaderBytes),
                  unsigned(dataSize));
        OnDataUnreadable();
        return nullptr;
    }
    auto texture = std::make_unique<cDirectXTexture>();
    // Only dataSize bytes after the header are handed over, with pitch 0, so any further levels in
    // the file are not read.
    texture->CreateFromRawData(header.width, header.height, format, data + kDdsHeaderBytes, uint32_t(dataSize), 0);
    return texture;
}

cResource* CreateDdsTextureResource(const std::string& name, const cResourceInfo& info)
{
    return new cDdsTextureResource(name, info);
}
