#pragma once

#include <cstdint>
#include <ucontext.h>

// What a fault handler knows about one fault: the exception code it maps to, the signal that brought it, and
// the machine context of the faulting thread. The context may be null when it cannot be read.
struct cCrashContext
{
    uint32_t code = 0;
    int signal = 0;
    int signalCode = 0;         // si_code of the signal
    uint64_t faultAddress = 0;  // the data address the signal reports (si_addr)
    const ucontext_t* context = nullptr;
};
