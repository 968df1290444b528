#include "engine/core/script/cScriptBudget.h"
#include "tests/core/script/ScriptTestSupport.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class ScriptBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        cScriptBudget::ClearStopRequest();
    }
    void TearDown() override
    {
        cScriptBudget::ClearStopRequest();
        m_resources.Clear();
        SingletoneBase::DestroyAll();
    }

    // A script resource of that name, loaded, with a short time per call and no bound on instructions.
    cScriptInterface* Load(const std::string& name, const std::string& chunk)
    {
        cScriptResource* script = m_resources.Add(name, chunk);
        EXPECT_TRUE(script->Load());
        script->GetInterface()->GetBudget().SetCallSeconds(kShortCall);
        script->GetInterface()->GetBudget().SetCallInstructions(UINT64_MAX);
        return script->GetInterface();
    }

    // Runs the chunk in a fresh state with the limits given and returns the log.
    static std::string RunWithLimits(const std::string& chunk, double seconds, uint64_t instructions)
    {
        ScopedScript script;
        script->GetBudget().SetCallSeconds(seconds);
        script->GetBudget().SetCallInstructions(instructions);
        CaptureStderr();
        script.Run(chunk);
        return GetCapturedStderr();
    }

    static constexpr double kShortCall = 0.2;
    ScriptResources m_resources;
};

// Every way a script could keep a call from the game going: each call ends with a line that names the script and
// the function, and the script answers the next call.
TEST_F(ScriptBudgetTest, ARunawayCallEndsNamedAndTheScriptGoesOn)
{
    struct sCase
    {
        const char* why;
        const char* body;
    };
    const sCase cases[] = {
        {"plain endless loop", "while true do end"},
        {"the end caught by pcall and ignored", "while true do pcall(function() while true do end end) end"},
        {"the end caught by xpcall", "while true do xpcall(function() while true do end end, print) end"},
        {"the end caught by a coroutine", "while true do coroutine.resume(coroutine.create(function() while true do end end)) end"},
        {"an endless loop in a used script", "using('spin')"},
    };
    m_resources.Add("spin", "while true do end");
    for (const sCase& c : cases)
    {
        cScriptInterface* script =
            Load("levels/runaway.lua", std::string("function Run() ") + c.body + " end\nfunction Alive() return true end");
        CaptureStderr();
        script->CallFunction("Run");
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, "Script levels/runaway.lua, function Run: ended: it ran longer than 0.2 s"), 1u)
            << c.why << "\n" << log;
        bool alive = false;
        script->CallFunction("Alive");
        script->GetBoolResult(alive);
        EXPECT_TRUE(alive) << c.why;
        m_resources.Clear();
        m_resources.Add("spin", "while true do end");
    }
}

// Lua's pattern matcher backtracks inside one C function, where the instruction hook never runs: this search
// would take half a minute there. Counted, it ends by either limit, and a pcall around it does not hold it up.
TEST_F(ScriptBudgetTest, ACatastrophicPatternEndsWithTheCall)
{
    const std::string find = "string.find(string.rep('a', 22), string.rep('a*', 22) .. 'b')";
    struct sCase
    {
        const char* why;
        std::string chunk;
        double seconds;
        uint64_t instructions;
        const char* expected;
    };
    const sCase cases[] = {
        {"by instructions, at load", find, 3600.0, 2'000'000,
         "Script (script), main chunk: ended: it ran more than 2 million instructions"},
        {"by time, at load", find, kShortCall, UINT64_MAX,
         "Script (script), main chunk: ended: it ran longer than 0.2 s"},
        {"caught by pcall in a loop", "while true do pcall(string.find, string.rep('a', 22), string.rep('a*', 22) .. 'b') end",
         3600.0, 2'000'000, "Script (script), main chunk: ended: it ran more than 2 million instructions"},
        {"in gsub", "string.gsub(string.rep('a', 22), string.rep('a*', 22) .. 'b', '')", 3600.0, 2'000'000,
         "Script (script), main chunk: ended: it ran more than 2 million instructions"},
        {"in gmatch", "for w in string.gmatch(string.rep('a', 22), string.rep('a*', 22) .. 'b') do end", 3600.0,
         2'000'000, "Script (script), main chunk: ended: it ran more than 2 million instructions"},
        {"a balance over a long text from every start", "string.find(string.rep('(', 200000), '%b()x')", 3600.0,
         2'000'000, "Script (script), main chunk: ended: it ran more than 2 million instructions"},
        // About a million matching steps, each the work of several instructions: charged one for one, it would
        // stay below the limit while taking longer than a loop that reaches it.
        {"a short backtracking search, charged at its steps' worth",
         "string.find(string.rep('a', 10), string.rep('a*', 10) .. 'b')", 3600.0, 2'000'000,
         "Script (script), main chunk: ended: it ran more than 2 million instructions"},
        {"a plain loop", "while true do end", 3600.0, 1'000'000,
         "Script (script), main chunk: ended: it ran more than 1 million instructions"},
    };
    for (const sCase& c : cases)
    {
        const std::string log = RunWithLimits(c.chunk, c.seconds, c.instructions);
        EXPECT_EQ(CountOf(log, c.expected), 1u) << c.why << "\n" << log;
    }
}

