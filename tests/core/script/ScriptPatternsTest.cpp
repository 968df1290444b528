/*
 * Checks the pattern functions of the engine's script state against stock Lua's string library.
 * Each test has two states: m_script, made by the engine, and m_plain, a fresh state with
 * luaL_openlibs. kPrelude defines show and gm in both states. Evaluate runs "return show(expr)"
 * and gives back either the joined text or "error: " with the message, and clears the stack in
 * both cases. The first test expects each expression to give the same text in both states, and the
 * second shows that deep or capture-heavy patterns end in a catchable error.
 */
#include "engine/core/script/ScriptPatterns.h"
#include "tests/core/script/ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// show(...) joins the results as text; gm(s, p) joins what a gmatch loop sees.
const char* const kPrelude =
    "function show(...) local t = {} for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end "
    "return table.concat(t, ',') end\n"
    "function gm(s, p) local t = {} for a, b in string.gmatch(s, p) do t[#t + 1] = a .. (b and ('=' .. b) or '') "
    "end return table.concat(t, '|') end\n";

// The text show() makes of the expression's results, or the error.
std::string Evaluate(lua_State* state, const std::string& expression)
{
    // Wrapping the expression in show turns any number of results into one string.
    const std::string code = "return show(" + expression + ")";
    // A compile or run failure leaves its message on top of the stack. Errors caught by pcall
    // inside the expression instead arrive as "false,message" through show.
    if (luaL_loadstring(state, code.c_str()) != 0 || lua_pcall(state, 0, 1, 0) != 0)
    {
        const std::string error = std::string("error: ") + lua_tostring(state, -1);
        // Clearing the stack lets each evaluation start from an empty stack.
        lua_settop(state, 0);
        return error;
    }
    // show always returns a string, so lua_tostring here gives its text.
    const std::string result = lua_tostring(state, -1);
    lua_settop(state, 0);
    return result;
}

class ScriptPatternsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the yardstick state gets the libraries here; the engine's state comes already set
        // up from ScopedScript.
        luaL_openlibs(m_plain);
        // ASSERT stops the test if the prelude fails, since every case depends on show and gm.
        ASSERT_EQ(luaL_dostring(m_plain, kPrelude), 0);
        ASSERT_EQ(luaL_dostring(m_script->GetState(), kPrelude), 0);
    }
    // Only the raw state is closed here; m_script cleans up its own state.
    void TearDown() override { lua_close(m_plain); }

    ScopedScript m_script;
    // Lua 5.1's own string library, as the yardstick.
    lua_State* m_plain = luaL_newstate();
};

