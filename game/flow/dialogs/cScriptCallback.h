#pragma once

#include "engine/core/cFunctor.h"

#include <string>
#include <utility>

class cScriptInterface;

// A Lua function to call later in the script state that asked for something (a window's close callback, a quest
// form's answers). The state may be gone by then (its script unloaded): every call first asks the script server
// whether the state is still live, and calls nothing otherwise.
class cScriptCallback
{
public:
    cScriptCallback() = default;
    cScriptCallback(cScriptInterface* script, std::string function) : m_pScript(script), m_function(std::move(function))
    {
    }

    // Calls the remembered function; false when the name is empty or the state is gone.
    bool Call() const { return Call(m_function); }
    // Calls another global of the same state, on the same terms.
    bool Call(const std::string& function) const;

    // A functor holding a copy of this callback, for windows that the libraries below this one make: invoking it
    // calls the function on the same terms (its argument is ignored).
    cFunctorRef AsFunctor() const;

    cScriptInterface* GetScript() const { return m_pScript; }
    void SetScript(cScriptInterface* script) { m_pScript = script; }

private:
    cScriptInterface* m_pScript = nullptr;
    std::string m_function;
};
