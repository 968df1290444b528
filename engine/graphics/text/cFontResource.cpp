/*
 * Loads a bitmap font's glyph data, either from its stored binary form or from a resource-list
 * element, then looks up each page texture by name and holds one reference per found page until
 * unload or destruction. Both load paths end in AcquireTextures, which first gives back any pages
 * already held. Pages whose texture is missing stay as null entries, so page indices keep matching
 * the font's texture names. GetPageSizes reports those null pages as 0 x 0.
 */
#include "engine/graphics/text/cFontResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/textures/cTextureResource.h"

cFontResource::cFontResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cFontResource::~cFontResource()
{
    // While the manager deletes every resource, the pages may be gone already: they are not released then.
    if (IsResourceManagerShuttingDown())
        m_pages.clear();
    ReleaseTextures();
}

bool cFontResource::Load()
{
    cMemoryStream bytes;
    if (info.ReadData(bytes))
        ReadFontBinary(bytes, m_data, name);
    // Runs whether or not data was read, so the page list always follows whatever texture names
    // m_data holds.
    AcquireTextures();
    return false;
}

bool cFontResource::Unload()
{
    // Only the page references are given back; m_data keeps its names, glyphs and metrics.
    ReleaseTextures();
    return true;
}

void cFontResource::RegisterName()
{
    GetFontRegistry().Register(this);
}

void cFontResource::UnregisterName()
{
    GetFontRegistry().Unregister(this);
}

void cFontResource::ReadRawData(cStream& target)
{
    WriteFontBinary(target, m_data);
}

void cFontResource::LoadFromXml(cXmlNode* element)
{
    if (element)
        ReadFontDeclaration(*element, m_data, name);
    AcquireTextures();
}

cTextureResource* cFontResource::GetPage(size_t page) const
{
    return page < m_pages.size() ? m_pages[page] : nullptr;
}

void cFontResource::GetPageSizes(std::vector<cTextPageSize>& sizes) const
{
    // Every page starts at 0 x 0, so a null page, or one without a texture object, keeps that
    // size.
    sizes.assign(m_pages.size(), cTextPageSize{});
    for (size_t p = 0; p < m_pages.size(); ++p)
    {
        const cDirectXTexture* texture = m_pages[p] ? m_pages[p]->GetTexture() : nullptr;
        if (texture)
            sizes[p] = cTextPageSize{static_cast<float>(texture->right - texture->left),
                                     static_cast<float>(texture->bottom - texture->top)};
    }
}

void cFontResource::AcquireTextures()
{
    // Releasing first means a second load (LoadFromXml after Load, or a reload) replaces the
    // references instead of adding more.
    ReleaseTextures();
    for (const std::string& textureName : m_data.textureNames)
    {
        cTextureResource* page = FindResource<cTextureResource>(textureName);
        if (!page)
            LOG_ERROR("Font %s: page texture %s is missing; the text on that page is not drawn", name.c_str(),
                      textureName.c_str());
        // A null is pushed as well, so page p stays at index p of the texture names.
        m_pages.push_back(page);
    }
}

void cFontResource::ReleaseTextures()
{
    for (cTextureResource* page : m_pages)
    {
        if (page)
            ReleaseResource(page);
    }
    m_pages.clear();
}

cResourceRegistry<cFontResource>& GetFontRegistry()
{
    return cResourceRegistry<cFontResource>::Get();
}

cResource* CreateFontResource(const std::string& name, const cResourceInfo& info)
{
    return new cFontResource(name, info);
}