// The counted functions answer every pattern as Lua 5.1's own do: plain finds, positions, anchors, classes, sets,
// captures and back-references, %b and %f, the four kinds of gsub replacement, gmatch with empty matches, and
// the errors of malformed patterns. Each expected text is what Lua 5.1 gives.
TEST_F(ScriptPatternsTest, PatternsFindWhatLuaFinds)
{
    // An expression to evaluate and the text show should make of its results.
    struct sCase
    {
        const char* expression;
        const char* expected;
    };
    // Sample traces: find("abc", "", 10) clamps the start to 4 and matches empty there, giving
    // 4,3. gsub("abc", "", "-") matches empty four times, giving "-a-b-c-",4. gm("abc", "") sees
    // four empty strings, which join as "|||".
    const sCase cases[] = {
        {R"lua(string.find("hello world", "o w"))lua", R"lua(5,7)lua"},
        {R"lua(string.find("hello", "l+"))lua", R"lua(3,4)lua"},
        {R"lua(string.find("a.b", ".", 1, true))lua", R"lua(2,2)lua"},
        {R"lua(string.find("a+b", "+", 1, true))lua", R"lua(2,2)lua"},
        {R"lua(string.find("abc", "", 10))lua", R"lua(4,3)lua"},
        {R"lua(string.find("abc", "b", -1))lua", R"lua(nil)lua"},
        {R"lua(string.find("abc", "b", -2))lua", R"lua(2,2)lua"},
        {R"lua(string.find("abcabc", "(b)(c)", 3))lua", R"lua(5,6,b,c)lua"},
        {R"lua(("hello"):find("l"))lua", R"lua(3,3)lua"},
        {R"lua(string.match("key = value", "^(%w+)%s*=%s*(%w+)$"))lua", R"lua(key,value)lua"},
        {R"lua(string.match("  x", "()x"))lua", R"lua(3)lua"},
        {R"lua(string.match("THE (quick) fox", "%((%a+)%)"))lua", R"lua(quick)lua"},
        {R"lua(string.match("f(a(b)c)d", "%b()"))lua", R"lua((a(b)c))lua"},
        {R"lua(string.match("THE (quick) fox", "%f[%a]%a+", 5))lua", R"lua(quick)lua"},
        {R"lua(string.match("hello", "(h)(e)(l)%3"))lua", R"lua(h,e,l)lua"},
        {R"lua(string.match("aaa", "a-b"))lua", R"lua(nil)lua"},
        {R"lua(string.match("aaab", "a-b"))lua", R"lua(aaab)lua"},
        {R"lua(string.match("[x]", "[%]]"))lua", R"lua(])lua"},
        {R"lua(string.match("x-y", "[a%-]"))lua", R"lua(-)lua"},
        {R"lua(string.match("2024-12-14", "(%d+)-(%d+)-(%d+)"))lua", R"lua(2024,12,14)lua"},
        {R"lua(string.match("  trim me  ", "^%s*(.-)%s*$"))lua", R"lua(trim me)lua"},
        {R"lua(string.match("abc", "^b"))lua", R"lua(nil)lua"},
        {R"lua(string.match("abc", "c$"))lua", R"lua(c)lua"},
        {R"lua(string.match("a$c", "a$c"))lua", R"lua(a$c)lua"},
        {R"lua(string.match("abc", "[^%a]"))lua", R"lua(nil)lua"},
        {R"lua(string.match("Az09_", "^[%w_]+$"))lua", R"lua(Az09_)lua"},
        {R"lua(string.byte(string.match("tab\there", "%c")))lua", R"lua(9)lua"},
        {R"lua(string.match("x1y22z", "%d%d?"))lua", R"lua(1)lua"},
        {R"lua(string.gsub("hello world", "o", "0"))lua", R"lua(hell0 w0rld,2)lua"},
        {R"lua(string.gsub("hello world", "(%w+)", "<%1>"))lua", R"lua(<hello> <world>,2)lua"},
        {R"lua(string.gsub("abc", "%w", "%0%0"))lua", R"lua(aabbcc,3)lua"},
        {R"lua(string.gsub("abc", "", "-"))lua", R"lua(-a-b-c-,4)lua"},
        {R"lua(string.gsub("hello world", "%w+", {hello = "HI"}))lua", R"lua(HI world,2)lua"},
        {R"lua(string.gsub("hello", "l", function(c) return nil end))lua", R"lua(hello,2)lua"},
        {R"lua(string.gsub("hello", "(l)(l)", function(a, b) return b .. a .. "!" end))lua", R"lua(hell!o,1)lua"},
        {R"lua(string.gsub("abc", "^a", "x"))lua", R"lua(xbc,1)lua"},
        {R"lua(string.gsub("abc", "b", "x", 0))lua", R"lua(abc,0)lua"},
        {R"lua(string.gsub("a,b,,c", ",", ";", 2))lua", R"lua(a;b;,c,2)lua"},
        {R"lua(string.gsub("50%", "%%", " percent"))lua", R"lua(50 percent,1)lua"},
        {R"lua(string.gsub("x", "x", "%%"))lua", R"lua(%,1)lua"},
        {R"lua(gm("one two three", "%a+"))lua", R"lua(one|two|three)lua"},
        {R"lua(gm("k1=v1, k2=v2", "(%w+)=(%w+)"))lua", R"lua(k1=v1|k2=v2)lua"},
        {R"lua(gm("abc", ""))lua", R"lua(|||)lua"},
        {R"lua(gm("^a^a", "^a"))lua", R"lua(^a|^a)lua"},
        {R"lua(string.rep("ab", 3))lua", R"lua(ababab)lua"},
        {R"lua(string.rep("", 5))lua", R"lua()lua"},
        {R"lua(string.rep("x", 0))lua", R"lua()lua"},
        {R"lua(string.rep("x", -1))lua", R"lua()lua"},
        {R"lua(pcall(string.find, "a", "%"))lua", R"lua(false,malformed pattern (ends with '%'))lua"},
        {R"lua(pcall(string.find, "a", "[a"))lua", R"lua(false,malformed pattern (missing ']'))lua"},
        {R"lua(pcall(string.match, "a", "(a"))lua", R"lua(false,unfinished capture)lua"},
        {R"lua(pcall(string.match, "a", "a)"))lua", R"lua(false,invalid pattern capture)lua"},
        {R"lua(pcall(string.gsub, "a", "a", "%2"))lua", R"lua(false,invalid capture index)lua"},
        {R"lua(pcall(string.match, "a", "%f"))lua", R"lua(false,missing '[' after '%f' in pattern)lua"},
        {R"lua(pcall(string.match, "a", "%b"))lua", R"lua(false,unbalanced pattern)lua"},
        {R"lua(pcall(string.match, "a", "(a)%2"))lua", R"lua(false,invalid capture index)lua"},
        {R"lua(pcall(string.gsub, "a", "a", true))lua", R"lua(false,bad argument #3 to '?' (string/function/table expected))lua"},
        {R"lua(pcall(string.gsub, "a", "a", function() return {} end))lua", R"lua(false,invalid replacement value (a table))lua"},
        {R"lua(pcall(string.rep))lua", R"lua(false,bad argument #1 to '?' (string expected, got no value))lua"},
    };
    // Running each case on the raw state too confirms that the expected text is what stock Lua
    // gives.
    for (const sCase& c : cases)
    {
        EXPECT_EQ(Evaluate(m_script->GetState(), c.expression), c.expected) << c.expression;
        EXPECT_EQ(Evaluate(m_plain, c.expression), c.expected) << "Lua's own: " << c.expression;
    }
}

// Lua 5.1 recursed once per quantified item or capture until the C stack ran out; the counted matcher stops at
// its depth with an error the script can catch.
TEST_F(ScriptPatternsTest, APatternTooDeepIsRefusedInsteadOfOverflowingTheStack)
{
    // Only the engine's state is checked here. The depth limit lies above 150 optional items and
    // at or below 300, since 150 matches and 300 is refused.
    lua_State* state = m_script->GetState();
    EXPECT_EQ(Evaluate(state, "string.find(string.rep('a', 150), string.rep('a?', 150) .. '$')"), "1,150");
    EXPECT_EQ(Evaluate(state, "pcall(string.find, string.rep('a', 300), string.rep('a?', 300) .. '$')"),
              "false,pattern too complex");
    // 100000 opening parentheses exceed the capture limit before any depth limit applies.
    EXPECT_EQ(Evaluate(state, "pcall(string.find, 'a', string.rep('(', 100000))"), "false,too many captures");
    // 100000 optional items against 1000 characters must also be refused with the depth error
    // rather than run.
    EXPECT_EQ(Evaluate(state, "pcall(string.gsub, string.rep('a', 1000), string.rep('a?', 100000), '')"),
              "false,pattern too complex");
}

} // namespace
