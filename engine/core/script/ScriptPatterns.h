#pragma once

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
