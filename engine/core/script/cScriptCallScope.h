#pragma once

#include <string>

// The native function a script is calling on this thread, innermost call first. A check deep in the game (a
// counter cut to its limit, an argument refused) reads it to name the script and the function whose value it
// refuses, which a line naming only the counter would leave for the reader to guess.
class cScriptCallScope
{
public:
    cScriptCallScope(std::string script, std::string function);
    ~cScriptCallScope();
    cScriptCallScope(const cScriptCallScope&) = delete;
    cScriptCallScope& operator=(const cScriptCallScope&) = delete;

    // Null outside every native call from a script.
    static const cScriptCallScope* GetInnermost();
    // The script resource's name ("location7"), and the name the script called ("add_param").
    const std::string& GetScript() const { return m_script; }
    const std::string& GetFunction() const { return m_function; }

private:
    std::string m_script;
    std::string m_function;
    const cScriptCallScope* m_pOuter;
};
