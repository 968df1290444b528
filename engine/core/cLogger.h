#pragma once

#include "engine/core/cSingleton.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

class cFileStream;

// The one log of the process. Levels: 0 information, 1 warning, 2 error, 3 fatal (ends the process).
// Call sites use the LOG_* macros, which pass the source position with the message. Every line goes to the
// debug sink (stderr); once Open has run with file logging on, it also goes to "<short_name>_N.txt" in the log
// folder, of which at most five are kept.
class cLogger : public cSingleton<cLogger>
{
    friend class cSingleton<cLogger>;

public:
    enum eLevel
    {
        LEVEL_INFO = 0,
        LEVEL_WARNING = 1,
        LEVEL_ERROR = 2,
        LEVEL_FATAL = 3,
    };

    // Sets level and position and writes one formatted message (cut to 999 characters), all under the
    // logger's lock so lines of two threads never mix or swap positions.
    void Log(int level, const char* file, int line, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Writes a message with the given level and position (the script function "log" uses it directly). Line breaks
    // at the message's end are dropped, so no message leaves an empty line; one of nothing else writes nothing.
    void Write(int level, const char* file, int line, const std::string& message);

    // Opens the log file in the configuration's "log_directory", named after its "short_name" (see OpenIn).
    void Open(bool fileLogging);
    // Opens the log file "<shortName>_N.txt" in the folder and writes the header. Without file logging, or
    // without a folder, lines keep going to the debug sink only.
    void OpenIn(const std::string& folder, const std::string& shortName, bool fileLogging);
    bool IsOpened() const { return m_bOpened; }
    // Ends the log file with its footer now, for a process that ends without its teardown; later lines go to
    // the debug sink only.
    void Close();
    // Full path of the open log file; empty when there is none.
    const std::string& GetLogPath() const { return m_logPath; }
    // True the first time `key` is asked about in this log, false ever after (see ReportOnce.h). The memory goes
    // with the log: a new log (a test's fresh services) hears about a missing thing again.
    bool IsFirstReport(const std::string& key);

    // Keeps at most four older logs "<shortName>_N.txt" in the folder (dropping the oldest and moving the others
    // down by one) and returns the name of the new one.
    static std::string RotateLogFiles(const std::string& folder, const std::string& shortName);

    // Text of the file line and of the debug-sink line for one message.
    static std::string FormatFileLine(int level, const char* file, int line, const std::string& message);
    static std::string FormatDebugLine(int level, const char* file, int line, const std::string& message);
    static std::string FormatHeader(const std::string& shortName, const std::string& timeText);
    static std::string FormatFooter(const std::string& shortName, const std::string& timeText);

    static constexpr int kFatalExitCode = 3;
    static constexpr int kMaxLogFiles = 5;

private:
    cLogger();
    ~cLogger() override;

    void WriteLocked(int level, const char* file, int line, const std::string& message);
    void WriteToFile(const std::string& text);
    void WriteFooter();

    std::recursive_mutex m_lock;
    std::string m_shortName;
    std::string m_logPath;
    bool m_bOpened = false;
    bool m_bFileLogging = false;
    std::unique_ptr<cFileStream> m_pFile;
    // Set while a line goes to the file: a failing file write may log, and that line must not come back here.
    bool m_bWritingFile = false;
    bool m_bFooterWritten = false;
    std::set<std::string> m_reported;
};

// The log folder (the configuration's "log_directory"); crash reports are placed there.
std::string GetLogDirectory();

#define FM_LOG(level, ...) cLogger::GetInstance()->Log((level), __FILE__, __LINE__, __VA_ARGS__)
#define LOG_INFO(...) FM_LOG(cLogger::LEVEL_INFO, __VA_ARGS__)
#define LOG_WARNING(...) FM_LOG(cLogger::LEVEL_WARNING, __VA_ARGS__)
#define LOG_ERROR(...) FM_LOG(cLogger::LEVEL_ERROR, __VA_ARGS__)
#define LOG_FATAL(...) FM_LOG(cLogger::LEVEL_FATAL, __VA_ARGS__)
// For messages whose source name and line are fixed, so that every program reading the log (and the analytics,
// which report the same positions) sees the same text whatever file the code lives in now.
#define LOG_AT(level, source, line, ...) cLogger::GetInstance()->Log((level), (source), (line), __VA_ARGS__)
