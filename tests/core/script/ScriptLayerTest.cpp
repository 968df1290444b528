/*
 * Tests the script layer around a Lua state: values queued with the Add*Arg calls, a global called
 * by name, and its last result read back as a bool. ScopedScript from the test support wraps one
 * state, and its Call queues nothing itself but calls the global and reads the result. Natives
 * registered on cScriptServer reach only the states made after the registration. The `log` and
 * `using` globals, the open libraries and script resources loaded through the resource registry
 * are covered as well. Every test starts and ends with SingletoneBase::DestroyAll, so no server,
 * registration or registry carries over, and stderr is captured through gtest to check what is
 * logged.
 */
#include "engine/core/cFunctor.h"
#include "engine/core/resources/cResourceHandle.h"
#include "engine/core/script/cScriptStack.h"
#include "tests/core/script/ScriptTestSupport.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class ScriptLayerTest : public ::testing::Test
{
protected:
    // Destroying the singletons first gives each test a fresh server with no natives registered by
    // an earlier test.
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override
    {
        // The scripts added by the test are dropped before the singletons go, so the next test
        // finds neither.
        m_resources.Clear();
        SingletoneBase::DestroyAll();
    }

    // Holds the script texts the test adds by name, so that `using` and cScriptHandle can find
    // them.
    ScriptResources m_resources;
};

TEST_F(ScriptLayerTest, MissingGlobalDropsItsArgumentsAndReadsFalse)
{
    // The 7 is queued for a global that does not exist. If it stayed queued, OnlyMine would
    // receive (7, 'mine'), so a == 'mine' would fail and the call would read false.
    ScopedScript script("function OnlyMine(a, b) return a == 'mine' and b == nil end");
    script->AddIntArg(7);
    EXPECT_FALSE(script.Call("OnBuild"));
    script->AddStringArg("mine");
    EXPECT_TRUE(script.Call("OnlyMine")) << "the arguments queued for the missing global must be gone";
}

TEST_F(ScriptLayerTest, BooleanResultOfGlobals)
{
    // Number is a plain global rather than a function. Two returns false, true, so only the last
    // result decides the reading.
    ScopedScript script("function Yes() return true end\n"
                        "function No() return false end\n"
                        "function Nothing() end\n"
                        "function Two() return false, true end\n"
                        "Number = 5\n");
    EXPECT_TRUE(script.Call("Yes"));
    EXPECT_FALSE(script.Call("No"));
    EXPECT_FALSE(script.Call("Nothing")) << "no result reads false";
    EXPECT_TRUE(script.Call("Two")) << "the last result is read";
    // The value 5 reads true because every Lua value other than nil and false is true.
    EXPECT_TRUE(script.Call("Number")) << "a global that is not a function stays on the stack and is read";
}

TEST_F(ScriptLayerTest, RepeatedCallsFindTheGlobalAsItIsNow)
{
    // The same name called again, after a garbage collection, after the global changed and after another name.
    ScopedScript script("function Flip() return true end\n"
                        "function Other() return true end\n");
    EXPECT_TRUE(script.Call("Flip"));
    // The loop makes a thousand throwaway strings and forces a full collection between two calls
    // of the same name.
    script.Run("for i = 1, 1000 do local s = 'garbage' .. i end collectgarbage('collect')");
    EXPECT_TRUE(script.Call("Flip"));
    script.Run("function Flip() return false end");
    EXPECT_FALSE(script.Call("Flip")) << "the new definition is called";
    EXPECT_TRUE(script.Call("Other"));
    // Once the global is nil it is a missing name, and the call reads false just as in the first
    // test.
    script.Run("Flip = nil");
    EXPECT_FALSE(script.Call("Flip"));
    EXPECT_TRUE(script.Call("Other"));
    // Other ignores its arguments; this checks that a queued argument does not get in the way when
    // the function is looked up by a name already used.
    script->AddIntArg(2);
    EXPECT_TRUE(script.Call("Other")) << "arguments below a function found by a repeated name";
}

