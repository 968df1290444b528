/*
 * Owns the Lua state of one script resource. Loading reads the file's bytes, makes a fresh state
 * through cScriptServer and runs the bytes there as a chunk. Unloading destroys that state, and
 * the destructor unloads too.
 */
#include "engine/core/script/cScriptResource.h"

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"

cScriptResource::cScriptResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cScriptResource::~cScriptResource()
{
    Unload();
}

bool cScriptResource::Load()
{
    cMemoryStream bytes;
    if (!info.ReadData(bytes))
        return false;
    // The old state goes only after the new bytes were read, so a failed read leaves the previous
    // script loaded.
    Unload();
    m_pInterface = cScriptServer::GetInstance()->CreateInterface(name);
    // The interface is kept even when the chunk fails; callers tell the cases apart through
    // HasRunChunk.
    m_bChunkRun = m_pInterface->RunChunk(bytes);
    return true;
}

bool cScriptResource::Unload()
{
    if (m_pInterface)
    {
        cScriptServer::DestroyInterface(m_pInterface);
        m_pInterface = nullptr;
    }
    m_bChunkRun = false;
    return true;
}

void cScriptResource::RegisterName()
{
    GetScriptResourceRegistry().Register(this);
}

void cScriptResource::UnregisterName()
{
    GetScriptResourceRegistry().Unregister(this);
}

cResource* CreateScriptResource(const std::string& name, const cResourceInfo& info)
{
    return new cScriptResource(name, info);
}

cResourceRegistry<cScriptResource>& GetScriptResourceRegistry()
{
    return cResourceRegistry<cScriptResource>::Get();
}
