#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

// Kind "data", the fallback for every unregistered kind and extension: the stored bytes in memory. Users
// read them from the stream, which stands at its start after loading.
class cDataResource : public cResource
{
public:
    cDataResource(const std::string& resourceName, const cResourceInfo& resourceInfo);

    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    const char* GetTypeName() const override { return "data"; }

    cMemoryStream& GetStream() { return m_stream; }

private:
    cMemoryStream m_stream;
};

cResource* CreateDataResource(const std::string& name, const cResourceInfo& info);

cResourceRegistry<cDataResource>& GetDataResourceRegistry();

using cDataHandle = cResourceHandle<cDataResource>;
