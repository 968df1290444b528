#include "engine/core/script/cScriptInterface.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/ScriptPatterns.h"
#include "engine/core/script/cScriptServer.h"

#include <lua.hpp>

namespace {

// The slots a global's lookup may need above the arguments: the protected lookup's function and name, its result.
constexpr int kLookupSlots = 3;
constexpr int kArgumentRoomStep = 8;

// Opens one standard library the way Lua 5.1 expects: as a called function.
void OpenLibrary(lua_State* state, lua_CFunction opener)
{
    lua_pushcfunction(state, opener);
    lua_pushstring(state, "");
    lua_call(state, 1, 0);
}

// The error message on top of the stack; the object itself stays.
const char* ErrorText(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    return message ? message : "(error object is not a string)";
}

// Brackets one call from the game in the state's budget.
class cBudgetedCall
{
public:
    explicit cBudgetedCall(cScriptBudget& budget) : m_budget(budget) { m_budget.BeginCall(); }
    ~cBudgetedCall() { m_budget.EndCall(); }
    cBudgetedCall(const cBudgetedCall&) = delete;
    cBudgetedCall& operator=(const cBudgetedCall&) = delete;

private:
    cScriptBudget& m_budget;
};

// Reads the global named by argument 1: run under lua_pcall, so an __index handler that a script put on the
// globals table may raise an error without ending the process.
int GetGlobalProtected(lua_State* state)
{
    lua_gettable(state, LUA_GLOBALSINDEX);
    return 1;
}

// Errors outside any protected call end the process; the log gets the reason first.
int ScriptPanic(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    LOG_FATAL("Unprotected Lua error: %s", message ? message : "(no message)");
    return 0;
}

} // namespace

cScriptInterface::cScriptInterface(const std::string& scriptName) : m_scriptName(scriptName), m_lastNameRef(LUA_NOREF)
{
    m_pState = m_budget.NewState();
    if (!m_pState)
    {
        LOG_ERROR("Could not create a Lua state for script %s", m_scriptName.c_str());
        return;
    }
    lua_atpanic(m_pState, ScriptPanic);
    // luaopen_base also makes the coroutine table. No package, io, os or debug library: scripts reach the
    // outside world only through the functions the game registers.
    OpenLibrary(m_pState, luaopen_base);
    OpenLibrary(m_pState, luaopen_math);
    OpenLibrary(m_pState, luaopen_string);
    OpenLibrary(m_pState, luaopen_table);
    BoundStringPatterns(m_pState);
    // The base library's file loaders would read and run any file the process can reach; scripts load other
    // scripts through "using" only.
    for (const char* loader : {"dofile", "loadfile"})
    {
        lua_pushnil(m_pState);
        lua_setfield(m_pState, LUA_GLOBALSINDEX, loader);
    }
    lua_pushcclosure(m_pState, ScriptUsing, 0);
    lua_setfield(m_pState, LUA_GLOBALSINDEX, "using");
    m_budget.GuardState(m_pState);
}

cScriptInterface::~cScriptInterface()
{
    if (m_pState)
        lua_close(m_pState);
}

bool cScriptInterface::MakeRoomForArgument()
{
    if (!m_pState)
        return false;
    // The first argument of a call clears what the last call left and keeps slot 1 for the function, which
    // takes it without moving the arguments. An emptied stack has the LUA_MINSTACK slots Lua keeps for every
    // caller; past them room is asked for in steps (an ask costs about as much as a push), with the slots the
    // function's lookup needs above the arguments.
    if (m_pendingArguments == 0)
    {
        lua_settop(m_pState, 1);
        m_argumentRoom = LUA_MINSTACK - kLookupSlots - 1;
    }
    if (++m_pendingArguments > m_argumentRoom && !m_bArgumentsRefused)
    {
        m_argumentRoom += kArgumentRoomStep;
        m_bArgumentsRefused = !lua_checkstack(m_pState, m_argumentRoom + kLookupSlots);
    }
    return !m_bArgumentsRefused;
}

void cScriptInterface::AddIntArg(int32_t value)
{
    if (MakeRoomForArgument())
        lua_pushinteger(m_pState, value);
}

void cScriptInterface::AddFloatArg(float value)
{
    if (MakeRoomForArgument())
        lua_pushnumber(m_pState, value);
}

void cScriptInterface::AddStringArg(const std::string& value)
{
    if (MakeRoomForArgument())
        lua_pushstring(m_pState, value.c_str());
}

