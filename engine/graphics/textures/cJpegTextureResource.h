#pragma once

#include "engine/graphics/textures/cTextureResource.h"

// Kinds "jpg_texture" (extension "jpg") and "jimg_texture" (extension "jimg"): an A8R8G8B8 texture from a JPEG, or
// from a colour JPEG with a grey alpha JPEG. JPEG data is compressed already: archives store it as it is.
class cJpegTextureResource : public cTextureResource
{
public:
    enum class eFile
    {
        Jpeg,
        Jimg,
    };

    cJpegTextureResource(const std::string& resourceName, const cResourceInfo& resourceInfo, eFile file);

    const char* GetTypeName() const override { return m_file == eFile::Jpeg ? "jpg_texture" : "jimg_texture"; }
    bool CanCompress() const override { return false; }

protected:
    std::unique_ptr<cDirectXTexture> BuildTexture(cMemoryStream& bytes) override;

private:
    eFile m_file;
};

cResource* CreateJpegTextureResource(const std::string& name, const cResourceInfo& info);
cResource* CreateJimgTextureResource(const std::string& name, const cResourceInfo& info);
