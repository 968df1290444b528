// Calling a script global with three arguments and reading its boolean result: through the script layer, and
// with the bare Lua calls in the same process as the yardstick. The last benchmark times batches of both in turn
// and reports ratio_to_bare_lua.
#include "bench/SideBySide.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

const char* const kChunk = "function OnTimer(id, dt, what) return id > 0 and dt < 10 and what ~= '' end";

// The script layer's way: the interface's own state, under its budget.
class cLayerCaller
{
public:
    cLayerCaller() : m_script(cScriptServer::GetInstance()->CreateInterface())
    {
        cMemoryStream chunk;
        chunk.Write(kChunk, static_cast<uint32_t>(std::char_traits<char>::length(kChunk)));
        m_script->RunChunk(chunk);
    }
    ~cLayerCaller()
    {
        cScriptServer::DestroyInterface(m_script);
        SingletoneBase::DestroyAll();
    }
    cLayerCaller(const cLayerCaller&) = delete;
    cLayerCaller& operator=(const cLayerCaller&) = delete;

    bool Call()
    {
        bool result = false;
        m_script->AddIntArg(7);
        m_script->AddFloatArg(0.25f);
        m_script->AddStringArg(m_text);
        m_script->CallFunction(m_name);
        m_script->GetBoolResult(result);
        return result;
    }

private:
    cScriptInterface* m_script;
    const std::string m_name = "OnTimer";
    const std::string m_text = "building";
};

// The bare Lua calls on a plain state.
class cBareCaller
{
public:
    cBareCaller() : m_lua(luaL_newstate())
    {
        luaL_openlibs(m_lua);
        luaL_dostring(m_lua, kChunk);
    }
    ~cBareCaller() { lua_close(m_lua); }
    cBareCaller(const cBareCaller&) = delete;
    cBareCaller& operator=(const cBareCaller&) = delete;

    bool Call()
    {
        bool result = false;
        lua_getglobal(m_lua, "OnTimer");
        lua_pushinteger(m_lua, 7);
        lua_pushnumber(m_lua, 0.25f);
        lua_pushstring(m_lua, m_text.c_str());
        if (lua_pcall(m_lua, 3, 1, 0) == 0)
            result = lua_toboolean(m_lua, -1) != 0;
        lua_pop(m_lua, 1);
        return result;
    }

private:
    lua_State* m_lua;
    const std::string m_text = "building";
};

void BM_ScriptInterfaceCall(benchmark::State& state)
{
    cLayerCaller caller;
    for (auto _ : state)
        benchmark::DoNotOptimize(caller.Call());
}
BENCHMARK(BM_ScriptInterfaceCall);

void BM_BareLuaCall(benchmark::State& state)
{
    cBareCaller caller;
    for (auto _ : state)
        benchmark::DoNotOptimize(caller.Call());
}
BENCHMARK(BM_BareLuaCall);

// A call is far shorter than the thread clock's resolution allows to time alone: each side runs a batch.
constexpr int kCallsPerBatch = 2000;

void BM_ScriptCallNextToBareLua(benchmark::State& state)
{
    cLayerCaller layer;
    cBareCaller bare;
    const auto batch = [](auto& caller) {
        for (int i = 0; i < kCallsPerBatch; ++i)
            benchmark::DoNotOptimize(caller.Call());
    };
    MeasureSideBySide(
        state, "ratio_to_bare_lua", [&] { batch(layer); }, [&] { batch(bare); });
    state.counters["calls_per_batch"] = kCallsPerBatch;
}
BENCHMARK(BM_ScriptCallNextToBareLua)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
