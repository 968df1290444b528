/*
 * Writes the crash report through the one crash report writer. InstallCrashHandler prepares the
 * writer's clock and registers WriteCrashReport. At fault time that callback opens the targets
 * with the log path and writes the banner, the date line, the module list, the fault and register
 * texts and up to 256 stack frames, then closes them. Module records go into a static array, so
 * listing them needs no allocation during the fault.
 */
#include "engine/app/shell/CrashReport.h"

#include "engine/app/shell/cCrashReportWriter.h"
#include "engine/core/cLogger.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashTexts.h"
#include "platform/crash/LoadedModules.h"
#include "platform/crash/cCrashText.h"

namespace {

constexpr size_t kMaxLoggedModules = 250;
constexpr int kAllFrameParts = kFrameParams | kFrameModule | kFrameFunction | kFrameSourceLine;
// An endless recursion leaves a hundred thousand frames; the innermost ones tell the story.
constexpr int kMaxFrames = 256;

cLoadedModule s_modules[kMaxLoggedModules];

// The open log file; only read here, the fault path must not create the logger or take its lock.
const char* LogPathForCrash()
{
    // The returned pointer is the logger's own string, valid while the logger lives.
    return cLogger::IsCreated() ? cLogger::GetInstance()->GetLogPath().c_str() : nullptr;
}

struct cRestoreHandlersAtExit
{
    // Runs during static destruction and clears the crash callback.
    ~cRestoreHandlersAtExit() { SetCrashCallback(nullptr); }
};

// The line is month, day, two-digit year, then hour, minute and second, each padded to two digits.
void WriteDateLine(cCrashReportWriter& writer, const cCrashDate& date)
{
    cCrashText text;
    text.Append("Date: ");
    text.AppendDec(date.month, 2);
    text.AppendChar('-');
    text.AppendDec(date.day, 2);
    text.AppendChar('-');
    text.AppendDec(date.year % 100, 2);
    text.AppendChar(' ');
    text.AppendDec(date.hour, 2);
    text.AppendChar(':');
    text.AppendDec(date.minute, 2);
    text.AppendChar(':');
    text.AppendDec(date.second, 2);
    writer.Line(text.Get());
}

void WriteIfAny(cCrashReportWriter& writer, const char* text)
{
    if (text)
        writer.Line(text);
}

} // namespace

bool InstallCrashHandler()
{
    CrashReportWriter().PrepareClock();
    SetCrashCallback(WriteCrashReport);
    // A function-local static registers its destructor once, however often this is called.
    static cRestoreHandlersAtExit restore;
    return true;
}

void LogLoadedModules()
{
    cCrashReportWriter& writer = CrashReportWriter();
    size_t count = 0;
    if (!ListLoadedModules(0, kMaxLoggedModules, s_modules, count))
        writer.Line("Failed getting loaded modules for this process!");
    else
    {
        for (size_t i = 0; i < count; ++i)
        {
            cCrashText text;
            text.Append("   0x");
            text.AppendHex(s_modules[i].base, 8);
            text.Append(" - ");
            text.Append(s_modules[i].path);
            writer.Line(text.Get());
        }
    }
    writer.Line("");
}

int WriteCrashReport(const cCrashContext* crash)
{
    cCrashReportWriter& writer = CrashReportWriter();
    // One date serves both the report file name and the Date line, so the two always agree.
    const cCrashDate date = writer.Now();
    writer.Begin(date, LogPathForCrash());
    writer.Line("==========CRASH==========");
    WriteDateLine(writer, date);
    LogLoadedModules();
    WriteIfAny(writer, GetCrashFaultText(crash));
    WriteIfAny(writer, GetCrashRegisterText(crash));
    writer.Line("Stack trace:");
    const char* frame = GetFirstCrashStackFrame(kAllFrameParts, crash);
    // The walk stops at the first null frame or after 256 lines, whichever comes first.
    for (int count = 0; frame && count < kMaxFrames; ++count)
    {
        writer.Line(frame);
        frame = GetNextCrashStackFrame(kAllFrameParts, crash);
    }
    writer.End();
    return 1;
}
