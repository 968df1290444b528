#pragma once

#include "engine/core/script/cScriptBudget.h"

#include <cstdint>
#include <set>
#include <string>

struct lua_State;
class cMemoryStream;

// One Lua state (base with coroutines, math, string and table libraries only) and the arguments pushed for the
// next call into it, run under a cScriptBudget. Made and destroyed through cScriptServer. Used by one thread at a
// time. Errors name the script (the resource name given at creation) and the function called.
class cScriptInterface
{
public:
    using tNativeFunction = int (*)(lua_State*);

    explicit cScriptInterface(const std::string& scriptName = "(script)");
    ~cScriptInterface();
    cScriptInterface(const cScriptInterface&) = delete;
    cScriptInterface& operator=(const cScriptInterface&) = delete;

    void AddIntArg(int32_t value);
    void AddFloatArg(float value);
    // The text goes to Lua up to its first zero byte.
    void AddStringArg(const std::string& value);

    // Calls the global of that name with the arguments added since the last call. The results stay on the
    // Lua stack until the next call. A function whose call was ended for running too long is not called again
    // (false, nothing logged): it would stall every frame that calls it. A global that is not a function is not called and stays on the stack; a
    // failed call is logged and leaves nothing there. False only when the call (or the global's lookup) failed:
    // a missing function is no failure.
    bool CallFunction(const std::string& name);
    // Whether the global of that name is a function, found as CallFunction finds it (a failing lookup answers
    // false, unlogged). Leaves the stack and the arguments added so far as they were.
    bool HasFunction(const std::string& name);
    // The last result as a boolean (nil and false are false), removed from the stack; false when there is none.
    void GetBoolResult(bool& result);
    // Compiles the stream's bytes as one chunk and runs it; errors are logged and give false.
    bool RunChunk(const cMemoryStream& chunk);

    // Compiles the bytes as a chunk named after the script (errors read "name:line: ..."), pushing the function;
    // else pushes the message and gives Lua's error status. Precompiled chunks are refused: Lua 5.1 does not check
    // their bytecode, and damaged or hostile bytecode would crash the game.
    static int LoadText(lua_State* state, const cMemoryStream& bytes, const std::string& scriptName);

    // Sets the global `name` to `function` as a closure whose one upvalue is the name.
    void BindFunction(const std::string& name, tNativeFunction function);

    // Null only when Lua could not allocate the state; every operation then does nothing.
    lua_State* GetState() const { return m_pState; }
    const std::string& GetScriptName() const { return m_scriptName; }
    cScriptBudget& GetBudget() { return m_budget; }

private:
    // Arguments go onto the Lua stack as they come; false when there is no room (the call is then refused).
    bool MakeRoomForArgument();
    // Logs and removes the error of a failed call, naming the script and what was run.
    void LogError(int status, const std::string& what);
    // Pushes the global of the name and gives 0, its type in `type`; else the status of the __index metamethod
    // that failed, its error on top.
    int PushGlobal(const std::string& name, int& type);
    // Pushes the name as a Lua string. The game calls the same few functions frame after frame: the last name's
    // string is kept in the registry, so calling it again costs no hashing or interning of its bytes.
    void PushName(const std::string& name);

    // Declared before the state: the state allocates through it and is closed first.
    cScriptBudget m_budget;
    std::string m_scriptName;
    int m_pendingArguments = 0;
    int m_argumentRoom = 0;
    bool m_bArgumentsRefused = false;
    std::set<std::string> m_retired;
    std::string m_lastName;
    // The registry slot of m_lastName's Lua string; LUA_NOREF until a name is kept.
    int m_lastNameRef;
    lua_State* m_pState = nullptr;
};
