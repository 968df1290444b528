#pragma once

#include "engine/core/cSingleton.h"

#include <mutex>
#include <string>

// The one log of the process. Levels: 0 information, 1 warning, 2 error, 3 fatal (ends the process).
// Call sites use the LOG_* macros, which pass the source position with the message.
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
    // Writes a message with the given level and position (the script function "log" uses it directly).
    void Write(int level, const char* file, int line, const std::string& message);

    // Text of the file line and of the debug-sink line for one message.
    static std::string FormatFileLine(int level, const char* file, int line, const std::string& message);
    static std::string FormatDebugLine(int level, const char* file, int line, const std::string& message);

    static constexpr int kFatalExitCode = 3;

private:
    cLogger() = default;
    ~cLogger() override = default;

    void WriteLocked(int level, const char* file, int line, const std::string& message);

    std::recursive_mutex m_lock;
};

#define FM_LOG(level, ...) cLogger::GetInstance()->Log((level), __FILE__, __LINE__, __VA_ARGS__)
#define LOG_INFO(...) FM_LOG(cLogger::LEVEL_INFO, __VA_ARGS__)
#define LOG_WARNING(...) FM_LOG(cLogger::LEVEL_WARNING, __VA_ARGS__)
#define LOG_ERROR(...) FM_LOG(cLogger::LEVEL_ERROR, __VA_ARGS__)
#define LOG_FATAL(...) FM_LOG(cLogger::LEVEL_FATAL, __VA_ARGS__)
