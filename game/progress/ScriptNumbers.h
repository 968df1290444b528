#pragma once

#include "engine/core/CheckedNumbers.h"

#include <optional>
#include <string_view>

class cScriptStack;

// A number a script hands to a game function, checked as a file's number is (CheckedNumbers.h) before it is
// narrowed: the log line names the script function and the argument's position. Empty when refused; the caller
// then does what `instead` says.
std::optional<int32_t> ScriptInt(const cScriptStack& stack, int index, const cIntRange& range,
                                 std::string_view instead);
std::optional<float> ScriptFloat(const cScriptStack& stack, int index, const cFloatRange& range,
                                 std::string_view instead);
