#include "engine/graphics/textures/TextureLoadTest.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/cTextureResource.h"

#include <string>
#include <vector>

size_t RunTextureLoadTest()
{
    // The names first: loading must not walk the registry it may change.
    std::vector<std::string> names;
    GetTextureRegistry().ForEach([&names](const std::string& name, cTextureResource*) { names.push_back(name); });
    std::vector<cTextureHandle> held;
    held.reserve(names.size());
    size_t loaded = 0;
    for (const std::string& name : names)
    {
        held.emplace_back(name);
        // A texture whose image could not be read stays without pixels.
        const cDirectXTexture* texture = held.back() ? held.back()->GetTexture() : nullptr;
        if (texture && texture->GetWidth() > 0)
            ++loaded;
    }
    LOG_INFO("Texture load test: %zu of %zu textures loaded", loaded, names.size());
    return loaded;
}
