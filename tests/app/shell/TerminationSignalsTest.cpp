#include "engine/app/shell/TerminationSignals.h"
#include "engine/core/script/cScriptBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> g_previousCalls{0};

void PreviousHandler(int)
{
    g_previousCalls.fetch_add(1);
}

// SDL turns a termination signal into its quit message through a handler of its own; a script stuck in a loop
// would keep the game from ever reading that message. The signal must end the script's call and still reach the
// handler that was there before.
TEST(TerminationSignals, ATerminationSignalEndsScriptCallsAndReachesThePreviousHandler)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        struct sigaction saved = {};
        sigaction(signal, nullptr, &saved);
        std::signal(signal, PreviousHandler);
        cScriptBudget::ClearStopRequest();
        g_previousCalls = 0;
        ForwardTerminationToScripts();
        ForwardTerminationToScripts(); // a second call must not make the handler its own previous one
        std::raise(signal);
        EXPECT_TRUE(cScriptBudget::IsStopRequested()) << signal;
        EXPECT_EQ(g_previousCalls.load(), 1) << signal;
        sigaction(signal, &saved, nullptr);
        cScriptBudget::ClearStopRequest();
    }
}

} // namespace
