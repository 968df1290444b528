#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

#include <memory>

class cDirectXTexture;
class cMemoryStream;

// Base of the texture resource kinds (kind name "itexture", never registered itself). Every kind loads the same
// way: the resource's bytes are read whole, the kind builds a texture from them (BuildTexture), and the texture
// object replaces the previous one. A kind whose image could not be made logs its own line and leaves a null
// texture object or one without pixels: users must accept both. All texture kinds share one name registry, so a
// name means one texture whatever its kind.
class cTextureResource : public cResource
{
public:
    cTextureResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cTextureResource() override;

    // False only when the bytes cannot be read.
    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    // The name and the texture's memory size (0 without a texture).
    void GetInfo(cResourceSummary& summary) override;
    const char* GetTypeName() const override { return "itexture"; }

    cDirectXTexture* GetTexture() const { return m_pTexture.get(); }

    // Rebuilds every loaded texture from its bytes in the current default load format. Each texture object stays
    // where it is and takes the new pixels, so whoever draws it keeps a valid texture; a texture whose bytes no
    // longer build keeps its previous pixels. Reference counts do not change. Main thread.
    static void ReloadAll();

protected:
    // The kind's texture from the resource's whole bytes (positioned at 0), or null after logging why.
    virtual std::unique_ptr<cDirectXTexture> BuildTexture(cMemoryStream& bytes) = 0;
    // Called when the bytes cannot be read, before Load returns false.
    virtual void OnDataUnreadable() {}

private:
    void Rebuild();

    std::unique_ptr<cDirectXTexture> m_pTexture;
};

cResourceRegistry<cTextureResource>& GetTextureRegistry();

using cTextureHandle = cResourceHandle<cTextureResource>;
