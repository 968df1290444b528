/*
 * Checks the log file that cLogger writes into a temp folder. It covers the exact header, line and
 * footer bytes, messages cut to 999 characters, no file when file logging is off or no folder is
 * given, and whole lines under two writing threads. It also covers rotation that keeps at most
 * five numbered files and a fatal line that closes the file and exits. The fixture destroys all
 * singletons before and after each test; destroying the logger closes the file and writes its
 * footer, so tests do that before reading a complete file.
 */
#include "engine/core/cLogger.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>
#include <regex>
#include <string>

namespace {

// Matches a time such as "Mon Jan  5 09:03:07 2024", with the day padded by a space when under 10.
const char* const kTimeText = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}";

std::string HeaderPattern(const std::string& shortName)
{
    // The header is followed by a blank line and the footer preceded by a line break, so the text
    // between them is only the message lines.
    return "======== " + shortName + " Log: " + kTimeText + " ========\n\n";
}

std::string FooterPattern(const std::string& shortName)
{
    return "\n======== " + shortName + " Log end: " + kTimeText + " ========\n";
}

class LoggerFile : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    TempDir dir;
};

TEST_F(LoggerFile, HeaderLinesAndFooterAreByteExact)
{
    cLogger* logger = cLogger::GetInstance();
    // Arguments are folder, short name and whether to write a file; the first log in an empty
    // folder is numbered 0.
    logger->OpenIn(dir.Str(), "x", true);
    EXPECT_EQ(logger->GetLogPath(), dir.Str() + "/x_0.txt");
    logger->Write(cLogger::LEVEL_INFO, "src/a.cpp", 12, "abc");
    logger->Write(cLogger::LEVEL_WARNING, "src/a.cpp", 12, "abc");
    logger->Write(cLogger::LEVEL_ERROR, "src/a.cpp", 12, "abc");
    SingletoneBase::DestroyAll();

    // Info is written bare, a warning gets "Warning: " and "!", and an error also gets
    // "file(line): " in front; the dot and parentheses are escaped for the regex.
    const std::regex whole(HeaderPattern("x") + "abc\nWarning: abc!\nsrc/a\\.cpp\\(12\\): Error: abc!\n" +
                           FooterPattern("x"));
    EXPECT_TRUE(std::regex_match(dir.Read("x_0.txt"), whole)) << dir.Read("x_0.txt");
}

TEST_F(LoggerFile, LongMessageKeepsItsFirst999Characters)
{
    cLogger* logger = cLogger::GetInstance();
    logger->OpenIn(dir.Str(), "x", true);
    // Reading the file right after opening gives the header size, so the substring below holds
    // only the message.
    const std::string header = dir.Read("x_0.txt");
    const std::string message(1500, 'm');
    LOG_INFO("%s", message.c_str());
    // A 1500-character message keeps 999 of them and then ends its line.
    EXPECT_EQ(dir.Read("x_0.txt").substr(header.size()), std::string(999, 'm') + "\n");
}

TEST_F(LoggerFile, MessagesBeforeOpenAndWithoutFileLoggingStayOutOfTheFile)
{
    cLogger* logger = cLogger::GetInstance();
    LOG_INFO("before open");
    logger->OpenIn(dir.Str(), "x", false);
    LOG_INFO("not to a file");
    EXPECT_TRUE(logger->IsOpened());
    // With file logging off the logger still counts as opened but reports no path.
    EXPECT_TRUE(logger->GetLogPath().empty());
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x_0.txt"));
}

TEST_F(LoggerFile, NoLogFolderMeansNoFile)
{
    const auto before = std::filesystem::current_path();
    cLogger* logger = cLogger::GetInstance();
    logger->OpenIn("", "x", true);
    LOG_INFO("only to the debug output");
    EXPECT_TRUE(logger->GetLogPath().empty());
    // An empty folder must fall back neither to the root nor to the current directory.
    EXPECT_FALSE(std::filesystem::exists("/x_0.txt"));
    EXPECT_FALSE(std::filesystem::exists(before / "x_0.txt"));
}

TEST_F(LoggerFile, UncreatableFileLeavesTheDebugOutputOnly)
{
    // A folder at the log file's path makes creation fail; its contents must survive.
    dir.Write("x_0.txt/inside", "a folder where the log file should be");
    cLogger* logger = cLogger::GetInstance();
    logger->OpenIn(dir.Str(), "x", true);
    EXPECT_TRUE(logger->GetLogPath().empty());
    LOG_ERROR("still %s", "running");
    EXPECT_EQ(dir.Read("x_0.txt/inside"), "a folder where the log file should be");
}

