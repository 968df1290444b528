#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceRegistry.h"
#include "engine/graphics/text/FontData.h"
#include "engine/graphics/text/TextLayout.h"

#include <vector>

class cTextureResource;

// Kind "font": a bitmap font, declared in a resource list (a "resource" element with "texture" and "symbol"
// children) and stored in archives in its binary form (FontData.h). While loaded it holds one reference to each page
// texture, found by name; a name no texture has leaves an empty page that draws nothing. Names, glyphs and metrics
// stay when the font is unloaded.
class cFontResource : public cResource
{
public:
    cFontResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cFontResource() override;

    // Reads the stored binary form (a damaged one leaves the font without names and glyphs), then acquires the
    // pages. Returns false whatever happened: nothing reads the result.
    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    // The binary form of what is loaded.
    void ReadRawData(cStream& target) override;
    // The binary form is written from what is loaded, so an archive font that was never loaded would be packed
    // empty: the archive writer loads it first.
    bool CanSaveUnloaded() const override { return false; }
    void LoadFromXml(cXmlNode* element) override;
    const char* GetTypeName() const override { return "font"; }

    const cFontData& GetData() const { return m_data; }
    bool HasGlyph(uint32_t code) const { return m_data.HasGlyph(code); }
    int32_t GetLineHeight() const { return m_data.GetLineHeight(); }
    size_t GetPageCount() const { return m_pages.size(); }
    // The page's texture resource, or null for a page whose texture is missing (or an index past the pages).
    cTextureResource* GetPage(size_t page) const;
    // The image size of each page's texture; 0 x 0 for a missing one.
    void GetPageSizes(std::vector<cTextPageSize>& sizes) const;

    // Whether the pages are drawn filtered; set per font id by the text renderer, stored in no file.
    bool m_filter = true;

private:
    void AcquireTextures();
    void ReleaseTextures();

    cFontData m_data;
    std::vector<cTextureResource*> m_pages;
};

cResourceRegistry<cFontResource>& GetFontRegistry();

cResource* CreateFontResource(const std::string& name, const cResourceInfo& info);
