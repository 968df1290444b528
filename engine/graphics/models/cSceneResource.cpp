/*
 * Ties the gscene file kind into the resource manager. A factory makes cSceneResource objects,
 * Load turns the resource's bytes into cSceneData, and Unload drops it. The name hooks add and
 * remove the resource in a per-class registry that Find searches.
 */
#include "engine/graphics/models/cSceneResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/models/cSceneData.h"

cSceneResource::cSceneResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cSceneResource::~cSceneResource() = default;

bool cSceneResource::Load()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
    {
        LOG_ERROR("model \"%s\" could not be read; keeping what was loaded before", name.c_str());
        return true;
    }
    std::unique_ptr<cSceneData> data = cSceneData::Build(bytes);
    if (!data)
    {
        LOG_ERROR("model \"%s\" is damaged; keeping what was loaded before", name.c_str());
        return true;
    }
    // The old data is replaced only after the new data is fully built, so a failure at either step
    // leaves GetData unchanged.
    m_pData = std::move(data);
    return true;
}

bool cSceneResource::Unload()
{
    // After unloading, GetData returns null until the next Load.
    m_pData.reset();
    return true;
}

void cSceneResource::RegisterName()
{
    Registry().Register(this);
}

void cSceneResource::UnregisterName()
{
    Registry().Unregister(this);
}

cResourceRegistry<cSceneResource>& cSceneResource::Registry()
{
    return cResourceRegistry<cSceneResource>::Get();
}

cSceneResource* cSceneResource::Find(const std::string& name)
{
    return FindResource<cSceneResource>(name);
}

cResource* CreateSceneResource(const std::string& name, const cResourceInfo& info)
{
    return new cSceneResource(name, info);
}

void RegisterSceneResourceKind()
{
    cResourceManager* manager = cResourceManager::GetInstance();
    // The type string is the one GetTypeName returns, and the extension maps gscene files to that
    // type.
    manager->RegisterType("gscene", CreateSceneResource);
    manager->RegisterExtension("gscene", "gscene");
}
