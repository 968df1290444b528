#pragma once

#include "engine/graphics/textures/cTextureResource.h"

// Kind "dds_texture" (extension "dds"): the top level of a DXT1, DXT3 or DXT5 file, copied into the texture as it
// is. Only the header's height, width and four-character code are read; the magic is not checked.
class cDdsTextureResource : public cTextureResource
{
public:
    using cTextureResource::cTextureResource;

    const char* GetTypeName() const override { return "dds_texture"; }
    bool CanCompress() const override { return false; }

protected:
    std::unique_ptr<cDirectXTexture> BuildTexture(cMemoryStream& bytes) override;
    void OnDataUnreadable() override;
};

cResource* CreateDdsTextureResource(const std::string& name, const cResourceInfo& info);
