#pragma once

#include "engine/graphics/textures/cTextureResource.h"

// Kind "texture" (extensions "gim", "gtf", "bmp", "png", "tga", "pvr"): any image file the image readers know,
// in the default load format (a DDS keeps its own).
class cResourceTexture : public cTextureResource
{
public:
    using cTextureResource::cTextureResource;

    const char* GetTypeName() const override { return "texture"; }
    // PNG and JPEG data are compressed already: archives store them as they are.
    bool CanCompress() const override;

protected:
    std::unique_ptr<cDirectXTexture> BuildTexture(cMemoryStream& bytes) override;
};

cResource* CreateResourceTexture(const std::string& name, const cResourceInfo& info);
