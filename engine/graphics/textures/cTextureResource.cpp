/*
 * Implements the load, unload and reload path shared by the texture kinds. Bytes are read through
 * the resource info and handed to the subclass's BuildTexture, and the result is kept as the one
 * owned texture object. Names go into the single texture registry, and ReloadAll walks that
 * registry to rebuild referenced textures in place.
 */
#include "engine/graphics/textures/cTextureResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/textures/cDirectXTexture.h"

#include <mutex>
#include <utility>

cTextureResource::cTextureResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cTextureResource::~cTextureResource() = default;

bool cTextureResource::Load()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
    {
        OnDataUnreadable();
        return false;
    }
    // A null or pixel-less result still counts as loaded, because BuildTexture has already logged
    // why.
    m_pTexture = BuildTexture(bytes);
    return true;
}

bool cTextureResource::Unload()
{
    m_pTexture.reset();
    return true;
}

void cTextureResource::RegisterName()
{
    GetTextureRegistry().Register(this);
}

void cTextureResource::UnregisterName()
{
    GetTextureRegistry().Unregister(this);
}

void cTextureResource::GetInfo(cResourceSummary& summary)
{
    summary.name = name;
    summary.size = m_pTexture ? int(m_pTexture->GetMemorySize()) : 0;
}

void cTextureResource::Rebuild()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
    {
        LOG_WARNING("Texture '%s' could not be read again; it keeps its previous format", name.c_str());
        return;
    }
    std::unique_ptr<cDirectXTexture> rebuilt = BuildTexture(bytes);
    // A failed build leaves the current object and its pixels untouched.
    if (!rebuilt || !rebuilt->HasTexture())
        return;
    // Materials and text objects keep the address of the texture object, so the new pixels move into it.
    if (m_pTexture)
        m_pTexture->Assign(*rebuilt);
    else
        m_pTexture = std::move(rebuilt);
}

void cTextureResource::ReloadAll()
{
    // The loading thread may load or drop textures meanwhile; its loads and unloads take the same lock.
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::GetInstance()->GetLock());
    GetTextureRegistry().ForEach([](const std::string&, cTextureResource* resource) {
        // Only textures that something still references are rebuilt; the rest are left as they
        // are.
        if (resource->GetRefCount() > 0)
            resource->Rebuild();
    });
}

cResourceRegistry<cTextureResource>& GetTextureRegistry()
{
    return cResourceRegistry<cTextureResource>::Get();
}