TEST_F(ScriptLayerTest, ArgumentsArriveInOrderWithTheirTypes)
{
    ScopedScript script("function Types(i, f, s, n)\n"
                        "  return i == -7 and f == 0.5 and s == 'a b' and n == 3 and select('#', i, f, s, n) == 4\n"
                        "end\n");
    script->AddIntArg(-7);
    script->AddFloatArg(0.5f);
    // The string holds ten bytes with a NUL after "a b". The script's comparison with 'a b' passes
    // only if the three bytes before the NUL are all that arrive.
    script->AddStringArg(std::string("a b\0hidden", 10));
    script->AddIntArg(3);
    EXPECT_TRUE(script.Call("Types"));
}

TEST_F(ScriptLayerTest, ErroringGlobalLogsOnceAndReadsFalse)
{
    ScopedScript script("function Fails() error('boom here') end");
    CaptureStderr();
    script->AddIntArg(1);
    // CallFunction is used instead of Call so that the stack can be inspected between the call and
    // the reading of the result.
    script->CallFunction("Fails");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "boom here"), 1u) << log;
    EXPECT_EQ(CountOf(log, "Error:"), 1u) << log;
    // After the error the stack is empty, so the message does not remain on it.
    EXPECT_EQ(lua_gettop(script->GetState()), 0);
    bool result = true;
    // `result` starts as true so the test can tell that GetBoolResult wrote false. A message
    // string left on the stack would have read as true.
    script->GetBoolResult(result);
    EXPECT_FALSE(result) << "the error message must not read as a result";
}

TEST_F(ScriptLayerTest, GlobalsTableWithAnIndexHandler)
{
    // Any read of an undefined global raises a Lua error inside __index, so even the lookup of the
    // called name can fail.
    ScopedScript strict("setmetatable(_G, { __index = function(t, k) error('undefined global ' .. k) end })\n"
                        "function Defined() return true end\n");
    CaptureStderr();
    strict->AddIntArg(1);
    EXPECT_FALSE(strict.Call("Missing")) << "an error in the lookup is a failed call, not the end of the process";
    EXPECT_NE(GetCapturedStderr().find("undefined global Missing"), std::string::npos);
    EXPECT_TRUE(strict.Call("Defined"));

    // Here __index hands back a function for every name, so "Any" is found and called although no
    // script defined it.
    ScopedScript lenient("setmetatable(_G, { __index = function(t, k) return function() return k == 'Any' end end })");
    EXPECT_TRUE(lenient.Call("Any"));
}

TEST_F(ScriptLayerTest, EmptyStackReadsFalse)
{
    // A script with no code leaves nothing on the stack, and `result` is preset to true to show
    // that it is overwritten.
    ScopedScript script;
    bool result = true;
    script->GetBoolResult(result);
    EXPECT_FALSE(result);
}

TEST_F(ScriptLayerTest, LogJoinsMixedArgumentsAsOneInformationLine)
{
    ScopedScript script;
    CaptureStderr();
    // log joins its arguments with no separator: 'abc', 1, nil gives "abc1", with the nil adding
    // nothing. '%' and "%s%d" come out literally, so the text is not used as a format.
    script.Run("log('abc', 1, nil)\nlog('100% ', 2.5, ' %s%d')\nlog()");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log, "abc1\n100% 2.5 %s%d\n") << "a log() of nothing leaves no empty line";
}

TEST_F(ScriptLayerTest, SyntaxErrorLogsOneLineAndDefinesNothing)
{
    ScopedScript script;
    CaptureStderr();
    // The whole chunk is compiled before any of it runs, so the syntax error on the second line
    // also keeps `Defined = true` from running.
    script.Run("Defined = true\nfunction Broken(\n");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Error:"), 1u) << log;
    EXPECT_FALSE(script.Call("Defined"));
    EXPECT_FALSE(script.Call("Broken"));
}

