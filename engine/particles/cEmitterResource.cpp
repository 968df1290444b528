/*
 * Turns one emitter file into an effect for the resource manager. Load reads the bytes into
 * memory, rewinds them and parses them into a fresh effect, which replaces the held one only when
 * parsing succeeds. Unload drops the effect, and the registration functions attach the kind and
 * its extension to the manager.
 */
#include "engine/particles/cEmitterResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/particles/cEmitterEffect.h"

cEmitterResource::cEmitterResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cEmitterResource::~cEmitterResource() = default;

bool cEmitterResource::Load()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
    {
        LOG_ERROR("Emitter \"%s\" could not be read; keeping the effect loaded before, if any", name.c_str());
        return false;
    }
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    auto effect = std::make_unique<cEmitterEffect>();
    // The reader logs its own refusal with the name. The new effect is discarded, so the effect
    // loaded before stays.
    if (!ReadEmitterEffect(bytes, *effect, name))
        return false;
    m_pEffect = std::move(effect);
    return true;
}

bool cEmitterResource::Unload()
{
    m_pEffect.reset();
    return true;
}

void cEmitterResource::RegisterName()
{
    GetEmitterResourceRegistry().Register(this);
}

void cEmitterResource::UnregisterName()
{
    GetEmitterResourceRegistry().Unregister(this);
}

cResourceRegistry<cEmitterResource>& GetEmitterResourceRegistry()
{
    return cResourceRegistry<cEmitterResource>::Get();
}

namespace {

cResource* CreateEmitterResource(const std::string& name, const cResourceInfo& info)
{
    return new cEmitterResource(name, info);
}

} // namespace

void RegisterEmitterResourceKind()
{
    cResourceManager* manager = cResourceManager::GetInstance();
    // Files with the extension resolve to the kind, and the kind's creator makes a fresh resource
    // for each name.
    manager->RegisterType("emitter", CreateEmitterResource);
    manager->RegisterExtension("emitter", "emitter");
}
