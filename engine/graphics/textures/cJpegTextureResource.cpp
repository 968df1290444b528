/*
 * Builds textures for the two JPEG-based kinds. The eFile value stored at construction picks the
 * plain JPEG loader or the colour-plus-alpha loader, and the two factory functions fix that value
 * when the resource system creates a resource.
 */
#include "engine/graphics/textures/cJpegTextureResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/ImageTextureLoaders.h"
#include "engine/graphics/textures/cDirectXTexture.h"

cJpegTextureResource::cJpegTextureResource(const std::string& resourceName, const cResourceInfo& resourceInfo,
                                           eFile file)
    : cTextureResource(resourceName, resourceInfo), m_file(file)
{
}

std::unique_ptr<cDirectXTexture> cJpegTextureResource::BuildTexture(cMemoryStream& bytes)
{
    auto texture = m_file == eFile::Jpeg ? LoadJpegTexture(bytes, true) : LoadJimgTexture(bytes, true);
    // A null result or one without pixels is logged but still returned, since the base class
    // accepts either.
    if (!texture || !texture->HasTexture())
        LOG_ERROR("Texture ['%s'] loading failed.", name.c_str());
    return texture;
}

cResource* CreateJpegTextureResource(const std::string& name, const cResourceInfo& info)
{
    return new cJpegTextureResource(name, info, cJpegTextureResource::eFile::Jpeg);
}

cResource* CreateJimgTextureResource(const std::string& name, const cResourceInfo& info)
{
    return new cJpegTextureResource(name, info, cJpegTextureResource::eFile::Jimg);
}
