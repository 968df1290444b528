// Lua script loading from arbitrary bytes: the chunk is compiled and run in a state of its own, then the globals
// the game calls are called. Endless loops and allocation without end are the budget's to end: each call gets a
// twentieth of a second and the state a few megabytes, so no input can hang or exhaust the fuzzer.
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cMemoryStream chunk;
    if (size > 0)
        chunk.Write(data, uint32_t(size));
    cScriptInterface* script = cScriptServer::GetInstance()->CreateInterface("fuzz.lua");
    script->GetBudget().SetCallSeconds(0.05);
    script->GetBudget().SetMemoryBytes(size_t(8) << 20);
    script->RunChunk(chunk);
    for (const char* global : {"on_start", "OnTimer", "OnBuild"})
    {
        script->AddIntArg(1);
        script->AddFloatArg(0.5f);
        script->AddStringArg("text");
        script->CallFunction(global);
        bool result = false;
        script->GetBoolResult(result);
    }
    cScriptServer::DestroyInterface(script);
    SingletoneBase::DestroyAll();
    return 0;
}
