#pragma once

struct cCrashContext;

// The fault handler of the process: signal handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT that run on
// an alternate stack (so a stack overflow is reported too) and hand the fault to one crash callback.
//
// The callback runs inside a signal handler: it may only use async-signal-safe calls, preallocated buffers and
// no locks. Only the first faulting thread reports; another thread that faults meanwhile waits for the process
// to end. After the callback the process ends by the same signal (result 1), or the fault goes on to the handler
// that was installed before ours (result 0).

// Returns 1 to end the process, 0 to pass the fault on.
using CrashCallback = int (*)(const cCrashContext* crash);

// With a callback: stores it and, on the first call, installs the handlers (and the alternate stack of the
// calling thread), keeping the ones they replace. With none: reinstalls the kept handlers and clears the
// callback. Returns 0 when the callback is not an address of loaded code, else 1.
int SetCrashCallback(CrashCallback callback);

// What the handlers run for one fault: the stack-overflow banner on the debug output, then the callback between
// the set-up and clean-up of the module snapshot. 0 without a callback.
int CrashExceptionFilter(const cCrashContext* crash);