// Under the game's own instruction limit a runaway pattern ends as an endless loop does, by that limit: the clock's
// limit is set far away, so a search that outlasted the instructions' worth would be ended by nothing here.
TEST_F(ScriptBudgetTest, ARunawayPatternEndsByTheGamesInstructionLimitNotByTheClock)
{
    for (const char* chunk : {"string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')",
                              "while true do end"})
    {
        ScopedScript script;
        script->GetBudget().SetCallSeconds(3600.0);
        CaptureStderr();
        script.Run(chunk);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, "Script (script), main chunk: ended: it ran more than 200 million instructions"), 1u)
            << chunk << "\n" << log;
    }
}

// A function that ran out of its budget would spend it again at every call: a level's timer would stall every
// frame it is due. It ends once with a line saying so and is not called again; the rest of the script answers.
TEST_F(ScriptBudgetTest, AFunctionThatRanTooLongIsNotCalledAgain)
{
    for (const char* body : {"while true do end", "while true do pcall(function() while true do end end) end"})
    {
        cScriptInterface* script = Load("levels/location3.lua", std::string("calls = 0\nfunction OnTimer() calls = calls + 1 ") +
                                                                    body + " end\nfunction Calls() return calls end");
        CaptureStderr();
        EXPECT_FALSE(script->CallFunction("OnTimer"));
        EXPECT_FALSE(script->CallFunction("OnTimer"));
        script->CallFunction("Calls");
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, "Script levels/location3.lua, function OnTimer: ended: it ran longer than 0.2 s"), 1u)
            << body << "\n" << log;
        EXPECT_EQ(CountOf(log, "Script levels/location3.lua, function OnTimer: it ran too long, so the game no "
                               "longer calls it"),
                  1u)
            << log;
        ASSERT_GE(lua_gettop(script->GetState()), 1);
        EXPECT_EQ(lua_tointeger(script->GetState(), -1), 1) << "the second call never ran";
        m_resources.Clear();
    }
}

// A call that errs, or is ended by the quit, is no runaway: the function is called again.
TEST_F(ScriptBudgetTest, AFunctionThatFailedOtherwiseIsCalledAgain)
{
    cScriptInterface* script =
        Load("quests/q.lua", "calls = 0\nfunction Step() calls = calls + 1 if calls == 2 then while true do end end "
                             "error('no') end\nfunction Calls() return calls end");
    CaptureStderr();
    script->CallFunction("Step");
    cScriptBudget::RequestStop();
    script->CallFunction("Step");
    cScriptBudget::ClearStopRequest();
    script->CallFunction("Step");
    script->CallFunction("Calls");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "no longer calls it"), 0u) << log;
    EXPECT_EQ(lua_tointeger(script->GetState(), -1), 3);
}

