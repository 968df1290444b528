/*
 * Tests SetCrashCallback and CrashExceptionFilter in this process. Installing swaps the handlers
 * of five fault signals and the alternate signal stack, and clearing puts both back. A callback
 * outside loaded code is refused, and the filter returns the callback's result, or 0 when there is
 * none. The tests share the static counters, and each leaves no callback installed.
 */
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashTexts.h"
#include "platform/crash/cCrashContext.h"
#include "tests/crash/CurrentHandler.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

int s_calls = 0;
const cCrashContext* s_seen = nullptr;

int RecordingCallback(const cCrashContext* crash)
{
    ++s_calls;
    s_seen = crash;
    // Returns 1, which the filter must pass back unchanged.
    return 1;
}

TEST(CrashHandler, ClearingBeforeInstallingChangesNothing)
{
    void* before = CurrentSignalHandler(SIGSEGV);
    EXPECT_EQ(SetCrashCallback(nullptr), 1);
    EXPECT_EQ(CurrentSignalHandler(SIGSEGV), before);
}

TEST(CrashHandler, InstallsOnEveryFaultSignalAndRestoresThePrevious)
{
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    void* before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = CurrentSignalHandler(signals[i]);
    stack_t stackBefore{};
    ::sigaltstack(nullptr, &stackBefore);

    ASSERT_EQ(SetCrashCallback(RecordingCallback), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(CurrentSignalHandler(signals[i]), before[i]) << signals[i];
    stack_t ours{};
    ::sigaltstack(nullptr, &ours);
    EXPECT_NE(ours.ss_sp, stackBefore.ss_sp);

    EXPECT_EQ(SetCrashCallback(nullptr), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CurrentSignalHandler(signals[i]), before[i]) << signals[i];
    stack_t after{};
    ::sigaltstack(nullptr, &after);
    EXPECT_EQ(after.ss_sp, stackBefore.ss_sp);
}

TEST(CrashHandler, AnAddressOutsideLoadedCodeIsRefused)
{
    void* before = CurrentSignalHandler(SIGSEGV);
    // Refused with 0, and the handlers stay as they were.
    EXPECT_EQ(SetCrashCallback(reinterpret_cast<CrashCallback>(0x10)), 0);
    EXPECT_EQ(CurrentSignalHandler(SIGSEGV), before);
}

TEST(CrashHandler, FilterCallsTheCallbackAndGivesItsResult)
{
    cCrashContext crash;
    crash.code = kExceptionAccessViolation;
    EXPECT_EQ(CrashExceptionFilter(&crash), 0) << "no callback: the search goes on";

    s_calls = 0;
    ASSERT_EQ(SetCrashCallback(RecordingCallback), 1);
    EXPECT_EQ(CrashExceptionFilter(&crash), 1);
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(s_seen, &crash);
    SetCrashCallback(nullptr);
    // After clearing, the filter returns 0 and the count stays at 1, so the old callback is not
    // reached.
    EXPECT_EQ(CrashExceptionFilter(&crash), 0);
    EXPECT_EQ(s_calls, 1);
}

} // namespace
