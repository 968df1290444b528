/*
 * Reads a native call's arguments from the Lua stack and pushes its results, counting them so the
 * trampoline returns that many to Lua. Every reader checks the index before it touches the stack
 * and falls back to false, 0, 0.0 or "".
 */
#include "engine/core/script/cScriptStack.h"

#include "engine/core/cLogger.h"

#include <lua.hpp>

int cScriptStack::GetCount() const
{
    // Counts everything in the call's frame, so results pushed before this call count as well.
    return lua_gettop(m_pState);
}

bool cScriptStack::IsArgument(int index) const
{
    return index >= 1 && index <= GetCount();
}

void cScriptStack::GetBool(int index, bool& value) const
{
    // lua_toboolean is false only for nil and false, so a number 0 or an empty text reads as true.
    value = IsArgument(index) && lua_toboolean(m_pState, index) != 0;
}

void cScriptStack::GetInt(int index, int32_t& value) const
{
    // lua_tointeger gives 0 for a value that is neither a number nor a numeric text; range checks
    // are the caller's, through NumberAt.
    value = IsArgument(index) ? static_cast<int32_t>(lua_tointeger(m_pState, index)) : 0;
}

void cScriptStack::GetFloat(int index, float& value) const
{
    value = IsArgument(index) ? static_cast<float>(lua_tonumber(m_pState, index)) : 0.0f;
}

void cScriptStack::GetString(int index, std::string& value) const
{
    value.clear();
    if (!IsArgument(index))
        return;
    // Only texts and numbers convert; lua_tolstring gives null for everything else.
    size_t length = 0;
    // For a number, lua_tolstring also turns the stack slot itself into its text.
    const char* text = lua_tolstring(m_pState, index, &length);
    if (text)
        value.assign(text, length);
}

int32_t cScriptStack::IntAt(int index) const
{
    int32_t value = 0;
    GetInt(index, value);
    return value;
}

float cScriptStack::FloatAt(int index) const
{
    float value = 0.0f;
    GetFloat(index, value);
    return value;
}

double cScriptStack::NumberAt(int index) const
{
    return IsArgument(index) ? double(lua_tonumber(m_pState, index)) : 0.0;
}

std::string cScriptStack::StringAt(int index) const
{
    std::string value;
    GetString(index, value);
    return value;
}

bool cScriptStack::MakeRoom()
{
    // lua_checkstack grows the stack when it can and answers false only when it cannot.
    if (lua_checkstack(m_pState, 1))
        return true;
    LOG_ERROR("Script function %s: no room for another result", m_name.c_str());
    return false;
}

void cScriptStack::PushInt(int32_t value)
{
    if (!MakeRoom())
        return;
    lua_pushinteger(m_pState, value);
    // Counted only after a push that succeeded, so the count always matches the values on top.
    ++m_resultCount;
}

void cScriptStack::PushBool(bool value)
{
    if (!MakeRoom())
        return;
    lua_pushboolean(m_pState, value ? 1 : 0);
    ++m_resultCount;
}

void cScriptStack::PushString(const std::string& value)
{
    if (!MakeRoom())
        return;
    lua_pushstring(m_pState, value.c_str());
    ++m_resultCount;
}
