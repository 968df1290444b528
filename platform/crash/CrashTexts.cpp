#include "platform/crash/CrashTexts.h"

#include "platform/crash/LoadedModules.h"
#include "platform/crash/cCrashContext.h"
#include "platform/crash/cCrashText.h"

#include <csignal>
#include <dlfcn.h>
#include <sys/uio.h>
#include <unwind.h>
#include <unistd.h>

namespace {

// Where a function name is cut: past these lengths of the text so far, the name alone fills the rest.
constexpr size_t kFunctionCut = 718;
// A fault this close below (or at most a page above) the stack pointer is a push or a frame that ran off the
// stack's end.
constexpr uint64_t kStackOverflowReach = 64 * 1024;
constexpr uint64_t kPageSize = 4096;

struct cExceptionName
{
    uint32_t code;
    const char* name;
};

const cExceptionName kExceptionNames[] = {
    {kExceptionGuardPage, "EXCEPTION_GUARD_PAGE"},
    {kExceptionDatatypeMisalignment, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {kExceptionBreakpoint, "EXCEPTION_BREAKPOINT"},
    {kExceptionSingleStep, "EXCEPTION_SINGLE_STEP"},
    {kExceptionAccessViolation, "EXCEPTION_ACCESS_VIOLATION"},
    {kExceptionInPageError, "EXCEPTION_IN_PAGE_ERROR"},
    {kExceptionInvalidHandle, "EXCEPTION_INVALID_HANDLE"},
    {kExceptionIllegalInstruction, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {kExceptionNoncontinuable, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {kExceptionInvalidDisposition, "EXCEPTION_INVALID_DISPOSITION"},
    {kExceptionArrayBoundsExceeded, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {kExceptionFltDenormalOperand, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {kExceptionFltDivideByZero, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {kExceptionFltInexactResult, "EXCEPTION_FLT_INEXACT_RESULT"},
    {kExceptionFltInvalidOperation, "EXCEPTION_FLT_INVALID_OPERATION"},
    {kExceptionFltOverflow, "EXCEPTION_FLT_OVERFLOW"},
    {kExceptionFltStackCheck, "EXCEPTION_FLT_STACK_CHECK"},
    {kExceptionFltUnderflow, "EXCEPTION_FLT_UNDERFLOW"},
    {kExceptionIntDivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {kExceptionIntOverflow, "EXCEPTION_INT_OVERFLOW"},
    {kExceptionPrivInstruction, "EXCEPTION_PRIV_INSTRUCTION"},
    {kExceptionStackOverflow, "EXCEPTION_STACK_OVERFLOW"},
};

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return nullptr;
    }
}

bool s_symbolsReady = false;
cCrashText s_text;

// The frames of the faulting thread, gathered by the first frame call and handed out one per call.
struct cWalkFrame
{
    uint64_t pc;
    uint64_t frame;
    // A return address follows the call, which may be the last instruction of its function (a call that never
    // returns): the function is looked up one byte before it.
    bool returnAddress;
};
constexpr size_t kMaxWalkFrames = 512;
cWalkFrame s_frames[kMaxWalkFrames];
size_t s_frameCount = 0;
size_t s_nextFrame = 0;

uint64_t Register(const cCrashContext* crash, int reg)
{
    return static_cast<uint64_t>(crash->context->uc_mcontext.gregs[reg]);
}

uint64_t CodeSegment(const cCrashContext* crash)
{
    return Register(crash, REG_CSGSFS) & 0xFFFF;
}

// Reads a word of this process's memory without faulting on an unmapped address: the kernel copies it and
// reports a bad address as an error.
bool ReadWord(uint64_t address, uint64_t& value)
{
    iovec local{&value, sizeof(value)};
    iovec remote{reinterpret_cast<void*>(address), sizeof(value)};
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(sizeof(value));
}

// Appends ", <function>" when a symbol covers the lookup address, with the offset of the address into it; true
// when the name was cut and the text ends.
bool AppendSymbol(cCrashText& text, uint64_t address, uint64_t lookup, const char* zeroSuffix)
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(lookup), &info) == 0 || !info.dli_sname || !info.dli_saddr)
        return false;
    text.Append(", ");
    const int64_t offset = static_cast<int64_t>(address - reinterpret_cast<uint64_t>(info.dli_saddr));
    return AppendCrashFunctionText(text, info.dli_sname, offset, zeroSuffix, kFunctionCut);
}

// "<code segment>:<address>", the way every code address of a report is shown.
void AppendCodeAddress(cCrashText& text, const cCrashContext* crash, uint64_t address)
{
    text.AppendHex(CodeSegment(crash), 4);
    text.AppendChar(':');
    text.AppendHex(address, 8);
}

void AppendRegister(cCrashText& text, const char* name, uint64_t value, int digits, const char* after)
{
    text.Append(name);
    text.AppendHex(value, digits);
    text.Append(after);
}

// Gathers the frames above the faulting instruction from the unwinder, which reads the call-frame information
// of every module (also of code built without frame pointers) and steps through the signal frame. True when the
// context's instruction was among them, that is when the walk runs on the faulting thread itself.
bool GatherUnwoundFrames(uint64_t faultPc)
{
    struct cGather
    {
        uint64_t faultPc;
        bool found;
    } gather{faultPc, false};
    s_frameCount = 0;
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* data) -> _Unwind_Reason_Code {
            auto* gather = static_cast<cGather*>(data);
            int beforeInstruction = 0;
            const uint64_t pc = _Unwind_GetIPInfo(context, &beforeInstruction);
            gather->found = gather->found || pc == gather->faultPc;
            if (gather->found)
                s_frames[s_frameCount++] = {pc, static_cast<uint64_t>(_Unwind_GetCFA(context)),
                                            beforeInstruction == 0};
            return s_frameCount < kMaxWalkFrames ? _URC_NO_REASON : _URC_NORMAL_STOP;
        },
        &gather);
    return gather.found;
}

// The frame-pointer chain from the context: the saved frame pointer sits at the frame address and the return
// address above it; the chain must climb. For contexts that are not the current thread's.
void GatherChainedFrames(uint64_t pc, uint64_t frame)
{
    s_frameCount = 0;
    s_frames[s_frameCount++] = {pc, frame, false};
    while (frame != 0 && s_frameCount < kMaxWalkFrames)
    {
        uint64_t callerFrame = 0;
        uint64_t returnAddress = 0;
        if (!ReadWord(frame, callerFrame) || !ReadWord(frame + 8, returnAddress))
            return;
        if (callerFrame <= frame || returnAddress == 0)
            return;
        frame = callerFrame;
        s_frames[s_frameCount++] = {returnAddress, frame, true};
    }
}

const char* FrameStep(int options, const cCrashContext* crash)
{
    if (!crash || !crash->context)
        return nullptr;
    InitCrashSymbolHandler();
    if (s_nextFrame >= s_frameCount)
        return nullptr;
    const cWalkFrame walk = s_frames[s_nextFrame++];
    // The context's own frame is always reported: code built without frame pointers may hold anything in the
    // frame register there, but the instruction pointer is known.
    const cLoadedModule* module = FindModuleByAddress(walk.pc);
    if (!module || (walk.frame == 0 && s_nextFrame > 1))
    {
        s_frameCount = 0;
        return nullptr;
    }

    s_text.Clear();
    AppendCodeAddress(s_text, crash, walk.pc);
    if (options & kFrameParams)
    {
        s_text.Append(" (");
        for (int i = 0; i < 4; ++i)
        {
            uint64_t word = 0;
            ReadWord(walk.frame + 16 + 8 * static_cast<uint64_t>(i), word);
            AppendRegister(s_text, i == 0 ? "0x" : " 0x", word, 8, "");
        }
        s_text.AppendChar(')');
    }
    if (options & kFrameModule)
    {
        s_text.AppendChar(' ');
        s_text.Append(ModuleBaseName(module->path));
    }
    if (options & kFrameFunction)
        AppendSymbol(s_text, walk.pc, walk.returnAddress ? walk.pc - 1 : walk.pc, "");
    return s_text.Get();
}

} // namespace

