#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

struct lua_State;

// What one Lua state may spend, so that content cannot freeze the game: a call from the game (and everything it
// runs, "using" and coroutines included) ends with a Lua error once it has run longer than its time, or as soon
// as the process is asked to end; the state's allocator refuses to hold more than its memory. The state, the
// budget and the script stay usable afterwards: the next call starts with a fresh time. Outside a call (the game
// pushing arguments or registering functions) nothing is refused, since no protected call could catch it.
//
// Limits: kDefaultCallSeconds per call from the game, kDefaultMemoryBytes per state; the time is looked at every
// kHookInstructions virtual-machine instructions. "pcall", "xpcall" and "coroutine.resume" pass the end of a call
// on instead of catching it, so a script cannot swallow it and run on.
class cScriptBudget
{
public:
    static constexpr double kDefaultCallSeconds = 10.0;
    static constexpr size_t kDefaultMemoryBytes = size_t(128) << 20;
    static constexpr int kHookInstructions = 1000;

    cScriptBudget() = default;
    cScriptBudget(const cScriptBudget&) = delete;
    cScriptBudget& operator=(const cScriptBudget&) = delete;

    // A new state that allocates through this budget (null when even the state did not fit), with the hook set
    // and the catching functions wrapped. Call after the base library is open.
    lua_State* NewState();
    void GuardState(lua_State* state);

    void SetCallSeconds(double seconds) { m_callSeconds = seconds; }
    void SetMemoryBytes(size_t bytes) { m_memoryBytes = bytes; }
    size_t GetMemoryBytes() const { return m_memoryBytes; }
    size_t GetBytesInUse() const { return m_bytesInUse; }

    // Brackets one call from the game, inside its protected call. Nested calls on the same state share the outer
    // call's time.
    void BeginCall();
    void EndCall();
    // The running call ran out of time or the process is ending: every further instruction of it is refused.
    bool IsSpent() const { return m_bSpent; }
    // Raises the Lua error that ends the running call; never returns.
    void RaiseEnd(lua_State* state);

    // Async-signal-safe: a termination signal handler calls it. Every running and later call ends.
    static void RequestStop() { s_stopRequested.store(true, std::memory_order_relaxed); }
    static bool IsStopRequested() { return s_stopRequested.load(std::memory_order_relaxed); }
    // The budget a state made by NewState allocates through; null for any other state.
    static cScriptBudget* Of(lua_State* state);
    // For tests that request a stop and go on in the same process.
    static void ClearStopRequest() { s_stopRequested.store(false, std::memory_order_relaxed); }

private:
    static void* Allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    static void Hook(lua_State* state, struct lua_Debug* debug);

    static std::atomic<bool> s_stopRequested;

    std::chrono::steady_clock::time_point m_deadline{};
    double m_callSeconds = kDefaultCallSeconds;
    size_t m_memoryBytes = kDefaultMemoryBytes;
    size_t m_bytesInUse = 0;
    int m_callDepth = 0;
    bool m_bSpent = false;
};
