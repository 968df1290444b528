#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

class cScriptInterface;

// Kind "script" (extension "lua"): a Lua chunk run in a state of its own when the resource loads. Game code
// calls the script's globals through GetInterface.
class cScriptResource : public cResource
{
public:
    cScriptResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cScriptResource() override;

    // Fails only when the bytes cannot be read; a script that does not compile or run still loads (logged).
    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    const char* GetTypeName() const override { return "script"; }

    // Null while unloaded.
    cScriptInterface* GetInterface() const { return m_pInterface; }
    // The chunk compiled and ran to its end at the last load: its globals are all there.
    bool HasRunChunk() const { return m_bChunkRun; }

private:
    cScriptInterface* m_pInterface = nullptr;
    bool m_bChunkRun = false;
};

cResourceRegistry<cScriptResource>& GetScriptResourceRegistry();

cResource* CreateScriptResource(const std::string& name, const cResourceInfo& info);

using cScriptHandle = cResourceHandle<cScriptResource>;
