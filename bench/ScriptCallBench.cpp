// Calling a script global with three arguments and reading its boolean result: through the script layer, and
// with the bare Lua calls in the same process as the yardstick.
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

const char* const kChunk = "function OnTimer(id, dt, what) return id > 0 and dt < 10 and what ~= '' end";

void BM_ScriptInterfaceCall(benchmark::State& state)
{
    cScriptInterface* script = cScriptServer::GetInstance()->CreateInterface();
    cMemoryStream chunk;
    chunk.Write(kChunk, static_cast<uint32_t>(std::char_traits<char>::length(kChunk)));
    script->RunChunk(chunk);
    const std::string name = "OnTimer";
    const std::string text = "building";
    bool result = false;
    for (auto _ : state)
    {
        script->AddIntArg(7);
        script->AddFloatArg(0.25f);
        script->AddStringArg(text);
        script->CallFunction(name);
        script->GetBoolResult(result);
        benchmark::DoNotOptimize(result);
    }
    cScriptServer::DestroyInterface(script);
    SingletoneBase::DestroyAll();
}
BENCHMARK(BM_ScriptInterfaceCall);

void BM_BareLuaCall(benchmark::State& state)
{
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    luaL_dostring(lua, kChunk);
    const std::string text = "building";
    bool result = false;
    for (auto _ : state)
    {
        lua_getglobal(lua, "OnTimer");
        lua_pushinteger(lua, 7);
        lua_pushnumber(lua, 0.25f);
        lua_pushstring(lua, text.c_str());
        if (lua_pcall(lua, 3, 1, 0) == 0)
            result = lua_toboolean(lua, -1) != 0;
        lua_pop(lua, 1);
        benchmark::DoNotOptimize(result);
    }
    lua_close(lua);
}
BENCHMARK(BM_BareLuaCall);

} // namespace