uint32_t CrashCodeFromSignal(int signal, int signalCode, uint64_t faultAddress, uint64_t stackPointer)
{
    switch (signal)
    {
    case SIGSEGV:
        if (faultAddress + kStackOverflowReach >= stackPointer && faultAddress <= stackPointer + kPageSize)
            return kExceptionStackOverflow;
        return kExceptionAccessViolation;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? kExceptionDatatypeMisalignment : kExceptionInPageError;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? kExceptionPrivInstruction
                                                                      : kExceptionIllegalInstruction;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? kExceptionSingleStep : kExceptionBreakpoint;
    case SIGABRT:
        return kExceptionFatalAppExit;
    case SIGFPE:
        switch (signalCode)
        {
        case FPE_INTDIV: return kExceptionIntDivideByZero;
        case FPE_INTOVF: return kExceptionIntOverflow;
        case FPE_FLTDIV: return kExceptionFltDivideByZero;
        case FPE_FLTOVF: return kExceptionFltOverflow;
        case FPE_FLTUND: return kExceptionFltUnderflow;
        case FPE_FLTRES: return kExceptionFltInexactResult;
        case FPE_FLTSUB: return kExceptionArrayBoundsExceeded;
        default: return kExceptionFltInvalidOperation;
        }
    default:
        return 0;
    }
}

