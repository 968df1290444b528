#pragma once

#include "engine/core/script/cScriptStack.h"

#include <string>
#include <vector>

// What test scripts said through a native "record"(text) bound to RecordScriptText, in the order they said it.
inline std::vector<std::string>& ScriptRecords()
{
    static std::vector<std::string> records;
    return records;
}

inline void RecordScriptText(cScriptStack* stack)
{
    std::string text;
    stack->GetString(1, text);
    ScriptRecords().push_back(text);
}
