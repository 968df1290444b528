#pragma once

#include "engine/core/CheckedNumbers.h"

#include <optional>
#include <string>
#include <string_view>

class cScriptStack;

// A number a script hands to a game function, checked as a file's number is (CheckedNumbers.h) before it is
// narrowed: the log line names the script function and the argument's position. Empty when refused; the caller
// then does what `instead` says.
std::optional<int32_t> ScriptInt(const cScriptStack& stack, int index, const cIntRange& range,
                                 std::string_view instead);
std::optional<float> ScriptFloat(const cScriptStack& stack, int index, const cFloatRange& range,
                                 std::string_view instead);

// "script location7.lua, function add_param" while a script's call of a game function runs on this thread, so that
// a value refused far from the call names where it came from; empty otherwise.
std::string DescribeScriptCall();

// The script call as DescribeScriptCall names it, else `elsewhere`: the source a refused value's line names.
std::string ScriptCallOr(std::string_view elsewhere);
