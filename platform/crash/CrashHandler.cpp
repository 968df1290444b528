/*
 * Catches the listed fatal signals, has a callback the program sets report each crash once, then
 * ends the process or hands the signal to the handler installed before. SetCrashCallback installs
 * the handlers and an alternate signal stack on the first callback that lies in a loaded image,
 * and puts back the earlier ones when given null. On a signal, OnCrashSignal lets one thread
 * report, fills a cCrashContext and runs CrashExceptionFilter, which brackets the callback with
 * the symbol handler's setup and cleanup.
 */
#include "platform/crash/CrashHandler.h"

#include "platform/crash/CrashTexts.h"
#include "platform/crash/cCrashContext.h"
#include "platform/crash/cCrashText.h"

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Each signal's position here is its index into s_previous; SignalIndex maps a signal back to it.
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
// Room for the handler, the callback and the loader's symbol lookup, also in sanitizer builds.
constexpr size_t kAlternateStackSize = 256 * 1024;
// A report that hangs (a lock held by the faulting code) must not keep a dead process alive.
constexpr unsigned kReportTimeLimitSeconds = 20;

std::atomic<CrashCallback> s_callback{nullptr};
bool s_installed = false;
// The actions installed before ours, one per entry of kCrashSignals, put back by RestoreHandlers
// and called by PassOn.
struct sigaction s_previous[kSignalCount];
stack_t s_previousStack{};
alignas(16) char s_alternateStack[kAlternateStackSize];
// The thread that reports; 0 while none does.
std::atomic<long> s_reportingThread{0};

void WriteDebug(const char* text)
{
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, CrashTextLength(text));
}

// dladdr succeeds only for an address inside a loaded object, so a pointer into no mapped image is
// refused.
bool IsCodeAddress(CrashCallback callback)
{
    Dl_info info{};
    return callback && ::dladdr(reinterpret_cast<void*>(callback), &info) != 0;
}

size_t SignalIndex(int signal)
{
    for (size_t i = 0; i < kSignalCount; ++i)
    {
        if (kCrashSignals[i] == signal)
            return i;
    }
    return kSignalCount;
}

// Resets the default action and unblocks the signal, which is blocked while its handler runs, so
// raise ends the process by that signal; _exit is the fallback, e.g. SIGSEGV (11) exits with 139.
[[noreturn]] void DieBySignal(int signal)
{
    struct sigaction defaultAction{};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void PassOn(int signal, siginfo_t* info, void* context)
{
    const size_t index = SignalIndex(signal);
    // Index 0 only keeps the reference valid; each use below checks the index first.
    const struct sigaction& previous = s_previous[index < kSignalCount ? index : 0];
    if (index < kSignalCount && (previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction)
    {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (index < kSignalCount && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
    {
        previous.sa_handler(signal);
        return;
    }
    // Ignoring a fault would only run the faulting instruction again.
    DieBySignal(signal);
}

// The alarm bounds the report: SIGALRM's default action ends the process unless alarm(0) cancels
// it.
void OnCrashSignal(int signal, siginfo_t* info, void* context)
{
    ::alarm(kReportTimeLimitSeconds);
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    // Only the first faulting thread reports. The same thread faulting again during its report
    // dies at once; any other thread parks in pause for good.
    if (!s_reportingThread.compare_exchange_strong(expected, self))
    {
        if (expected == self)
            DieBySignal(signal);
        for (;;)
            ::pause();
    }

    cCrashContext crash;
    crash.signal = signal;
    crash.signalCode = info ? info->si_code : 0;
    crash.faultAddress = info ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    crash.context = static_cast<const ucontext_t*>(context);
    const uint64_t stackPointer =
        crash.context ? static_cast<uint64_t>(crash.context->uc_mcontext.gregs[REG_RSP]) : 0;
    crash.code = CrashCodeFromSignal(signal, crash.signalCode, crash.faultAddress, stackPointer);

    // Nonzero means the report is done and the process dies now; zero clears the reporter and the
    // alarm and passes the signal on.
    if (CrashExceptionFilter(&crash) != 0)
        DieBySignal(signal);
    s_reportingThread.store(0);
    ::alarm(0);
    PassOn(signal, info, context);
}

void InstallHandlers()
{
    stack_t stack{};
    stack.ss_sp = s_alternateStack;
    stack.ss_size = sizeof(s_alternateStack);
    ::sigaltstack(&stack, &s_previousStack);

    struct sigaction action{};
    action.sa_sigaction = OnCrashSignal;
    // SA_ONSTACK runs the handler on the alternate stack, so it still has room when the fault is a
    // stack overflow.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A second fault signal while one is reported would reenter the static buffers.
    for (int signal : kCrashSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &action, &s_previous[i]);
    s_installed = true;
}

void RestoreHandlers()
{
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &s_previous[i], nullptr);
    // Only give the stack back when it is still ours: another part may have set its own since.
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == s_alternateStack)
    {
        if (s_previousStack.ss_sp)
            ::sigaltstack(&s_previousStack, nullptr);
        else
        {
            stack_t disable{};
            disable.ss_flags = SS_DISABLE;
            ::sigaltstack(&disable, nullptr);
        }
    }
    s_installed = false;
}

} // namespace

int SetCrashCallback(CrashCallback callback)
{
    // Null uninstalls: handlers and stack go back, the callback clears, and the result is always
    // success.
    if (!callback)
    {
        if (s_installed)
            RestoreHandlers();
        s_callback.store(nullptr);
        return 1;
    }
    // Refused with 0, leaving the earlier callback and handlers untouched.
    if (!IsCodeAddress(callback))
        return 0;
    s_callback.store(callback);
    if (!s_installed)
        InstallHandlers();
    return 1;
}

int CrashExceptionFilter(const cCrashContext* crash)
{
    if (crash && crash->code == kExceptionStackOverflow)
    {
        WriteDebug("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n"
                   "EXCEPTION_STACK_OVERFLOW occurred\n"
                   "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    }
    const CrashCallback callback = s_callback.load();
    if (!callback)
        return 0;
    InitCrashSymbolHandler();
    // The address is checked again at crash time; a callback no longer in a loaded image counts as
    // answering 0.
    const int result = IsCodeAddress(callback) ? callback(crash) : 0;
    CleanupCrashSymbolHandler();
    return result;
}