TEST_F(ScriptLayerTest, RunTimeErrorKeepsWhatRanBefore)
{
    ScopedScript script;
    CaptureStderr();
    // The run-time error stops the chunk at the second line, so Before is set and After is not.
    script.Run("Before = true\nerror('stop')\nAfter = true\n");
    EXPECT_NE(GetCapturedStderr().find("stop"), std::string::npos);
    EXPECT_TRUE(script.Call("Before"));
    EXPECT_FALSE(script.Call("After"));
}

TEST_F(ScriptLayerTest, OnlyTheSafeLibrariesAreOpen)
{
    ScopedScript script("function Has(name) return _G[name] ~= nil end");
    // Each name is paired with whether the script state should see it as a global.
    const std::pair<const char*, bool> cases[] = {
        {"coroutine", true}, {"math", true},    {"string", true}, {"table", true},  {"print", true},
        {"using", true},     {"log", true},     {"io", false},    {"os", false},    {"package", false},
        {"debug", false},    {"require", false}, {"dofile", false}, {"loadfile", false}, {"loadstring", true},
    };
    for (const auto& [name, present] : cases)
    {
        // The name is queued as the only argument of Has, which checks _G for it.
        script->AddStringArg(name);
        EXPECT_EQ(script.Call("Has"), present) << name;
    }
}

TEST_F(ScriptLayerTest, UsingRunsTheScriptInTheCallingState)
{
    // lib returns two values and sets a global. That UseLib sees both values and LibLoaded shows
    // that `using` returns the chunk's results and runs it in the calling state.
    m_resources.Add("lib", "LibLoaded = true\nreturn 1, 'two'");
    // When a used script fails at run time, `using` returns its message as a value instead of
    // raising or logging it, as UseFailing checks.
    m_resources.Add("failing", "error('lib failed')");
    ScopedScript script("function UseLib()\n"
                        "  local a, b = using('lib')\n"
                        "  return a == 1 and b == 'two' and LibLoaded == true\n"
                        "end\n"
                        "function UseMissing() return select('#', using('nope')) == 0 end\n"
                        "function UseNothing() return select('#', using()) == 0 end\n"
                        "function UseFailing()\n"
                        "  local message = using('failing')\n"
                        "  return type(message) == 'string' and message:find('lib failed') ~= nil\n"
                        "end\n");
    EXPECT_TRUE(script.Call("UseLib"));
    CaptureStderr();
    EXPECT_TRUE(script.Call("UseMissing"));
    EXPECT_TRUE(script.Call("UseNothing"));
    EXPECT_TRUE(script.Call("UseFailing"));
    EXPECT_EQ(GetCapturedStderr(), "") << "missing scripts and run-time errors of used scripts are not logged";
}

TEST_F(ScriptLayerTest, UsingAScriptThatDoesNotCompileLogsAndReturnsNothing)
{
    // A used script that fails to compile is logged, unlike one that fails at run time, and
    // `using` returns no values.
    m_resources.Add("broken", "function (");
    ScopedScript script("function UseBroken() return select('#', using('broken')) == 0 end");
    CaptureStderr();
    EXPECT_TRUE(script.Call("UseBroken"));
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Compile error: "), std::string::npos) << log;
    EXPECT_NE(log.find("broken"), std::string::npos) << "the chunk is named after the script: " << log;
}

TEST_F(ScriptLayerTest, UsingItselfEndsInAnErrorNotACrash)
{
    // The script uses itself without end. Only the deepest level fails, and Loop still returns
    // true, so the error does not travel up into Loop.
    m_resources.Add("loop", "return using('loop')");
    ScopedScript script("function Loop() using('loop') return true end\nfunction Still() return true end");
    CaptureStderr();
    EXPECT_TRUE(script.Call("Loop"));
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Error:"), std::string::npos) << "the deepest level fails with a logged error";
    EXPECT_TRUE(script.Call("Still")) << "the state keeps working";
}

