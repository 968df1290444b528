/*
 * Forks a child per test, lets a fault happen there with the logger and the crash handler set up,
 * and checks from the parent how the child died. It also checks the crash section appended to the
 * child's log, the separate report file and what reached standard error. RunCrashingChild gathers
 * the outcome, ExpectKilledBy checks the signal, ExpectCrashSection checks the common lines and
 * returns the section, and StackPart cuts out the stack trace for the checks of each fault. A last
 * test checks that the signal handlers in place before installing come back when the process
 * exits.
 */
#include "engine/app/shell/CrashReport.h"
#include "engine/core/cLogger.h"
#include "platform/crash/CrashHandler.h"
#include "platform/os/OsThread.h"
#include "tests/crash/CrashTestFunctions.h"
#include "tests/crash/CurrentHandler.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Exit status of a child whose fault returned, so the parent sees a normal exit instead of the
// expected signal.
constexpr int kChildFailed = 99;

// What a crashed child left behind.
struct CrashOutcome
{
    int status = 0;
    std::string log;
    std::string report;
    std::string reportName;
    std::string debugOutput;
};

// Runs fault in a forked child that has its log open in the folder and the crash handler installed, as the game
// has; the parent collects the log, the report file and the debug output.
CrashOutcome RunCrashingChild(const TempDir& dir, void (*fault)())
{
    const std::string stderrPath = dir.Str() + "/stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // No core dump is written for the child's crash.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // A fixed stack of 8 << 20 bytes bounds how deep the endless recursion gets before it
        // overflows.
        const rlimit stack{8 << 20, 8 << 20};
        ::setrlimit(RLIMIT_STACK, &stack);
        // Standard error goes to a file, so the parent can read the debug output the handler
        // writes there.
        const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        // The parent reads this log back as crashtest_0.txt in the same folder.
        cLogger::GetInstance()->OpenIn(dir.Str(), "crashtest", true);
        InstallCrashHandler();
        CrashTestCall(fault);
        ::_exit(kChildFailed);
    }
    CrashOutcome outcome;
    EXPECT_EQ(::waitpid(pid, &outcome.status, 0), pid);
    outcome.log = ReadWholeFile(dir.Str() + "/crashtest_0.txt");
    outcome.debugOutput = ReadWholeFile(stderrPath);
    // Any file whose name begins with crash_log_ is taken as the report; if there are several, the
    // last one listed wins.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash_log_", 0) == 0)
        {
            outcome.reportName = name;
            outcome.report = ReadWholeFile(entry.path().string());
        }
    }
    return outcome;
}

void ExpectKilledBy(const CrashOutcome& outcome, int signal)
{
    ASSERT_TRUE(WIFSIGNALED(outcome.status)) << "status " << outcome.status;
    EXPECT_EQ(WTERMSIG(outcome.status), signal);
}

// The crash lines every report has, in their order; returns the log's crash section.
std::string ExpectCrashSection(const CrashOutcome& outcome, const std::string& exception)
{
    const size_t start = outcome.log.find("==========CRASH==========\n");
    EXPECT_NE(start, std::string::npos) << outcome.log;
    // Returning early avoids calling substr with npos, which would throw.
    if (start == std::string::npos)
        return {};
    const std::string section = outcome.log.substr(start);
    const size_t date = section.find("\nDate: ");
    // Only the relative order of these markers is checked: each must come after the previous one.
    const size_t module = section.find(" - ");
    const size_t fault = section.find("crash_tests caused an " + exception + " in module ");
    const size_t registers = section.find("\nRAX=");
    const size_t stack = section.find("\nStack trace:\n");
    EXPECT_NE(date, std::string::npos);
    EXPECT_LT(date, module);
    EXPECT_LT(module, fault) << section;
    EXPECT_LT(fault, registers) << section;
    EXPECT_LT(registers, stack) << section;
    EXPECT_NE(section.find("/crash_tests\n"), std::string::npos) << "the program is among the modules";
    EXPECT_EQ(CountOf(outcome.log, "==========CRASH=========="), 1u);
    // The report file holds the same lines as the log's crash section.
    EXPECT_EQ(outcome.report, section);
    // The sample name only fixes the expected length: the prefix, eight digits, a dash, six digits
    // and .txt, 29 characters in all.
    EXPECT_EQ(outcome.reportName.size(), std::string("crash_log_20261213-134922.txt").size()) << outcome.reportName;
    return section;
}

