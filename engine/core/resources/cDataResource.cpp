/*
 * Keeps a resource's stored bytes in a memory stream. Load fills and rewinds it through the
 * resource info, Unload frees the buffer, and the name goes into the data-resource registry.
 */
#include "engine/core/resources/cDataResource.h"

cDataResource::cDataResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

bool cDataResource::Load()
{
    if (!info.ReadData(m_stream))
        return false;
    // Reading leaves the position at the end, so the stream is rewound for users who start reading
    // at once.
    m_stream.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}

bool cDataResource::Unload()
{
    // Clearing the capacity as well as the size returns the buffer's memory while the resource is
    // unloaded.
    m_stream.SetSize(0);
    m_stream.SetCapacity(0);
    return true;
}

void cDataResource::RegisterName()
{
    GetDataResourceRegistry().Register(this);
}

void cDataResource::UnregisterName()
{
    GetDataResourceRegistry().Unregister(this);
}

cResource* CreateDataResource(const std::string& name, const cResourceInfo& info)
{
    return new cDataResource(name, info);
}

cResourceRegistry<cDataResource>& GetDataResourceRegistry()
{
    return cResourceRegistry<cDataResource>::Get();
}
