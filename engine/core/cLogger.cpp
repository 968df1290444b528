#include "engine/core/cLogger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr size_t kMessageBufferSize = 1000;

std::string Position(const char* file, int line)
{
    return std::string(file ? file : "") + "(" + std::to_string(line) + ")";
}

void WriteDebugSink(const std::string& text)
{
    // One write(2) per line, so lines of several processes sharing stderr do not interleave.
    if (!text.empty())
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

} // namespace

std::string cLogger::FormatFileLine(int level, const char* file, int line, const std::string& message)
{
    switch (level)
    {
    case LEVEL_INFO:
        return message + "\n";
    case LEVEL_WARNING:
        return "Warning: " + message + "!\n";
    case LEVEL_ERROR:
        return Position(file, line) + ": Error: " + message + "!\n";
    default:
        return Position(file, line) + ": PROGRAM ABORTING! " + message + "\n";
    }
}

std::string cLogger::FormatDebugLine(int level, const char* file, int line, const std::string& message)
{
    switch (level)
    {
    case LEVEL_WARNING:
        return "Warning: " + message + "\n";
    case LEVEL_ERROR:
        return Position(file, line) + ": Error: " + message + "\n";
    default:
        return FormatFileLine(level, file, line, message);
    }
}

void cLogger::Log(int level, const char* file, int line, const char* format, ...)
{
    char buffer[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    Write(level, file, line, buffer);
}

void cLogger::Write(int level, const char* file, int line, const std::string& message)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        WriteLocked(level, file, line, message);
    }
    if (level >= LEVEL_FATAL)
        std::exit(kFatalExitCode); // static destructors still run: the registry's last pass writes the footer
}

void cLogger::WriteLocked(int level, const char* file, int line, const std::string& message)
{
    WriteDebugSink(FormatDebugLine(level, file, line, message));
}