const char* GetExceptionName(uint32_t code)
{
    for (const auto& entry : kExceptionNames)
    {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

bool AppendCrashFunctionText(cCrashText& text, const char* name, int64_t offset, const char* zeroSuffix,
                             size_t cutAt)
{
    const size_t length = text.Length();
    if (length >= cutAt || CrashTextLength(name) > cutAt - length)
    {
        text.AppendCut(name, cCrashText::kCapacity - 1 - length);
        return true;
    }
    text.Append(name);
    if (offset == 0)
    {
        text.Append(zeroSuffix);
        return false;
    }
    text.Append("()+");
    text.AppendDec(offset, 4);
    text.Append(" byte(s)");
    return false;
}

const char* GetCrashFaultText(const cCrashContext* crash)
{
    if (!crash || !crash->context)
        return nullptr;
    InitCrashSymbolHandler();
    const uint64_t pc = Register(crash, REG_RIP);
    s_text.Clear();
    s_text.Append(ModuleBaseName(MainModulePath()));
    s_text.Append(" caused an ");
    if (const char* name = GetExceptionName(crash->code))
        s_text.Append(name);
    else
    {
        // No name: the code, and the signal that brought it.
        s_text.Append("exception 0x");
        s_text.AppendHex(crash->code, 8);
        if (const char* signal = SignalName(crash->signal))
        {
            s_text.Append(" (");
            s_text.Append(signal);
            s_text.AppendChar(')');
        }
    }
    s_text.Append(" in module ");
    const cLoadedModule* module = FindModuleByAddress(pc);
    s_text.Append(module ? ModuleBaseName(module->path) : "<UNKNOWN>");
    s_text.Append(" at ");
    AppendCodeAddress(s_text, crash, pc);
    AppendSymbol(s_text, pc, pc, " ");
    return s_text.Get();
}

const char* GetCrashRegisterText(const cCrashContext* crash)
{
    if (!crash || !crash->context)
        return nullptr;
    struct cRegisterField
    {
        const char* name;
        int reg;
        const char* after;
    };
    static const cRegisterField kGeneral[] = {
        {"RAX=", REG_RAX, "  "}, {"RBX=", REG_RBX, "  "}, {"RCX=", REG_RCX, "  "}, {"RDX=", REG_RDX, "\n"},
        {"RSI=", REG_RSI, "  "}, {"RDI=", REG_RDI, "  "}, {"RBP=", REG_RBP, "  "}, {"RSP=", REG_RSP, "\n"},
        {"R8 =", REG_R8, "  "},  {"R9 =", REG_R9, "  "},  {"R10=", REG_R10, "  "}, {"R11=", REG_R11, "\n"},
        {"R12=", REG_R12, "  "}, {"R13=", REG_R13, "  "}, {"R14=", REG_R14, "  "}, {"R15=", REG_R15, "\n"},
        {"RIP=", REG_RIP, "  "},
    };
    s_text.Clear();
    for (const auto& field : kGeneral)
        AppendRegister(s_text, field.name, Register(crash, field.reg), 16, field.after);
    AppendRegister(s_text, "FLG=", Register(crash, REG_EFL), 8, "\n");
    // The selectors the context keeps: code, then GS and FS packed above it.
    const uint64_t selectors = Register(crash, REG_CSGSFS);
    AppendRegister(s_text, "CS=", selectors & 0xFFFF, 4, "   ");
    AppendRegister(s_text, "FS=", (selectors >> 32) & 0xFFFF, 4, "  ");
    AppendRegister(s_text, "GS=", (selectors >> 16) & 0xFFFF, 4, "");
    return s_text.Get();
}

const char* GetFirstCrashStackFrame(int options, const cCrashContext* crash)
{
    s_frameCount = 0;
    s_nextFrame = 0;
    if (crash && crash->context)
    {
        const uint64_t pc = Register(crash, REG_RIP);
        if (!GatherUnwoundFrames(pc))
            GatherChainedFrames(pc, Register(crash, REG_RBP));
    }
    return FrameStep(options, crash);
}

const char* GetNextCrashStackFrame(int options, const cCrashContext* crash)
{
    return FrameStep(options, crash);
}

void InitCrashSymbolHandler()
{
    if (s_symbolsReady)
        return;
    RefreshModuleTable();
    s_symbolsReady = true;
}

void CleanupCrashSymbolHandler()
{
    s_symbolsReady = false;
}
