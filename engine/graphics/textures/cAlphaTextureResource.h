#pragma once

#include "engine/graphics/textures/cTextureResource.h"

// Kind "alpha_texture" (extension "aimg"): a colour image with the grey levels of a second image as its alpha,
// in DXT3 when that is the default load format, else in A8R8G8B8. A file whose colour image cannot be read loads
// without a texture, logged; the game goes on.
class cAlphaTextureResource : public cTextureResource
{
public:
    using cTextureResource::cTextureResource;

    const char* GetTypeName() const override { return "alpha_texture"; }

protected:
    std::unique_ptr<cDirectXTexture> BuildTexture(cMemoryStream& bytes) override;
};

cResource* CreateAlphaTextureResource(const std::string& name, const cResourceInfo& info);
