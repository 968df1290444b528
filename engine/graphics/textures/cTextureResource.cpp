#include "engine/graphics/textures/cTextureResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/cDirectXTexture.h"

#include <utility>
#include <vector>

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

void cTextureResource::ReloadAll()
{
    cResourceRegistry<cTextureResource>& registry = GetTextureRegistry();
    LOG_INFO("res tex %d", int(registry.Size()));
    std::vector<std::pair<cTextureResource*, int>> loaded;
    registry.ForEach([&loaded](const std::string&, cTextureResource* resource) {
        if (resource->GetRefCount() > 0)
            loaded.emplace_back(resource, resource->GetRefCount());
    });
    for (const auto& [resource, count] : loaded)
    {
        while (resource->Release() > 0)
        {
        }
        for (int i = 0; i < count; ++i)
            resource->Acquire();
    }
}

cResourceRegistry<cTextureResource>& GetTextureRegistry()
{
    return cResourceRegistry<cTextureResource>::Get();
}
