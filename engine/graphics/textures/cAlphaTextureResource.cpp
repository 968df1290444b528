#include "engine/graphics/textures/cAlphaTextureResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/ImageTextureLoaders.h"
#include "engine/graphics/textures/cDirectXTexture.h"

std::unique_ptr<cDirectXTexture> cAlphaTextureResource::BuildTexture(cMemoryStream& bytes)
{
    if (bytes.GetSize() == 0)
        LOG_ERROR("Texture ['%s' ] empty.", name.c_str());
    auto texture = LoadAlphaImageTexture(bytes);
    // An error, not the fatal line the format's first loader wrote: one damaged texture file must not end the game.
    if (!texture || !texture->HasTexture())
        LOG_ERROR("Texture ['%s' ] empty.", name.c_str());
    return texture;
}

cResource* CreateAlphaTextureResource(const std::string& name, const cResourceInfo& info)
{
    return new cAlphaTextureResource(name, info);
}
