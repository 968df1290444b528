/*
 * Log formats a printf-style message into a fixed buffer and hands it to Write. Write trims
 * trailing line breaks and, under a recursive lock, sends a file-style line to the open log file
 * and a debug-style line to stderr. A fatal message also ends the file with its footer and exits
 * the process. OpenIn picks a rotated file name, opens the stream and writes the header, and Close
 * or the destructor writes the footer at most once. IsFirstReport remembers keys for the life of
 * the logger.
 */
#include "engine/core/cLogger.h"

#include "engine/core/io/FileSystem.h"
#include "engine/core/cConfig.h"
#include "engine/core/io/cFileFinder.h"
#include "engine/core/io/cFileStream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// vsnprintf keeps at most 999 characters plus the terminator; longer messages are cut.
constexpr size_t kMessageBufferSize = 1000;
const char* const kBanner = "========";

// Builds through ccache name sources relative to the build folder ("../../engine/..."); the build's own prefix map
// already took the project root off absolute names, so only the leading parent steps remain to drop.
const char* ProjectRelative(const char* file)
{
    // A null file still gives a position of just the line, such as "(12)".
    if (!file)
        return "";
    // "../../engine/core/a.cpp" becomes "engine/core/a.cpp"; only leading steps are removed.
    while (std::strncmp(file, "../", 3) == 0)
        file += 3;
    return file;
}

std::string Position(const char* file, int line)
{
    return std::string(ProjectRelative(file)) + "(" + std::to_string(line) + ")";
}

void WriteDebugSink(const std::string& text)
{
    // One write(2) per line, so lines of several processes sharing stderr do not interleave.
    if (!text.empty())
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

std::string TimeText()
{
    std::string text = CurrentTimeString();
    // Drops a trailing line break so the header and footer stay on one line.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

cLogger::cLogger() = default;

cLogger::~cLogger()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // WriteFooter does nothing if the footer was already written or the log was never opened.
    WriteFooter();
}

bool cLogger::IsFirstReport(const std::string& key)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    // insert reports true only when the key was not yet in the set.
    return m_reported.insert(key).second;
}

std::string cLogger::FormatFileLine(int level, const char* file, int line, const std::string& message)
{
    switch (level)
    {
    // Info lines carry no prefix; an error becomes "engine/a.cpp(40): Error: disk full!\n"; the
    // default branch takes fatal and any other level value.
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
    // The debug line differs only for warnings and errors, which leave out the "!"; other levels
    // reuse the file line.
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

std::string cLogger::FormatHeader(const std::string& shortName, const std::string& timeText)
{
    return std::string(kBanner) + " " + shortName + " Log: " + timeText + " " + kBanner + "\n\n";
}

std::string cLogger::FormatFooter(const std::string& shortName, const std::string& timeText)
{
    return std::string("\n") + kBanner + " " + shortName + " Log end: " + timeText + " " + kBanner + "\n";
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

void cLogger::Write(int level, const char* file, int line, const std::string& rawMessage)
{
    // Every message is one line of its own: a line break the caller ended it with would leave an empty line, and a
    // message that is nothing but line breaks says nothing.
    const std::string message = rawMessage.substr(0, rawMessage.find_last_not_of("\r\n") + 1);
    // An empty fatal message still writes, so the process never ends without its line and footer.
    if (message.empty() && level < LEVEL_FATAL)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        WriteLocked(level, file, line, message);
        // The footer is written before exit so the file ends properly; the footer flag keeps Close
        // and the destructor from writing a second one.
        if (level >= LEVEL_FATAL)
            WriteFooter();
    }
    // exit runs after the lock is released.
    if (level >= LEVEL_FATAL)
        std::exit(kFatalExitCode);
}

void cLogger::WriteLocked(int level, const char* file, int line, const std::string& message)
{
    const std::string fileLine = FormatFileLine(level, file, line, message);
    // Before OpenIn runs, lines reach only the debug sink.
    if (m_bOpened && m_bFileLogging && !fileLine.empty())
        WriteToFile(fileLine);
    WriteDebugSink(FormatDebugLine(level, file, line, message));
}

void cLogger::WriteToFile(const std::string& text)
{
    // m_pFile is null when file logging was never opened or the file failed to open.
    if (!m_pFile || m_bWritingFile)
        return;
    m_bWritingFile = true;
    // One write per line, no flush: the stream is kept open for the life of the logger.
    m_pFile->Write(text.data(), static_cast<uint32_t>(text.size()));
    m_bWritingFile = false;
}

void cLogger::Close()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    WriteFooter();
    // After Close, WriteLocked skips the file, while the stream itself stays open.
    m_bFileLogging = false;
}

void cLogger::WriteFooter()
{
    if (!m_bOpened || m_bFooterWritten)
        return;
    m_bFooterWritten = true;
    if (m_bFileLogging)
        WriteToFile(FormatFooter(m_shortName, TimeText()));
}

std::string cLogger::RotateLogFiles(const std::string& folder, const std::string& shortName)
{
    const cFileFinder finder(JoinPath(folder, shortName + "_*.txt"));
    std::vector<std::string> names;
    for (const auto& file : finder.GetFiles())
        names.push_back(file.GetFullPath());
    // Sorting by text works because the count is capped at five, so indices stay single digits.
    std::sort(names.begin(), names.end());

    size_t count = names.size();
    // With _0 to _4 present, _0 is removed, _1 to _4 move down to _0 to _3, and the new log
    // becomes _4; with two files the new name is _2.
    if (count >= kMaxLogFiles)
    {
        RemoveFile(JoinPath(folder, names[0]));
        for (size_t i = 1; i < count; ++i)
            MoveFileByCopy(JoinPath(folder, names[i]), JoinPath(folder, names[i - 1]));
        count = kMaxLogFiles - 1;
    }
    return shortName + "_" + std::to_string(count) + ".txt";
}

void cLogger::Open(bool fileLogging)
{
    // Copies: the store's reads share one text.
    const std::string folder = GetLogDirectory();
    const std::string shortName = cConfig::GetInstance()->GetText("short_name");
    OpenIn(folder, shortName, fileLogging);
}

void cLogger::OpenIn(const std::string& folder, const std::string& shortName, bool fileLogging)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // May be cleared below when there is no folder.
    m_bFileLogging = fileLogging;
    if (fileLogging)
    {
        m_shortName = shortName;
        if (folder.empty())
        {
            // Never fall back to the root or the current folder: without a log folder there is no log file.
            WriteDebugSink("Warning: No log folder; the log goes to the debug output only\n");
            m_bFileLogging = false;
        }
        else
        {
            m_logPath = JoinPath(folder, RotateLogFiles(folder, shortName));
            m_pFile = std::make_unique<cFileStream>(m_logPath, cFileStream::MODE_CREATE,
                                                    cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                                                    cFileStream::SHARE_READ);
            if (!m_pFile->IsOpen())
            {
                // A failed open clears the path so GetLogPath reports none; file logging stays on,
                // but WriteToFile returns on the null stream.
                m_pFile.reset();
                m_logPath.clear();
            }
        }
    }
    // Set in every branch, so the footer logic treats the log as opened even without a file.
    m_bOpened = true;
    if (m_bFileLogging)
        WriteToFile(FormatHeader(m_shortName, TimeText()));
}

std::string GetLogDirectory()
{
    // Returns a copy of the store's shared scratch text.
    return cConfig::GetInstance()->GetText("log_directory");
}