bool cScriptInterface::CallFunction(const std::string& name)
{
    const int count = m_pendingArguments;
    const bool refused = m_bArgumentsRefused;
    m_pendingArguments = 0;
    m_bArgumentsRefused = false;
    if (!m_pState)
        return false;
    if (count == 0)
        lua_settop(m_pState, 1);
    // Without arguments the stack has the room Lua keeps for every caller.
    if (!m_retired.empty() && m_retired.count(name) > 0)
    {
        lua_settop(m_pState, 0);
        return false;
    }
    int type = LUA_TNIL;
    if (const int status = PushGlobal(name, type))
    {
        LogError(status, "function " + name);
        lua_settop(m_pState, 0);
        return false;
    }
    // The function goes into the slot kept below the arguments.
    lua_replace(m_pState, 1);
    if (type != LUA_TFUNCTION)
    {
        lua_settop(m_pState, 1);
        return true;
    }
    if (refused)
    {
        LOG_ERROR("Script %s, function %s: too many arguments (%d)", m_scriptName.c_str(), name.c_str(), count);
        lua_settop(m_pState, 0);
        return false;
    }
    int status = 0;
    {
        const cBudgetedCall call(m_budget);
        status = lua_pcall(m_pState, count, LUA_MULTRET, 0);
    }
    if (status == 0)
        return true;
    LogError(status, "function " + name);
    if (m_budget.LastCallRanTooLong())
    {
        // Called again it would spend its whole budget again, every time the game calls it.
        m_retired.insert(name);
        LOG_ERROR("Script %s, function %s: it ran too long, so the game no longer calls it", m_scriptName.c_str(),
                  name.c_str());
    }
    return false;
}

bool cScriptInterface::HasFunction(const std::string& name)
{
    if (!m_pState || !lua_checkstack(m_pState, kLookupSlots))
        return false;
    const int top = lua_gettop(m_pState);
    int type = LUA_TNIL;
    const int status = PushGlobal(name, type);
    lua_settop(m_pState, top);
    return status == 0 && type == LUA_TFUNCTION;
}

int cScriptInterface::PushGlobal(const std::string& name, int& type)
{
    // A global that is there is found without its metamethod, which only answers for missing keys, and cannot
    // raise.
    PushName(name);
    lua_rawget(m_pState, LUA_GLOBALSINDEX);
    type = lua_type(m_pState, -1);
    if (type != LUA_TNIL || !lua_getmetatable(m_pState, LUA_GLOBALSINDEX))
        return 0;
    // The metamethod is script code: it runs under the budget, and an error it raises is caught.
    lua_pop(m_pState, 2);
    lua_pushcfunction(m_pState, GetGlobalProtected);
    PushName(name);
    const cBudgetedCall call(m_budget);
    const int status = lua_pcall(m_pState, 1, 1, 0);
    type = status == 0 ? lua_type(m_pState, -1) : LUA_TNONE;
    return status;
}

void cScriptInterface::PushName(const std::string& name)
{
    if (m_lastNameRef != LUA_NOREF && name == m_lastName)
    {
        lua_rawgeti(m_pState, LUA_REGISTRYINDEX, m_lastNameRef);
        return;
    }
    lua_pushlstring(m_pState, name.data(), name.size());
    lua_pushvalue(m_pState, -1);
    if (m_lastNameRef == LUA_NOREF)
        m_lastNameRef = luaL_ref(m_pState, LUA_REGISTRYINDEX);
    else
        lua_rawseti(m_pState, LUA_REGISTRYINDEX, m_lastNameRef);
    m_lastName = name;
}

void cScriptInterface::LogError(int status, const std::string& what)
{
    if (status == LUA_ERRMEM)
        LOG_ERROR("Script %s, %s: ended: it needed more than its %zu bytes of memory; the game goes on",
                  m_scriptName.c_str(), what.c_str(), m_budget.GetMemoryBytes());
    else
        LOG_ERROR("Script %s, %s: %s", m_scriptName.c_str(), what.c_str(), ErrorText(m_pState));
    lua_pop(m_pState, 1);
}

void cScriptInterface::GetBoolResult(bool& result)
{
    result = false;
    if (!m_pState || lua_gettop(m_pState) == 0)
        return;
    result = lua_toboolean(m_pState, -1) != 0;
    lua_pop(m_pState, 1);
}

bool cScriptInterface::RunChunk(const cMemoryStream& chunk)
{
    if (!m_pState)
        return false;
    if (const int status = LoadText(m_pState, chunk, m_scriptName))
    {
        LogError(status, "compiling");
        return false;
    }
    const cBudgetedCall call(m_budget);
    if (const int status = lua_pcall(m_pState, 0, 0, 0))
    {
        LogError(status, "main chunk");
        return false;
    }
    return true;
}

int cScriptInterface::LoadText(lua_State* state, const cMemoryStream& bytes, const std::string& scriptName)
{
    const char* text = reinterpret_cast<const char*>(bytes.GetData());
    const size_t size = text ? bytes.GetSize() : 0;
    if (size > 0 && text[0] == LUA_SIGNATURE[0])
    {
        lua_pushfstring(state, "%s: precompiled chunks are not loaded", scriptName.c_str());
        return LUA_ERRSYNTAX;
    }
    // "@" makes Lua name the script as it is, without '[string "..."]' around it.
    const std::string chunkName = "@" + scriptName;
    return luaL_loadbuffer(state, text ? text : "", size, chunkName.c_str());
}

void cScriptInterface::BindFunction(const std::string& name, tNativeFunction function)
{
    if (!m_pState)
        return;
    lua_pushstring(m_pState, name.c_str());
    lua_pushstring(m_pState, name.c_str());
    lua_pushcclosure(m_pState, function, 1);
    lua_settable(m_pState, LUA_GLOBALSINDEX);
}
