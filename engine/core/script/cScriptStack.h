#pragma once

#include <cstdint>
#include <string>

struct lua_State;

// The view a registered native function gets of one call from Lua: the arguments (numbered from 1) and the
// results it pushes. No reader raises a Lua error: a missing argument, or one of another type, reads as false,
// 0, 0.0 or "".
class cScriptStack
{
public:
    cScriptStack(lua_State* state, const std::string& name) : m_pState(state), m_name(name) {}

    int GetCount() const;
    void GetBool(int index, bool& value) const;
    // Numbers and numeric texts convert; anything else gives 0.
    void GetInt(int index, int32_t& value) const;
    void GetFloat(int index, float& value) const;
    // Numbers give their Lua text form; anything else but a text gives "".
    void GetString(int index, std::string& value) const;
    // The same readers, returning the value.
    int32_t IntAt(int index) const;
    float FloatAt(int index) const;
    // The argument as Lua's number, before any narrowing (what a caller checks against its range); 0 when absent.
    double NumberAt(int index) const;
    std::string StringAt(int index) const;

    void PushInt(int32_t value);
    void PushBool(bool value);
    // Pushes the text up to its first zero byte.
    void PushString(const std::string& value);

    lua_State* GetState() const { return m_pState; }
    const std::string& GetName() const { return m_name; }
    // The number of results pushed so far: what Lua receives.
    int32_t GetResultCount() const { return m_resultCount; }

private:
    // Arguments live at 1..GetCount(); other indexes (0, negative, past the top) would read outside the call's
    // frame, so they read as absent.
    bool IsArgument(int index) const;
    // Lua only guarantees a few free slots to a native function; a result that finds no room is dropped (logged).
    bool MakeRoom();

    lua_State* m_pState;
    std::string m_name;
    int32_t m_resultCount = 0;
};
