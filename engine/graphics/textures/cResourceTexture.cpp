/*
 * Builds the general texture kind through the device texture's own image loading. It decides from
 * the path's last three characters whether archives may compress the data.
 */
#include "engine/graphics/textures/cResourceTexture.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/cDirectXTexture.h"

bool cResourceTexture::CanCompress() const
{
    const std::string& path = info.path;
    // A path of three characters or fewer has no ending to test, so it counts as compressible. For
    // "a.png" the ending "png" makes the result false.
    if (path.size() <= 3)
        return true;
    const std::string ending = path.substr(path.size() - 3);
    return ending != "jpg" && ending != "png";
}

std::unique_ptr<cDirectXTexture> cResourceTexture::BuildTexture(cMemoryStream& bytes)
{
    auto texture = std::make_unique<cDirectXTexture>();
    texture->CreateFromImage(bytes, 0, true);
    // This kind never returns null: a failed load leaves an object without pixels.
    if (!texture->HasTexture())
        LOG_ERROR("cResourceTexture Texture ['%s'] loading failed.", name.c_str());
    return texture;
}

cResource* CreateResourceTexture(const std::string& name, const cResourceInfo& info)
{
    return new cResourceTexture(name, info);
}