// Empty when the section has no stack trace (ExpectCrashSection has said so already).
std::string StackPart(const std::string& section)
{
    const size_t stack = section.find("\nStack trace:\n");
    return stack == std::string::npos ? std::string() : section.substr(stack);
}

TEST(CrashChild, NullWriteIsAnAccessViolationInItsFunction)
{
    TempDir dir;
    const CrashOutcome outcome = RunCrashingChild(dir, CrashTestNullWrite);
    ExpectKilledBy(outcome, SIGSEGV);
    const std::string section = ExpectCrashSection(outcome, "EXCEPTION_ACCESS_VIOLATION");
    // The fault line names the mangled function in which the write happened.
    EXPECT_NE(section.find("in module crash_tests at 0033:"), std::string::npos) << section;
    EXPECT_NE(section.find(", _Z18CrashTestNullWritev()+"), std::string::npos) << section;
    const std::string stack = StackPart(section);
    EXPECT_NE(stack.find(" crash_tests, _Z18CrashTestNullWritev()+"), std::string::npos) << stack;
    // The walk climbs out of the faulting function into the test that called it.
    EXPECT_NE(stack.find(" crash_tests, _Z13CrashTestCallPFvvE()+"), std::string::npos) << stack;
    // The stack overflow banner belongs only to overflows, so it must be absent here.
    EXPECT_EQ(outcome.debugOutput.find("EXCEPTION_STACK_OVERFLOW occurred"), std::string::npos);
}

TEST(CrashChild, DivisionByZeroIsAnIntegerDivideByZero)
{
    TempDir dir;
    const CrashOutcome outcome = RunCrashingChild(dir, CrashTestDivideByZero);
    ExpectKilledBy(outcome, SIGFPE);
    const std::string section = ExpectCrashSection(outcome, "EXCEPTION_INT_DIVIDE_BY_ZERO");
    EXPECT_NE(StackPart(section).find("_Z21CrashTestDivideByZerov()+"), std::string::npos) << section;
}

void RecurseForever()
{
    CrashTestRecurse(0);
}

TEST(CrashChild, EndlessRecursionIsAStackOverflowReportedFromTheAlternateStack)
{
    TempDir dir;
    const CrashOutcome outcome = RunCrashingChild(dir, RecurseForever);
    ExpectKilledBy(outcome, SIGSEGV);
    const std::string section = ExpectCrashSection(outcome, "EXCEPTION_STACK_OVERFLOW");
    EXPECT_NE(outcome.debugOutput.find("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nEXCEPTION_STACK_OVERFLOW occurred\n"
                                       "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n"),
              std::string::npos)
        << outcome.debugOutput;
    // The banner comes before the report.
    EXPECT_LT(outcome.debugOutput.find("EXCEPTION_STACK_OVERFLOW occurred"),
              outcome.debugOutput.find("==========CRASH=========="));
    const std::string stack = StackPart(section);
    // More than 100 frames of the recursion show that the walk climbed far up the overflowed
    // stack.
    EXPECT_GT(CountOf(stack, "_Z16CrashTestRecursei()+"), 100u);
    EXPECT_LE(CountOf(stack, "\n0033:"), 256u) << "the walk is bounded";
}

void WorkerRecursesForever()
{
    cOsThread worker;
    // The worker overflows its own stack rather than the main thread's, and the report must still
    // appear.
    ASSERT_TRUE(worker.Create(RecurseForever));
    worker.Resume();
    worker.Join();
}

TEST(CrashChild, StackOverflowOnAWorkerThreadIsReportedToo)
{
    TempDir dir;
    const CrashOutcome outcome = RunCrashingChild(dir, WorkerRecursesForever);
    ExpectKilledBy(outcome, SIGSEGV);
    const std::string section = ExpectCrashSection(outcome, "EXCEPTION_STACK_OVERFLOW");
    EXPECT_GT(CountOf(StackPart(section), "_Z16CrashTestRecursei()+"), 100u);
}

