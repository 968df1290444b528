#pragma once

#include <cstdint>

struct cCrashDate
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the crash lines go while a fault is reported: the log file (appended to), the report file in the log's
// folder and the debug output. Everything here is async-signal-safe: fixed buffers, open/write/close only.
// One static instance exists (`CrashReportWriter`); it is constant-initialized, so it works before and after
// every other static object.
class cCrashReportWriter
{
public:
    static constexpr int kPathMax = 4096;

    // Caches the local time's offset from UTC: turning the time into local time at fault time may not read the
    // time-zone files.
    void PrepareClock();
    cCrashDate Now() const;
    static cCrashDate DateFromSeconds(int64_t localSeconds);

    // Starts a report: opens the log file for appending and creates (replacing) the report file
    // "crash_log_YYYYMMDD-hhmmss.txt" next to it. Without a log path, lines go to the debug output only.
    void Begin(const cCrashDate& date, const char* logPath);
    // Writes one line (a line break is added) to every open target and to the debug output.
    void Line(const char* text);
    void End();

    // The report file of the last Begin; empty when there was none.
    const char* GetReportPath() const { return m_reportPath; }

private:
    int m_logFd = -1;
    int m_reportFd = -1;
    int64_t m_utcOffset = 0;
    char m_reportPath[kPathMax] = {};
};

cCrashReportWriter& CrashReportWriter();
