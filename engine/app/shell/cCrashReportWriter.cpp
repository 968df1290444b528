/*
 * Sends crash lines to up to three file descriptors: the log file, a per-crash report file beside
 * it and standard error. Begin opens the first two from the log path and the date, Line writes to
 * all three, and End closes what Begin opened. PrepareClock must run beforehand so that Now can
 * give local time from a cached UTC offset without a time-zone lookup. DateFromSeconds turns those
 * seconds into calendar fields using integer arithmetic only.
 */
#include "engine/app/shell/cCrashReportWriter.h"

#include "platform/crash/cCrashText.h"
#include "platform/os/OsFile.h"

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

cCrashReportWriter s_writer;

void WriteAll(int fd, const char* text, size_t length)
{
    if (fd >= 0)
        OsWriteAll(fd, text, length);
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 makes a second End, including the one inside Begin, harmless.
    fd = -1;
}

// The report's name: the log's folder (everything up to its last "/"), "crash_log_", the date and ".txt".
void BuildReportPath(char* out, size_t size, const char* logPath, const cCrashDate& date)
{
    size_t folderLength = 0;
    // folderLength ends just after the last "/", or stays 0 when there is none. So "logs/game.log"
    // gives 5 and the report lands in "logs/", while "game.log" puts it in the current folder.
    for (size_t i = 0; logPath[i]; ++i)
    {
        if (logPath[i] == '/')
            folderLength = i + 1;
    }
    cCrashText name;
    name.Append("crash_log_");
    name.AppendDec(date.year, 4);
    name.AppendDec(date.month, 2);
    name.AppendDec(date.day, 2);
    name.AppendChar('-');
    name.AppendDec(date.hour, 2);
    name.AppendDec(date.minute, 2);
    name.AppendDec(date.second, 2);
    name.Append(".txt");
    // The name is 29 characters. When folder, name and terminator do not fit, the path is left
    // empty and Begin opens no report file.
    if (folderLength + name.Length() + 1 > size)
    {
        out[0] = '\0';
        return;
    }
    for (size_t i = 0; i < folderLength; ++i)
        out[i] = logPath[i];
    CrashTextCopy(out + folderLength, size - folderLength, name.Get());
}

} // namespace

cCrashReportWriter& CrashReportWriter()
{
    return s_writer;
}

void cCrashReportWriter::PrepareClock()
{
    const time_t now = ::time(nullptr);
    tm local{};
    if (::localtime_r(&now, &local))
        m_utcOffset = local.tm_gmtoff;
}

cCrashDate cCrashReportWriter::Now() const
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return DateFromSeconds(static_cast<int64_t>(now.tv_sec) + m_utcOffset);
}

cCrashDate cCrashReportWriter::DateFromSeconds(int64_t localSeconds)
{
    constexpr int64_t kSecondsPerDay = 86400;
    int64_t days = localSeconds / kSecondsPerDay;
    int64_t rest = localSeconds % kSecondsPerDay;
    // Division truncates toward zero, so -1 second gives day 0 and rest -1. The adjustment turns
    // that into rest 86399 on day -1, which is 23:59:59 of the previous day.
    if (rest < 0)
    {
        rest += kSecondsPerDay;
        --days;
    }
    cCrashDate date;
    date.hour = static_cast<int>(rest / 3600);
    date.minute = static_cast<int>(rest / 60 % 60);
    date.second = static_cast<int>(rest % 60);

    // Civil date from days since 1970-01-01, counted in 400-year eras that start on March 1st.
    days += 719468;
    // The shift puts day 0 on March 1st of year 0, and an era is 146097 days. Subtracting 146096
    // makes negative day counts round down to the earlier era.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // monthIndex 0 is March, so indexes 10 and 11 are January and February. Those belong to the
    // next calendar year, so the year gets one added.
    date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

void cCrashReportWriter::Begin(const cCrashDate& date, const char* logPath)
{
    End();
    m_reportPath[0] = '\0';
    if (!logPath || !logPath[0])
        return;
    // The log is opened without O_CREAT, so a missing log file is not created; the report file is
    // still tried.
    m_logFd = ::open(logPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    BuildReportPath(m_reportPath, sizeof(m_reportPath), logPath, date);
    if (m_reportPath[0])
        m_reportFd = ::open(m_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A failed open clears the path, so GetReportPath shows no file.
    if (m_reportFd < 0)
        m_reportPath[0] = '\0';
}

void cCrashReportWriter::Line(const char* text)
{
    const size_t length = CrashTextLength(text);
    // A target that is not open holds -1, and WriteAll skips it.
    const int targets[] = {m_logFd, m_reportFd, STDERR_FILENO};
    for (int fd : targets)
    {
        WriteAll(fd, text, length);
        WriteAll(fd, "\n", 1);
    }
}

void cCrashReportWriter::End()
{
    CloseFd(m_logFd);
    CloseFd(m_reportFd);
}
