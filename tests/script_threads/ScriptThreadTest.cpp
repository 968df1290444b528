/*
 * Stress tests for the script server and the script object registry, each run with two threads. In
 * the first, one thread registers, replaces and removes script functions while the main thread
 * creates script states, runs a chunk that calls them and destroys the states. The native Tick and
 * Report functions count calls and reported returns in atomics so the two totals can be compared.
 * In the second, one thread registers and looks up short-lived objects while the main thread keeps
 * checking a stable object's handle.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/cFunctor.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_ticks{0};
std::atomic<int> g_reported{0};

void Tick(cScriptStack* stack)
{
    g_ticks.fetch_add(1, std::memory_order_relaxed);
    // Exactly one return value, so select('#', Tick()) in the chunk counts 1 per call.
    stack->PushInt(1);
}

void Report(cScriptStack* stack)
{
    int32_t value = 0;
    // Argument 1 is the sum the chunk passes to Report.
    stack->GetInt(1, value);
    g_reported.fetch_add(value, std::memory_order_relaxed);
}

// Counts, in the script, the values all Tick calls returned (one per call that reached the function; a state
// made while the name was removed has no Tick) and reports the sum.
const char* const kChunk = "function Run(n)\n"
                           "  local returned = 0\n"
                           "  if Tick then for i = 1, n do returned = returned + select('#', Tick()) end end\n"
                           "  Report(returned)\n"
                           "end\n";

class ScriptThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(ScriptThreadTest, RegisteringWhileAnotherThreadCallsAndCreatesStates)
{
    constexpr int kRounds = 200;
    cScriptServer* server = cScriptServer::GetInstance();
    server->RegisterFunction("Tick", MakeFunctor(&Tick));
    server->RegisterFunction("Report", MakeFunctor(&Report));
    g_ticks = 0;
    g_reported = 0;
    std::atomic<bool> done{false};

    // Every replacement is a new functor, so the table's reference is the last one except while a call runs.
    std::thread registrar([&] {
        int round = 0;
        while (!done.load())
        {
            // Every third round registers an empty functor, which removes Tick so states made then
            // see no Tick. The Other names churn the table with eight more entries.
            server->RegisterFunction("Tick", (round++ % 3 == 0) ? cFunctorRef() : MakeFunctor(&Tick));
            server->RegisterFunction("Other" + std::to_string(round % 8), MakeFunctor(&Tick));
        }
    });

    const auto runRound = [server] {
        cScriptInterface* script = server->CreateInterface();
        cMemoryStream chunk;
        chunk.Write(kChunk, static_cast<uint32_t>(std::char_traits<char>::length(kChunk)));
        script->RunChunk(chunk);
        script->AddIntArg(20);
        script->CallFunction("Run");
        // Each round builds, uses and destroys its own state while the registrar keeps running.
        cScriptServer::DestroyInterface(script);
    };
    for (int round = 0; round < kRounds; ++round)
        runRound();
    done = true;
    registrar.join();
    // One round with the function surely registered, so the check below has calls to count.
    server->RegisterFunction("Tick", MakeFunctor(&Tick));
    runRound();
    EXPECT_GE(g_ticks.load(), 20);
    EXPECT_EQ(g_reported.load(), g_ticks.load()) << "every call that reached the function returned its one value";
}

struct Thing
{
    cScriptObjectGuard guard{this};
};

TEST_F(ScriptThreadTest, ObjectsComeAndGoWhileAnotherThreadLooksThemUp)
{
    cScriptObjectRegistry* registry = cScriptObjectRegistry::GetInstance();
    Thing stable;
    // The stable object stays registered for the whole test, so its handle must keep finding it
    // while other objects come and go.
    const int32_t stableHandle = registry->Register(&stable);
    std::atomic<bool> done{false};

    std::thread churn([&] {
        while (!done.load())
        {
            // Each passing Thing is freed at the end of its iteration; the final size of 1 depends
            // on that freeing removing it from the registry.
            auto passing = std::make_unique<Thing>();
            const int32_t handle = registry->Register(passing.get());
            if (registry->Find<Thing>(handle) != passing.get())
                ADD_FAILURE() << "a live object must be found";
        }
    });

    for (int i = 0; i < 5000; ++i)
    {
        ASSERT_EQ(registry->Find<Thing>(stableHandle), &stable);
        ASSERT_EQ(registry->GetHandle(&stable), stableHandle);
    }
    done = true;
    churn.join();
    EXPECT_EQ(registry->Size(), 1u) << "only the stable object is left";
}

} // namespace
