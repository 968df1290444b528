#include "engine/core/script/cScriptCallScope.h"

#include <utility>

namespace {
// Scripts run on the main thread; another thread's calls keep scopes of their own.
thread_local const cScriptCallScope* g_innermost = nullptr;
} // namespace

cScriptCallScope::cScriptCallScope(std::string script, std::string function)
    : m_script(std::move(script)), m_function(std::move(function)), m_pOuter(g_innermost)
{
    g_innermost = this;
}

cScriptCallScope::~cScriptCallScope()
{
    g_innermost = m_pOuter;
}

const cScriptCallScope* cScriptCallScope::GetInnermost()
{
    return g_innermost;
}