TEST(CrashChild, AbortIsReportedWithItsSignal)
{
    TempDir dir;
    const CrashOutcome outcome = RunCrashingChild(dir, CrashTestAbort);
    ExpectKilledBy(outcome, SIGABRT);
    const std::string section = ExpectCrashSection(outcome, "exception 0x40000015 (SIGABRT)");
    EXPECT_NE(StackPart(section).find("\n0033:"), std::string::npos) << section;
    // The walk must pass through the C library's abort before it reaches the test function that
    // called it.
    EXPECT_NE(StackPart(section).find(" libc.so.6, abort()+"), std::string::npos) << section;
    EXPECT_NE(StackPart(section).find(" crash_tests, _Z14CrashTestAbortv()+"), std::string::npos) << section;
}

// The runtime ends these through std::terminate and abort: they leave the same crash section as any other fault.
TEST(CrashChild, APureVirtualCallAndAnUncaughtExceptionAreReportedLikeOtherFaults)
{
    // Each case runs in its own child and folder, and checks for the runtime frame that led to
    // abort and for the test function above it.
    const struct
    {
        void (*fault)();
        const char* function;
        const char* runtimeFrame;
    } cases[] = {
        {CrashTestPureVirtualCall, "_Z24CrashTestPureVirtualCallv()+", "__cxa_pure_virtual"},
        {CrashTestUncaughtException, "_Z14CrashTestThrowv()+", "__cxa_throw"},
    };
    for (const auto& c : cases)
    {
        TempDir dir;
        const CrashOutcome outcome = RunCrashingChild(dir, c.fault);
        ExpectKilledBy(outcome, SIGABRT);
        const std::string stack = StackPart(ExpectCrashSection(outcome, "exception 0x40000015 (SIGABRT)"));
        EXPECT_NE(stack.find(c.runtimeFrame), std::string::npos) << stack;
        EXPECT_NE(stack.find(" crash_tests, " + std::string(c.function)), std::string::npos) << stack;
    }
}

// Two threads fault at the same moment: one reports, the other never writes a line.
void TwoThreadsFault()
{
    std::thread other(CrashTestNullWrite);
    CrashTestNullWrite();
    other.join();
}

TEST(CrashChild, OnlyTheFirstFaultingThreadReports)
{
    TempDir dir;
    const CrashOutcome outcome = RunCrashingChild(dir, TwoThreadsFault);
    ExpectKilledBy(outcome, SIGSEGV);
    ExpectCrashSection(outcome, "EXCEPTION_ACCESS_VIOLATION");
    // ExpectCrashSection checks the log for a single banner; this checks standard error as well.
    EXPECT_EQ(CountOf(outcome.debugOutput, "==========CRASH=========="), 1u);
}

TEST(CrashChild, WithoutTheHandlerTheFaultGoesToThePreviousHandler)
{
    TempDir dir;
    // The lambda captures nothing, so it converts to the plain function pointer RunCrashingChild
    // takes. Clearing the callback after installing must hand the abort to the earlier handler.
    const CrashOutcome outcome = RunCrashingChild(dir, [] {
        SetCrashCallback(nullptr);
        CrashTestAbort();
    });
    ExpectKilledBy(outcome, SIGABRT);
    EXPECT_EQ(outcome.log.find("==========CRASH=========="), std::string::npos);
    EXPECT_TRUE(outcome.reportName.empty());
}

} // namespace

namespace {

// Kept in a global because functions registered with atexit take no arguments.
void* s_segvBefore = nullptr;

// Registered before the handler is installed, so it runs after the handler's own clean-up at exit.
void CheckRestoredAtExit()
{
    ::_exit(CurrentSignalHandler(SIGSEGV) == s_segvBefore ? 42 : 43);
}

TEST(CrashChild, PreviousHandlersComeBackAtExit)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        s_segvBefore = CurrentSignalHandler(SIGSEGV);
        std::atexit(CheckRestoredAtExit);
        InstallCrashHandler();
        // If installing changed nothing, the check at exit would pass for the wrong reason, so the
        // child fails with 99.
        if (CurrentSignalHandler(SIGSEGV) == s_segvBefore)
            ::_exit(kChildFailed);
        // std::exit runs the atexit functions; CheckRestoredAtExit then ends the child with 42 if
        // the SIGSEGV handler is the earlier one, otherwise with 43.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

} // namespace
