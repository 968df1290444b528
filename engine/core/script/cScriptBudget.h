#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

struct lua_State;

// What one Lua state may spend, so that content cannot freeze the game: a call from the game (and everything it
// runs, "using" and coroutines included) ends with a Lua error once it has run more instructions or longer than
// its limits, or as soon as the process is asked to end; the state's allocator refuses to hold more than its
// memory. The state, the budget and the script stay usable afterwards: the next call starts afresh. Outside a call
// (the game pushing arguments or registering functions) nothing is refused, since no protected call could catch it.
//
// Limits: kDefaultCallInstructions and kDefaultCallSeconds per call from the game, kDefaultMemoryBytes per state.
// The hook counts every kHookInstructions virtual-machine instructions and looks at the clock then; native
// functions that may loop long (the pattern matcher, ScriptPatterns.h) charge their own work through Charge, at
// the instructions it is worth.
// The clock starts at the call's first count, so a short call never reads it. "pcall", "xpcall" and
// "coroutine.resume" pass the end of a call on instead of catching it, and once spent every further count of the
// call raises the end again, so a script cannot swallow it and run on.
class cScriptBudget
{
public:
    static constexpr double kDefaultCallSeconds = 10.0;
    // About a second of plain Lua on a slow machine: no callback of a frame needs a fraction of it.
    static constexpr uint64_t kDefaultCallInstructions = 200'000'000;
    static constexpr size_t kDefaultMemoryBytes = size_t(128) << 20;
    static constexpr int kHookInstructions = 1000;

    cScriptBudget() = default;
    cScriptBudget(const cScriptBudget&) = delete;
    cScriptBudget& operator=(const cScriptBudget&) = delete;

    // A new state that allocates through this budget (null when even the state did not fit), with the hook set
    // and the catching functions wrapped. Call after the base library is open.
    lua_State* NewState();
    void GuardState(lua_State* state);

    // Where the budget reads the time; tests put a clock of their own here to reach the time limit's edge exactly.
    using Clock = std::chrono::steady_clock::time_point (*)();
    void SetClock(Clock clock) { m_clock = clock; }
    void SetCallSeconds(double seconds);
    void SetCallInstructions(uint64_t instructions) { m_callInstructions = instructions; }
    void SetMemoryBytes(size_t bytes) { m_memoryBytes = bytes; }
    size_t GetMemoryBytes() const { return m_memoryBytes; }
    size_t GetBytesInUse() const { return m_bytesInUse; }

    // Brackets one call from the game, inside its protected call. Nested calls on the same state share the outer
    // call's time.
    void BeginCall()
    {
        if (m_callDepth++ > 0)
            return;
        m_end = END_NONE;
        m_lastEnd = END_NONE;
        m_instructions = 0;
        m_deadline = {};
    }
    void EndCall()
    {
        if (m_callDepth == 0 || --m_callDepth > 0)
            return;
        m_lastEnd = m_end;
        m_end = END_NONE;
    }
    // Work done by native code for the running call, counted as that many instructions; raises the end when the
    // call is spent (never returns then). Outside a call it does nothing.
    void Charge(lua_State* state, uint64_t instructions);
    // The running call ran out of time or the process is ending: every further instruction of it is refused.
    bool IsSpent() const { return m_end != END_NONE; }
    // The last outermost call was ended for running too long (not for the quit): a function that did so would
    // stall the game again at its next call.
    bool LastCallRanTooLong() const { return m_lastEnd == END_INSTRUCTIONS || m_lastEnd == END_TIME; }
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
    enum eEnd
    {
        END_NONE,
        END_INSTRUCTIONS,
        END_TIME,
        END_QUIT,
    };

    eEnd Overrun();
    static void* Allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    static void Hook(lua_State* state, struct lua_Debug* debug);

    static std::atomic<bool> s_stopRequested;

    Clock m_clock = &std::chrono::steady_clock::now;
    // Unset (the epoch) until the call's first count.
    std::chrono::steady_clock::time_point m_deadline{};
    std::chrono::steady_clock::duration m_callTime = std::chrono::seconds(int(kDefaultCallSeconds));
    double m_callSeconds = kDefaultCallSeconds;
    uint64_t m_callInstructions = kDefaultCallInstructions;
    uint64_t m_instructions = 0;
    size_t m_memoryBytes = kDefaultMemoryBytes;
    size_t m_bytesInUse = 0;
    int m_callDepth = 0;
    eEnd m_end = END_NONE;
    eEnd m_lastEnd = END_NONE;
};