TEST_F(ScriptLayerTest, UsingWithABadArgumentIsAScriptError)
{
    // A table where a name is expected raises a Lua argument error inside Bad, so the whole call
    // fails, unlike a used script that fails.
    ScopedScript script("function Bad() using({}) return true end");
    CaptureStderr();
    EXPECT_FALSE(script.Call("Bad"));
    EXPECT_NE(GetCapturedStderr().find("bad argument"), std::string::npos);
}

// Each field starts at a value none of the getters would produce, so the test can tell which
// getters overwrote it.
struct ArgumentProbe
{
    int count = -1;
    bool boolean = true;
    int32_t integer = -1;
    float real = -1.0f;
    std::string text = "unset";
};
// Natives are plain functions with no context, so the probe is global and reset before each run.
ArgumentProbe g_probe;

// Reads argument 3 with every typed getter, whatever the actual count is, to show what each getter
// gives for one value.
void ReadThirdArgument(cScriptStack* stack)
{
    g_probe.count = stack->GetCount();
    stack->GetBool(3, g_probe.boolean);
    stack->GetInt(3, g_probe.integer);
    stack->GetFloat(3, g_probe.real);
    stack->GetString(3, g_probe.text);
}

// Every value a native pushes becomes a result. For example, Pair(3) reads 3 and pushes 4, 'five'
// and true, so the script gets three values.
void PushPair(cScriptStack* stack)
{
    int32_t first = 0;
    stack->GetInt(1, first);
    stack->PushInt(first + 1);
    stack->PushString("five");
    stack->PushBool(true);
}

TEST_F(ScriptLayerTest, NativesReturnEveryValueTheyPush)
{
    cScriptServer::GetInstance()->RegisterFunction("Pair", MakeFunctor(&PushPair));
    ScopedScript script("function P()\n"
                        "  local a, b, c = Pair(3)\n"
                        "  return a == 4 and b == 'five' and c == true and select('#', Pair(0)) == 3\n"
                        "end\n");
    EXPECT_TRUE(script.Call("P"));
}

// 300 pushes are far more than the LUA_MINSTACK free slots Lua guarantees a C function, so this
// passes only if room is made for them.
void PushMany(cScriptStack* stack)
{
    for (int32_t i = 1; i <= 300; ++i)
        stack->PushInt(i);
}

TEST_F(ScriptLayerTest, ManyResultsAndArgumentsFindRoomOnTheStack)
{
    cScriptServer::GetInstance()->RegisterFunction("Many", MakeFunctor(&PushMany));
    ScopedScript script("function Results() local r = { Many() } return #r == 300 and r[300] == 300 end\n"
                        "function Arguments(...) local a = { ... } return #a == 250 and a[250] == 250 end\n");
    EXPECT_TRUE(script.Call("Results"));
    // 250 queued arguments go onto the stack before the call, so the calling side also has to make
    // room.
    for (int32_t i = 1; i <= 250; ++i)
        script->AddIntArg(i);
    EXPECT_TRUE(script.Call("Arguments"));
}

TEST_F(ScriptLayerTest, MissingArgumentsReadAsEmptyValues)
{
    cScriptServer::GetInstance()->RegisterFunction("Third", MakeFunctor(&ReadThirdArgument));
    ScopedScript script;
    // Resets the probe to its sentinels so that each run shows only what that call wrote.
    g_probe = {};
    // Only two arguments are given, so argument 3 is absent and every getter should give its empty
    // value.
    script.Run("Third(1, 2)");
    EXPECT_EQ(g_probe.count, 2);
    EXPECT_FALSE(g_probe.boolean);
    EXPECT_EQ(g_probe.integer, 0);
    EXPECT_EQ(g_probe.real, 0.0f);
    EXPECT_EQ(g_probe.text, "");

    g_probe = {};
    // A table is truthy in Lua but neither a number nor a string.
    script.Run("Third(1, 2, {})");
    EXPECT_TRUE(g_probe.boolean) << "a table is true";
    EXPECT_EQ(g_probe.integer, 0);
    EXPECT_EQ(g_probe.text, "") << "a table has no text";

    g_probe = {};
    // Lua converts the numeric string, so the integer, float and text getters all succeed.
    script.Run("Third(1, 2, '42')");
    EXPECT_EQ(g_probe.integer, 42) << "numeric texts convert";
    EXPECT_EQ(g_probe.real, 42.0f);
    EXPECT_EQ(g_probe.text, "42");
}