TEST_F(ScriptBudgetTest, AScriptThatAllocatesWithoutEndIsRefusedMoreMemoryAndGoesOn)
{
    cScriptInterface* script = Load("hoarder.lua", "function Hoard() t = {} while true do t[#t + 1] = {} end end\n"
                                                   "function Release() t = nil collectgarbage() return true end");
    constexpr size_t kLimit = size_t(4) << 20;
    script->GetBudget().SetMemoryBytes(kLimit);
    script->GetBudget().SetCallSeconds(3600.0); // a loaded machine must not end it by time first
    CaptureStderr();
    script->CallFunction("Hoard");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Script hoarder.lua, function Hoard: ended: it needed more than its 4194304 bytes"), 1u)
        << log;
    EXPECT_LE(script->GetBudget().GetBytesInUse(), kLimit);
    bool released = false;
    // The state is still full: the game's own argument must reach it without ending the process.
    script->AddStringArg(std::string(64 << 10, 'x'));
    script->CallFunction("Release");
    script->GetBoolResult(released);
    EXPECT_TRUE(released);
    EXPECT_LT(script->GetBudget().GetBytesInUse(), kLimit / 2) << "the memory came back once the script let go";
}

// What a termination signal does while the main thread is stuck in a script: the call ends within a second of the
// request, although its own time would last far longer.
TEST_F(ScriptBudgetTest, AQuitRequestEndsTheRunningCallWithinASecond)
{
    cScriptInterface* script = Load("main.lua", "function on_start() while true do end end");
    script->GetBudget().SetCallSeconds(3600.0);
    std::chrono::steady_clock::time_point requested;
    std::thread quitter([&requested] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        requested = std::chrono::steady_clock::now();
        cScriptBudget::RequestStop();
    });
    CaptureStderr();
    script->CallFunction("on_start");
    const auto ended = std::chrono::steady_clock::now();
    quitter.join();
    const std::string log = GetCapturedStderr();
    EXPECT_LT(std::chrono::duration<double>(ended - requested).count(), 1.0);
    EXPECT_EQ(CountOf(log, "Script main.lua, function on_start: ended: the game is quitting"), 1u) << log;
}

TEST_F(ScriptBudgetTest, ErrorsNameTheScriptAndTheFunction)
{
    struct sCase
    {
        const char* chunk;
        const char* call; // null: the error comes from loading
        const char* expected;
    };
    const sCase cases[] = {
        {"function Broken()\n  return nil + 1\nend", "Broken",
         "Script quests/broken.lua, function Broken: quests/broken.lua:2: attempt to perform arithmetic on a nil value"},
        {"function (", nullptr, "Script quests/broken.lua, compiling: quests/broken.lua:1:"},
        {"error('at load')", nullptr, "Script quests/broken.lua, main chunk: quests/broken.lua:1: at load"},
    };
    for (const sCase& c : cases)
    {
        CaptureStderr();
        cScriptInterface* script = Load("quests/broken.lua", c.chunk);
        if (c.call)
            script->CallFunction(c.call);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(CountOf(log, c.expected), 1u) << log;
        EXPECT_EQ(CountOf(log, "[string"), 0u) << log;
        m_resources.Clear();
    }
}

// The game's main script damaged each way: the line names the script, what still compiles still answers, and the
// game goes on.
TEST_F(ScriptBudgetTest, ADamagedScriptIsNamedAndTheGameGoesOn)
{
    const std::string whole = "function on_start()\n    show_dialog('intro', 'on_intro_closed')\nend\n"
                              "function Alive() return true end\n";
    std::string flipped = whole;
    flipped[whole.find('(')] ^= 0x01; // "(" becomes ")"
    struct sCase
    {
        const char* damage;
        std::string chunk;
        const char* expected; // null: no line
        bool alive;           // the function after the damage still answers
    };
    const sCase cases[] = {
        {"cut in the middle", whole.substr(0, whole.size() / 2), "Script main.lua, compiling: main.lua:", false},
        {"a bit flipped", flipped, "Script main.lua, compiling: main.lua:1:", false},
        {"bytes that are no text", std::string("\x1bLua\xff\x00\x01", 7), "Script main.lua, compiling:", false},
        {"a used script cut off", "using('levels/cut')\n" + whole, "Compile error: levels/cut:1:", true},
        {"emptied", "", nullptr, false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.damage);
        m_resources.Add("levels/cut", "function Half(");
        CaptureStderr();
        cScriptInterface* script = Load("main.lua", c.chunk);
        bool alive = false;
        script->CallFunction("Alive");
        script->GetBoolResult(alive);
        const std::string log = GetCapturedStderr();
        if (c.expected)
            EXPECT_EQ(CountOf(log, c.expected), 1u) << log;
        else
            EXPECT_EQ(log, "");
        EXPECT_EQ(alive, c.alive);
        m_resources.Clear();
    }
}

