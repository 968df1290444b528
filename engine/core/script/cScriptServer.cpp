#include "engine/core/script/cScriptServer.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptBudget.h"
#include "engine/core/script/cScriptCallScope.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/core/script/cScriptStack.h"

#include <algorithm>
#include <lua.hpp>

namespace {

// "log": the arguments' texts, joined without separators, as one information line. The text goes to the
// logger as the message itself, never as a format, so a percent sign stays a percent sign.
void ScriptLog(cScriptStack* stack)
{
    std::string line;
    std::string part;
    const int count = stack->GetCount();
    for (int index = 1; index <= count; ++index)
    {
        stack->GetString(index, part);
        line += part;
    }
    cLogger::GetInstance()->Write(cLogger::LEVEL_INFO, __FILE__, __LINE__, line);
}

// The part of "using" after its argument was read: the count of results, or -1 when the used script was ended
// by its budget and that end must go on up (its message on top). Lua errors raised here would jump over C++
// destructors, so everything that can raise runs inside lua_pcall.
int RunUsedScript(lua_State* state, const std::string& name)
{
    EnsureResourceManager();
    cScriptResource* script = GetScriptResourceRegistry().Find(name);
    if (!script)
        return 0;
    cMemoryStream bytes;
    if (!script->GetResourceInfo().ReadData(bytes))
    {
        LOG_WARNING("using: could not read script %s", name.c_str());
        return 0;
    }
    const int top = lua_gettop(state);
    if (cScriptInterface::LoadText(state, bytes, name) != 0)
    {
        const char* message = lua_tostring(state, -1);
        LOG_ERROR("Compile error: %s", message ? message : "");
        lua_settop(state, top);
        return 0;
    }
    // A run-time error is returned to the caller as the message, not logged.
    const int status = lua_pcall(state, 0, LUA_MULTRET, 0);
    const cScriptBudget* budget = cScriptBudget::Of(state);
    if (status != 0 && budget && budget->IsSpent())
        return -1;
    return lua_gettop(state) - top;
}

} // namespace

cScriptServer::cScriptServer()
{
    RegisterFunction("log", MakeFunctor(&ScriptLog));
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->RegisterType("script", CreateScriptResource);
    manager->RegisterExtension("lua", "script");
}

// The interfaces belong to their script resources, which may be destroyed later.
cScriptServer::~cScriptServer() = default;

void cScriptServer::RegisterFunction(const std::string& name, const cFunctorRef& function)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (function)
        m_functions[name] = function;
    else
        m_functions.erase(name);
}

cScriptInterface* cScriptServer::CreateInterface(const std::string& scriptName)
{
    auto* made = new cScriptInterface(scriptName);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_interfaces.push_back(made);
    for (const auto& entry : m_functions)
        made->BindFunction(entry.first, ScriptTrampoline);
    return made;
}

void cScriptServer::DestroyInterface(cScriptInterface* scriptInterface)
{
    if (IsCreated())
        GetInstance()->RemoveInterface(scriptInterface);
    delete scriptInterface;
}

void cScriptServer::RemoveInterface(cScriptInterface* scriptInterface)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_interfaces.erase(std::remove(m_interfaces.begin(), m_interfaces.end(), scriptInterface), m_interfaces.end());
}

cScriptInterface* cScriptServer::FindInterface(const cScriptStack& stack)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (cScriptInterface* candidate : m_interfaces)
    {
        if (candidate->GetState() == stack.GetState())
            return candidate;
    }
    return nullptr;
}

bool cScriptServer::IsRegistered(const cScriptInterface* scriptInterface)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return scriptInterface && std::find(m_interfaces.begin(), m_interfaces.end(), scriptInterface) != m_interfaces.end();
}

void cScriptServer::Dispatch(const std::string& name, cScriptStack& stack)
{
    cFunctorRef function;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const auto it = m_functions.find(name);
        if (it == m_functions.end())
            return;
        function = it->second;
    }
    const cScriptInterface* caller = FindInterface(stack);
    const cScriptCallScope call(caller ? caller->GetScriptName() : std::string(), name);
    InvokeFunctor(function, reinterpret_cast<uintptr_t>(&stack));
}

int ScriptTrampoline(lua_State* state)
{
    const char* name = lua_tostring(state, lua_upvalueindex(1));
    cScriptStack stack(state, name ? name : "");
    cScriptServer::GetInstance()->Dispatch(stack.GetName(), stack);
    return stack.GetResultCount();
}

int ScriptUsing(lua_State* state)
{
    // Read before any C++ object exists: a bad argument raises a Lua error, which unwinds with longjmp.
    size_t length = 0;
    const char* name = luaL_optlstring(state, 1, "", &length);
    const int results = RunUsedScript(state, std::string(name, length));
    if (results < 0)
        lua_error(state);
    return results;
}