TEST_F(LoggerFile, LinesOfTwoThreadsNeverMix)
{
    cLogger::GetInstance()->OpenIn(dir.Str(), "x", true);
    const std::string header = dir.Read("x_0.txt");
    constexpr int kLines = 300;
    // Two threads write 300 lines each of one repeated letter; a mixed line would appear as a
    // third distinct text.
    auto writer = [](char letter) {
        for (int i = 0; i < kLines; ++i)
            LOG_WARNING("%s", std::string(40, letter).c_str());
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();

    std::istringstream lines(dir.Read("x_0.txt").substr(header.size()));
    std::map<std::string, int> counts;
    for (std::string line; std::getline(lines, line);)
        ++counts[line];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts["Warning: " + std::string(40, 'a') + "!"], kLines);
    EXPECT_EQ(counts["Warning: " + std::string(40, 'b') + "!"], kLines);
}

struct RotationCase
{
    int present;      // files x_0 .. x_{present-1} exist, each holding "old N"
    int newIndex;     // the log written
    int keptFrom;     // x_0 afterwards holds "old keptFrom"
};

TEST_F(LoggerFile, RotationKeepsAtMostFiveFiles)
{
    // With 0, 2 or 4 files present the new log takes the next number; with 5 the oldest goes, the
    // rest shift down, x_0 then holds "old 1" and the new log is x_4.
    const RotationCase cases[] = {{0, 0, -1}, {2, 2, 0}, {4, 4, 0}, {5, 4, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.present);
        TempDir folder;
        for (int i = 0; i < c.present; ++i)
            folder.Write("x_" + std::to_string(i) + ".txt", "old " + std::to_string(i));
        // A log with another short name must be left alone by rotation.
        folder.Write("y_0.txt", "another program's log");
        // RotateLogFiles is called without an instance and gives the file name only, not the
        // folder.
        EXPECT_EQ(cLogger::RotateLogFiles(folder.Str(), "x"), "x_" + std::to_string(c.newIndex) + ".txt");
        if (c.keptFrom >= 0)
        {
            EXPECT_EQ(folder.Read("x_0.txt"), "old " + std::to_string(c.keptFrom));
        }
        EXPECT_EQ(folder.Read("y_0.txt"), "another program's log");
    }
}

TEST_F(LoggerFile, OpeningWithFiveLogsShiftsThemAndWritesTheFifth)
{
    for (int i = 0; i < 5; ++i)
        dir.Write("x_" + std::to_string(i) + ".txt", "old " + std::to_string(i));
    cLogger::GetInstance()->OpenIn(dir.Str(), "x", true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dir.Read("x_" + std::to_string(i) + ".txt"), "old " + std::to_string(i + 1));
    EXPECT_TRUE(std::regex_match(dir.Read("x_4.txt"), std::regex(HeaderPattern("x"))));
    // Rotation never makes a sixth number.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x_5.txt"));
}

TEST_F(LoggerFile, FatalLineWritesTheLineAndTheFooterAndExits)
{
    // The death test's child runs this body again: it must log into the parent's folder.
    if (!std::getenv("FM_FATAL_LOG_DIR"))
        setenv("FM_FATAL_LOG_DIR", dir.Str().c_str(), 1);
    // Read back after setting, so parent and child agree on the folder.
    const std::string folder = std::getenv("FM_FATAL_LOG_DIR");
    // The child must exit with kFatalExitCode and put the fatal text on standard error.
    EXPECT_EXIT(
        {
            cLogger::GetInstance()->OpenIn(folder, "x", true);
            LOG_FATAL("device %s", "gone");
        },
        ::testing::ExitedWithCode(cLogger::kFatalExitCode), "PROGRAM ABORTING! device gone");
    // Cleared so a later run of this test picks a fresh folder.
    unsetenv("FM_FATAL_LOG_DIR");

    const std::string log = dir.Read("x_0.txt");
    // Even though the process exits, the file holds the fatal line with its line number and the
    // footer after it.
    const std::regex whole(HeaderPattern("x") + ".*\\(\\d+\\): PROGRAM ABORTING! device gone\n" + FooterPattern("x"));
    EXPECT_TRUE(std::regex_match(log, whole)) << log;
}

} // namespace
