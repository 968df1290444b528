#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

struct lua_State;
class cScriptInterface;
class cScriptStack;

// Native functions registered by name for scripts, and the list of live script states. Every state made by
// CreateInterface gets a global per name registered before it; a registered function receives a pointer to the
// call's cScriptStack. The constructor registers "log" and the resource kind "script" (extension "lua").
class cScriptServer : public cSingleton<cScriptServer>
{
    friend class cSingleton<cScriptServer>;

public:
    // A set reference becomes (or replaces) the function of the name; an empty one removes the name. States
    // that already exist keep the globals they have.
    void RegisterFunction(const std::string& name, const cFunctorRef& function);
    // The name goes into the state's error lines.
    cScriptInterface* CreateInterface(const std::string& scriptName = "(script)");
    // Deletes the interface; it leaves the list only while the server exists (script resources may outlive it).
    static void DestroyInterface(cScriptInterface* scriptInterface);
    // The live interface whose Lua state made the call, or null.
    cScriptInterface* FindInterface(const cScriptStack& stack);
    // The interface is live: made here and not destroyed since. Callers that keep an interface to call back later
    // ask this first.
    bool IsRegistered(const cScriptInterface* scriptInterface);
    // Calls the function registered under the name with the stack; a name that is not registered does nothing.
    // The function runs outside the server's lock and is kept alive while it runs, so it may register or
    // remove functions, itself included.
    void Dispatch(const std::string& name, cScriptStack& stack);

private:
    cScriptServer();
    ~cScriptServer() override;

    void RemoveInterface(cScriptInterface* scriptInterface);

    std::map<std::string, cFunctorRef> m_functions;
    std::vector<cScriptInterface*> m_interfaces;
    std::recursive_mutex m_lock;
};

// The native function behind every registered name: dispatches to the name in its upvalue.
int ScriptTrampoline(lua_State* state);
// The global "using" (script name): runs that script's chunk in the calling state and returns its results.
int ScriptUsing(lua_State* state);
