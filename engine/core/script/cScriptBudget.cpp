#include "engine/core/script/cScriptBudget.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

std::atomic<bool> cScriptBudget::s_stopRequested{false};

namespace {

// Runs the wrapped catching function (upvalue 1) with the caller's arguments and hands its results back, unless
// what it caught was the end of the call: that goes on up to the game.
int PassTheEndOn(lua_State* state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    cScriptBudget* budget = cScriptBudget::Of(state);
    // What was caught may be a handler's answer, not the end's message: the end is raised afresh.
    if (budget && budget->IsSpent() && !lua_toboolean(state, 1))
        budget->RaiseEnd(state);
    return lua_gettop(state);
}

// Replaces table[name] by PassTheEndOn around the function it holds.
void WrapCatcher(lua_State* state, int table, const char* name)
{
    lua_getfield(state, table, name);
    if (!lua_isfunction(state, -1))
    {
        lua_pop(state, 1);
        return;
    }
    lua_pushcclosure(state, PassTheEndOn, 1);
    lua_setfield(state, table, name);
}

} // namespace

lua_State* cScriptBudget::NewState()
{
    return lua_newstate(Allocate, this);
}

void cScriptBudget::GuardState(lua_State* state)
{
    WrapCatcher(state, LUA_GLOBALSINDEX, "pcall");
    WrapCatcher(state, LUA_GLOBALSINDEX, "xpcall");
    lua_getfield(state, LUA_GLOBALSINDEX, "coroutine");
    if (lua_istable(state, -1))
        WrapCatcher(state, lua_gettop(state), "resume");
    lua_pop(state, 1);
    // Set once on the main state: coroutines made later inherit it.
    lua_sethook(state, Hook, LUA_MASKCOUNT, kHookInstructions);
}

void cScriptBudget::SetCallSeconds(double seconds)
{
    m_callSeconds = seconds;
    m_callTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

void* cScriptBudget::Allocate(void* userData, void* block, size_t oldSize, size_t newSize)
{
    auto* budget = static_cast<cScriptBudget*>(userData);
    if (newSize == 0)
    {
        std::free(block);
        budget->m_bytesInUse -= oldSize;
        return nullptr;
    }
    // Lua 5.1 expects shrinking to succeed; only growth is held to the limit, and only while a call from the game
    // runs: there a refusal is a Lua error its protected call catches, while the game's own pushes outside any
    // call would end the process in Lua's panic handler.
    const size_t after = budget->m_bytesInUse - oldSize + newSize;
    if (newSize > oldSize && budget->m_callDepth > 0 && after > budget->m_memoryBytes)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown)
        budget->m_bytesInUse = after;
    return grown;
}

void cScriptBudget::Hook(lua_State* state, lua_Debug*)
{
    if (cScriptBudget* budget = cScriptBudget::Of(state))
        budget->Charge(state, kHookInstructions);
}

void cScriptBudget::Charge(lua_State* state, uint64_t instructions)
{
    if (m_callDepth == 0)
        return;
    if (m_end == END_NONE)
    {
        m_instructions += instructions;
        m_end = Overrun();
        if (m_end == END_NONE)
            return;
    }
    RaiseEnd(state);
}

cScriptBudget::eEnd cScriptBudget::Overrun()
{
    if (IsStopRequested())
        return END_QUIT;
    if (m_instructions > m_callInstructions)
        return END_INSTRUCTIONS;
    const auto now = m_clock();
    if (m_deadline == std::chrono::steady_clock::time_point{})
        m_deadline = now + m_callTime;
    return now < m_deadline ? END_NONE : END_TIME;
}

void cScriptBudget::RaiseEnd(lua_State* state)
{
    switch (m_end)
    {
    case END_INSTRUCTIONS:
        lua_pushfstring(state, "ended: it ran more than %d million instructions", int(m_callInstructions / 1000000));
        break;
    case END_TIME:
    {
        char text[64];
        std::snprintf(text, sizeof text, "ended: it ran longer than %.1f s", m_callSeconds);
        lua_pushstring(state, text);
        break;
    }
    default:
        lua_pushliteral(state, "ended: the game is quitting");
        break;
    }
    lua_error(state);
}

cScriptBudget* cScriptBudget::Of(lua_State* state)
{
    void* userData = nullptr;
    return lua_getallocf(state, &userData) == Allocate ? static_cast<cScriptBudget*>(userData) : nullptr;
}