// Counts calls of CountCall so the test can tell whether a stale global still reaches the native.
int g_calls = 0;
void CountCall(cScriptStack* stack)
{
    ++g_calls;
    stack->PushInt(1);
}

TEST_F(ScriptLayerTest, RemovedRegistrationLeavesOlderStatesWithADeadGlobal)
{
    cScriptServer* server = cScriptServer::GetInstance();
    server->RegisterFunction("Counted", MakeFunctor(&CountCall));
    ScopedScript older("function Call() return select('#', Counted()) == 0 end");
    // Registering an empty cFunctorRef under the same name removes the native. The state made
    // before keeps its global, but that global no longer calls CountCall and returns nothing.
    server->RegisterFunction("Counted", cFunctorRef());
    ScopedScript newer("function Exists() return Counted ~= nil end");
    g_calls = 0;
    EXPECT_TRUE(older.Call("Call")) << "the old global returns no values";
    EXPECT_EQ(g_calls, 0);
    EXPECT_FALSE(newer.Call("Exists"));
}

TEST_F(ScriptLayerTest, FunctionRegisteredLaterReachesOnlyNewerStates)
{
    // This state is made before Counted is registered, so it never receives the global.
    ScopedScript older("function Exists() return Counted ~= nil end");
    cScriptServer::GetInstance()->RegisterFunction("Counted", MakeFunctor(&CountCall));
    ScopedScript newer("function Exists() return Counted ~= nil end");
    EXPECT_FALSE(older.Call("Exists"));
    EXPECT_TRUE(newer.Call("Exists"));
}

cScriptInterface* g_found = nullptr;
// FindInterface maps the stack a native receives back to the interface whose state made the call.
void FindCaller(cScriptStack* stack)
{
    g_found = cScriptServer::GetInstance()->FindInterface(*stack);
}

TEST_F(ScriptLayerTest, FindInterfaceGivesTheCallingState)
{
    cScriptServer::GetInstance()->RegisterFunction("WhoCalls", MakeFunctor(&FindCaller));
    ScopedScript first;
    ScopedScript second;
    g_found = nullptr;
    // The second state runs first, so a match cannot come from a value left over by the first.
    second.Run("WhoCalls()");
    EXPECT_EQ(g_found, second.Get());
    first.Run("WhoCalls()");
    EXPECT_EQ(g_found, first.Get());
}

// Removes its own registration while it runs and notes whether it was still alive afterwards.
class SelfRemovingFunction : public cFunctor
{
public:
    // Keeps references to two bools owned by the test, so the test can still read them after this
    // object is destroyed.
    explicit SelfRemovingFunction(bool& destroyed, bool& aliveAfterRemoval)
        : m_destroyed(destroyed), m_aliveAfterRemoval(aliveAfterRemoval)
    {
    }
    ~SelfRemovingFunction() override { m_destroyed = true; }
    // The object's own address serves as its target; there is no method to tell apart, so
    // GetMethod gives 0.
    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetMethod() const override { return 0; }
    int32_t Invoke(uintptr_t) override
    {
        // Replacing the registration with an empty ref drops the server's reference to this object
        // in the middle of its own call.
        cScriptServer::GetInstance()->RegisterFunction("Once", cFunctorRef());
        // The flag is set only if the destructor has not run by now, that is, if some other
        // reference kept the object during the call.
        m_aliveAfterRemoval = !m_destroyed;
        return 0;
    }

private:
    bool& m_destroyed;
    bool& m_aliveAfterRemoval;
};

