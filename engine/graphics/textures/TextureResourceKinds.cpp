/*
 * Registers each texture resource kind with the resource manager under its kind name, then maps
 * each of that kind's file extensions to it, all from one table of rows.
 */
#include "engine/graphics/textures/TextureResourceKinds.h"

#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/cAlphaTextureResource.h"
#include "engine/graphics/textures/cDdsTextureResource.h"
#include "engine/graphics/textures/cJpegTextureResource.h"
#include "engine/graphics/textures/cResourceTexture.h"

#include <initializer_list>

namespace
{
struct cTextureKind
{
    const char* kind;
    cResourceManager::tCreator creator;
    std::initializer_list<const char*> extensions; // registered in this order
};
} // namespace

void RegisterTextureResourceKinds()
{
    // One row per kind; a new texture kind adds its row here.
    const cTextureKind kinds[] = {
        {"dds_texture", CreateDdsTextureResource, {"dds"}},
        {"jpg_texture", CreateJpegTextureResource, {"jpg"}},
        {"jimg_texture", CreateJimgTextureResource, {"jimg"}},
        {"alpha_texture", CreateAlphaTextureResource, {"aimg"}},
        {"texture", CreateResourceTexture, {"gim", "gtf", "bmp", "png", "tga", "pvr"}},
    };
    cResourceManager* manager = cResourceManager::GetInstance();
    for (const cTextureKind& k : kinds)
    {
        // The type is registered first, then its extensions, row by row in table order. The last
        // row maps six extensions to the one generic "texture" creator.
        manager->RegisterType(k.kind, k.creator);
        for (const char* extension : k.extensions)
            manager->RegisterExtension(extension, k.kind);
    }
}
