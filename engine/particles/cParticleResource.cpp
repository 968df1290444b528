/*
 * Loads a particle effect resource by reading its whole data into memory and parsing it over the
 * held description. RegisterParticleResourceKind ties the "psys" extension to the "particle" type,
 * whose factory builds a cParticleResource. Registering and unregistering a name go through the
 * shared particle registry.
 */
#include "engine/particles/cParticleResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"

cParticleResource::cParticleResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

bool cParticleResource::Load()
{
    cMemoryStream bytes;
    // A read failure returns before parsing, so the description keeps its earlier contents.
    if (!info.ReadData(bytes))
    {
        LOG_ERROR("Particle effect \"%s\" could not be read; keeping the effect it had", name.c_str());
        return false;
    }
    // Rewinds the filled memory stream so the reader starts at its first byte.
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    return ReadParticleEffectDesc(bytes, m_desc, name);
}

void cParticleResource::RegisterName()
{
    GetParticleResourceRegistry().Register(this);
}

void cParticleResource::UnregisterName()
{
    GetParticleResourceRegistry().Unregister(this);
}

cResourceRegistry<cParticleResource>& GetParticleResourceRegistry()
{
    return cResourceRegistry<cParticleResource>::Get();
}

namespace {

cResource* CreateParticleResource(const std::string& name, const cResourceInfo& info)
{
    return new cParticleResource(name, info);
}

} // namespace

void RegisterParticleResourceKind()
{
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->RegisterType("particle", CreateParticleResource);
    manager->RegisterExtension("psys", "particle");
}