TEST_F(ScriptLayerTest, FunctionThatRemovesItselfStaysAliveUntilItReturns)
{
    bool destroyed = false;
    bool aliveAfterRemoval = false;
    // The cFunctorRef takes over the new object, so the object is destroyed when the last
    // reference is gone.
    cScriptServer::GetInstance()->RegisterFunction("Once",
                                                   cFunctorRef(new SelfRemovingFunction(destroyed, aliveAfterRemoval)));
    ScopedScript script;
    script.Run("Once()");
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed) << "the last reference went when the call ended";
}

TEST_F(ScriptLayerTest, ScriptResourceRunsItsChunkOnLoad)
{
    // Loading the resource runs its chunk, so on_level_start exists in the state without a
    // separate Run.
    m_resources.Add("level", "function on_level_start(n) return n == 3 end");
    cScriptHandle handle("level");
    ASSERT_TRUE(handle);
    cScriptInterface* loaded = handle->GetInterface();
    ASSERT_NE(loaded, nullptr);
    loaded->AddIntArg(3);
    loaded->CallFunction("on_level_start");
    bool result = false;
    loaded->GetBoolResult(result);
    EXPECT_TRUE(result);
    // Dropping the only handle unloads the state, but the registry entry stays, so Find still
    // finds it with a null interface.
    handle.Reset();
    EXPECT_EQ(cResourceRegistry<cScriptResource>::Get().Find("level")->GetInterface(), nullptr)
        << "the state goes when the last reference does";
}

TEST_F(ScriptLayerTest, ScriptKindAndExtension)
{
    // Called only so the server exists before the manager is asked about the script type and the
    // "lua" extension.
    cScriptServer::GetInstance();
    cResourceManager* manager = cResourceManager::GetInstance();
    EXPECT_EQ(manager->GetTypeByExtension("lua"), "script");
    // The caller owns the created resource, so unique_ptr deletes it at the end of the test.
    std::unique_ptr<cResource> made(manager->CreateResource("script", "x", cResourceInfo()));
    EXPECT_STREQ(made->GetTypeName(), "script");
}

TEST_F(ScriptLayerTest, UnreadableScriptFailsToLoadAndBrokenOneStillLoads)
{
    // A script that cannot be read fails to load and gets no state.
    cScriptResource* unreadable = m_resources.AddUnreadable("gone");
    EXPECT_FALSE(unreadable->Load());
    EXPECT_EQ(unreadable->GetInterface(), nullptr);
    // A script that does not compile still loads, with its error logged, and gets a state that can
    // be unloaded.
    cScriptResource* broken = m_resources.Add("broken", "function (");
    CaptureStderr();
    EXPECT_TRUE(broken->Load());
    EXPECT_NE(GetCapturedStderr().find("Error:"), std::string::npos);
    EXPECT_NE(broken->GetInterface(), nullptr);
    EXPECT_TRUE(broken->Unload());
}

TEST_F(ScriptLayerTest, ScriptsOutliveTheServer)
{
    cScriptResource* script = m_resources.Add("late", "x = 1");
    ASSERT_TRUE(script->Load());
    // Destroys the server while the script's state is still loaded.
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(cScriptServer::IsCreated());
    EXPECT_TRUE(script->Unload()) << "the state is deleted without the server";
    EXPECT_FALSE(cScriptServer::IsCreated()) << "unloading must not make the server again";
}

TEST_F(ScriptLayerTest, DuplicatedScriptNameWarnsAndTheNewerWins)
{
    // The second Add under the same name logs a Duplicated line, and the registry then gives the
    // newer resource.
    m_resources.Add("level", "Which = 'older'");
    CaptureStderr();
    cScriptResource* newer = m_resources.Add("level", "Which = 'newer'");
    EXPECT_NE(GetCapturedStderr().find("Duplicated:          script  \"level\""), std::string::npos);
    EXPECT_EQ(GetScriptResourceRegistry().Find("level"), newer);
    // `using('level')` runs the newer text, so Which holds 'newer'.
    ScopedScript script("using('level') function IsNewer() return Which == 'newer' end");
    EXPECT_TRUE(script.Call("IsNewer"));
}

} // namespace