// --- each limit at its edge

std::chrono::steady_clock::time_point s_now;

std::chrono::steady_clock::time_point FakeNow()
{
    return s_now;
}

// spend(n): n instructions' worth of native work in one count.
int SpendInstructions(lua_State* state)
{
    cScriptBudget::Of(state)->Charge(state, uint64_t(lua_tonumber(state, 1)));
    return 0;
}

// spend(n): a count as the call starts, then one n nanoseconds later.
int SpendNanoseconds(lua_State* state)
{
    cScriptBudget* budget = cScriptBudget::Of(state);
    budget->Charge(state, 1);
    s_now += std::chrono::nanoseconds(int64_t(lua_tonumber(state, 1)));
    budget->Charge(state, 1);
    return 0;
}

// spend(n): a block that brings the state's memory in use to n bytes (a block's bookkeeping is measured on an empty
// one first; the collector stays off, so nothing else comes or goes meanwhile).
int SpendBytesInUse(lua_State* state)
{
    cScriptBudget* budget = cScriptBudget::Of(state);
    lua_gc(state, LUA_GCSTOP, 0);
    const size_t before = budget->GetBytesInUse();
    lua_newuserdata(state, 0);
    const size_t bookkeeping = budget->GetBytesInUse() - before;
    lua_pop(state, 1);
    const size_t target = size_t(lua_tonumber(state, 1));
    lua_newuserdata(state, target - budget->GetBytesInUse() - bookkeeping);
    return 0;
}

// Every limit of the budget at its edge, the game's defaults and limits set: the last unit allowed passes, the next
// one ends the call with the limit's line. A default changed (the instruction limit doubled) fails its row.
TEST_F(ScriptBudgetTest, EachLimitAllowsItsLastUnitAndRefusesTheNext)
{
    struct sBoundary
    {
        const char* limit;
        void (*set)(cScriptBudget&);
        lua_CFunction spend;
        uint64_t allowed, refused;
        const char* refusal;
    };
    const sBoundary rows[] = {
        {"instructions, the game's default", [](cScriptBudget&) {}, SpendInstructions, 200'000'000, 200'000'001,
         "ended: it ran more than 200 million instructions"},
        {"instructions, a limit set", [](cScriptBudget& b) { b.SetCallInstructions(3'000'000); }, SpendInstructions,
         3'000'000, 3'000'001, "ended: it ran more than 3 million instructions"},
        {"time, the game's default", [](cScriptBudget&) {}, SpendNanoseconds, 9'999'999'999, 10'000'000'000,
         "ended: it ran longer than 10.0 s"},
        {"time, a limit set", [](cScriptBudget& b) { b.SetCallSeconds(0.5); }, SpendNanoseconds, 499'999'999,
         500'000'000, "ended: it ran longer than 0.5 s"},
        {"memory, the game's default", [](cScriptBudget&) {}, SpendBytesInUse, 134'217'728, 134'217'729,
         "ended: it needed more than its 134217728 bytes of memory"},
        {"memory, a limit set", [](cScriptBudget& b) { b.SetMemoryBytes(1'048'576); }, SpendBytesInUse, 1'048'576,
         1'048'577, "ended: it needed more than its 1048576 bytes of memory"},
    };
    for (const sBoundary& row : rows)
    {
        for (const uint64_t amount : {row.allowed, row.refused})
        {
            SCOPED_TRACE(std::string(row.limit) + ", " + std::to_string(amount));
            ScopedScript script;
            cScriptBudget& budget = script->GetBudget();
            budget.SetClock(FakeNow);
            row.set(budget);
            lua_register(script->GetState(), "spend", row.spend);
            CaptureStderr();
            script.Run("spend(" + std::to_string(amount) + ")");
            const std::string log = GetCapturedStderr();
            EXPECT_EQ(CountOf(log, row.refusal), amount == row.refused ? 1u : 0u) << log;
            if (amount == row.allowed)
            {
                EXPECT_EQ(log, "");
            }
        }
    }
}

} // namespace
