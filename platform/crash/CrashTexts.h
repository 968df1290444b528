#pragma once

#include <cstddef>
#include <cstdint>

class cCrashText;
struct cCrashContext;

// The texts that describe a fault. They share one static buffer (the fault path may not allocate): a text is
// valid until the next call of any of them. Not for use by two threads at once.

// Exception codes, numbered as the reports have always numbered them.
enum : uint32_t
{
    kExceptionGuardPage = 0x80000001,
    kExceptionDatatypeMisalignment = 0x80000002,
    kExceptionBreakpoint = 0x80000003,
    kExceptionSingleStep = 0x80000004,
    kExceptionAccessViolation = 0xC0000005,
    kExceptionInPageError = 0xC0000006,
    kExceptionInvalidHandle = 0xC0000008,
    kExceptionIllegalInstruction = 0xC000001D,
    kExceptionNoncontinuable = 0xC0000025,
    kExceptionInvalidDisposition = 0xC0000026,
    kExceptionArrayBoundsExceeded = 0xC000008C,
    kExceptionFltDenormalOperand = 0xC000008D,
    kExceptionFltDivideByZero = 0xC000008E,
    kExceptionFltInexactResult = 0xC000008F,
    kExceptionFltInvalidOperation = 0xC0000090,
    kExceptionFltOverflow = 0xC0000091,
    kExceptionFltStackCheck = 0xC0000092,
    kExceptionFltUnderflow = 0xC0000093,
    kExceptionIntDivideByZero = 0xC0000094,
    kExceptionIntOverflow = 0xC0000095,
    kExceptionPrivInstruction = 0xC0000096,
    kExceptionStackOverflow = 0xC00000FD,
    // abort(): a fatal application exit, which has no exception name.
    kExceptionFatalAppExit = 0x40000015,
};

// Stack-walk options: the four parameter words, the module name, the function, the source line.
enum : int
{
    kFrameParams = 1,
    kFrameModule = 2,
    kFrameFunction = 4,
    kFrameSourceLine = 8,
};

// The exception code a fault signal stands for. A SIGSEGV whose address lies next to the stack pointer is a
// stack overflow.
uint32_t CrashCodeFromSignal(int signal, int signalCode, uint64_t faultAddress, uint64_t stackPointer);

// The name of a code ("EXCEPTION_ACCESS_VIOLATION"), or null for any code without one.
const char* GetExceptionName(uint32_t code);

// "<program> caused an <exception> in module <module> at <cs>:<address>[, <function>()+<offset> byte(s)]", or
// null without a readable context.
const char* GetCrashFaultText(const cCrashContext* crash);
// The registers of the faulting thread over several lines, or null without a readable context.
const char* GetCrashRegisterText(const cCrashContext* crash);
// One text per frame of the faulting thread's stack, innermost first; null at the end of the stack.
const char* GetFirstCrashStackFrame(int options, const cCrashContext* crash);
const char* GetNextCrashStackFrame(int options, const cCrashContext* crash);

// Takes the snapshot of the loaded modules the texts search (once, until the cleanup).
void InitCrashSymbolHandler();
void CleanupCrashSymbolHandler();

// Appends a function (the caller writes the ", " before it): "<name>()+<offset> byte(s)", or the name followed by
// zeroSuffix when the offset is 0. A name longer than cutAt minus the text's length is appended alone, cut to
// the room left, and the result is true: the text ends there.
bool AppendCrashFunctionText(cCrashText& text, const char* name, int64_t offset, const char* zeroSuffix,
                             size_t cutAt);
