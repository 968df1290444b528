#pragma once

#include <cstdint>

struct lua_State;

// Replaces string.find, string.match, string.gmatch, string.gsub and string.rep of an open string library with
// versions that answer as Lua 5.1's do but charge their work to the state's cScriptBudget. Lua's own matcher runs
// inside one C function, where the instruction hook never fires: a pattern such as ("a*"):rep(22) .. "b" against
// ("a"):rep(22) backtracks for half a minute and no limit could end it. Here every matching step counts, so such a
// call ends with the budget's error like any runaway loop.
//
// Limits beyond Lua 5.1's: a pattern nests at most kMaxPatternDepth items that recurse (captures and the
// quantifiers ?, *, +, -), where Lua 5.1 recursed until the C stack ran out and the process died; past it the call
// fails with "pattern too complex". string.rep of an empty text gives "" without looping its count.
void BoundStringPatterns(lua_State* state);

constexpr int kMaxPatternDepth = 200;

// What one matching step is charged, in the virtual machine's instructions. A step (a call of the matcher with its
// class test and comparisons, or a character an expansion passes) takes longer than an instruction of plain Lua:
// measured against an endless loop, about three times as long in the optimised game and over thirty times under
// the sanitizers. Charged one for one, a runaway pattern outlasted the call's time limit and held the game for all
// of it; at this rate it ends by the instruction limit no later than an endless loop would in the game, and honest
// matching still has 25 million steps a call. Every step is charged, the last batch too when the function returns.
constexpr uint64_t kInstructionsPerMatchStep = 8;
