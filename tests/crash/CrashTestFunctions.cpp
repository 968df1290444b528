#include "tests/crash/CrashTestFunctions.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// Read at run time, so the compiler can see neither the null pointer, the zero nor the end of the recursion.
int* volatile g_nullPointer = nullptr;
volatile int g_zero = 0;
volatile int g_keepRecursing = 1;
volatile int g_marker = 0;

} // namespace

// While the base is being built its object is only a base: a virtual call reaches the pure function. The classes
// are not file-local: an optimiser that sees a hierarchy whole takes its one override for the call's only target.
class cPureBase
{
public:
    cPureBase();
    virtual ~cPureBase() = default;
    virtual void Act() = 0;
};

__attribute__((noinline)) void CallAct(cPureBase* object)
{
    object->Act();
}

cPureBase::cPureBase()
{
    CallAct(this);
}

class cPureDerived : public cPureBase
{
public:
    void Act() override { g_marker = g_marker + 4; }
};

// The sanitizers would stop these faults with their own reports before the processor raises them.
__attribute__((noinline, no_sanitize("undefined"))) void CrashTestNullWrite()
{
    *g_nullPointer = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) void CrashTestDivideByZero()
{
    g_marker = 10 / g_zero;
}

__attribute__((noinline, no_sanitize("address"))) int CrashTestRecurse(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (!g_keepRecursing)
        return frame[0];
    return CrashTestRecurse(depth + 1) + frame[0];
}

__attribute__((noinline)) void CrashTestAbort()
{
    std::abort();
}

__attribute__((noinline)) void CrashTestPureVirtualCall()
{
    cPureDerived derived;
}

__attribute__((noinline)) void CrashTestThrow()
{
    throw std::runtime_error("nobody catches this");
}

void CrashTestUncaughtException()
{
    std::thread thrower(CrashTestThrow);
    thrower.join();
}

__attribute__((noinline)) void CrashTestMarkerA()
{
    g_marker = g_marker + 1;
}

__attribute__((noinline)) void CrashTestMarkerB()
{
    g_marker = g_marker + 2;
}

__attribute__((noinline)) void CrashTestCall(void (*fault)())
{
    fault();
    g_marker = g_marker + 3;
}
