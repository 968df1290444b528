#include "engine/core/ReportOnce.h"
#include "engine/core/cLogger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase
{
    int level;
    const char* fileLine;
    const char* debugLine;
};

TEST(LoggerFormat, LinesByLevel)
{
    const LineCase cases[] = {
        {cLogger::LEVEL_INFO, "abc\n", "abc\n"},
        {cLogger::LEVEL_WARNING, "Warning: abc!\n", "Warning: abc\n"},
        {cLogger::LEVEL_ERROR, "src/a.cpp(12): Error: abc!\n", "src/a.cpp(12): Error: abc\n"},
        {cLogger::LEVEL_FATAL, "src/a.cpp(12): PROGRAM ABORTING! abc\n", "src/a.cpp(12): PROGRAM ABORTING! abc\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(cLogger::FormatFileLine(c.level, "src/a.cpp", 12, "abc"), c.fileLine) << c.level;
        EXPECT_EQ(cLogger::FormatDebugLine(c.level, "src/a.cpp", 12, "abc"), c.debugLine) << c.level;
    }
}

// A message never leaves an empty line: the line breaks it ends with are dropped, and one of nothing but line
// breaks is not written.
TEST(LoggerLines, MessagesEndingInLineBreaksLeaveNoEmptyLine)
{
    const struct
    {
        const char* message;
        const char* written;
    } cases[] = {
        {"model \"x\" missing\n", "model \"x\" missing\n"},
        {"two\r\n\n", "two\n"},
        {"first\nsecond", "first\nsecond\n"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStderr();
        cLogger::GetInstance()->Write(cLogger::LEVEL_INFO, "a.cpp", 1, c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << c.message;
    }
}

// A missing thing is reported once per log: the same key again is quiet, another key is not, and the next log (a
// test's fresh services) hears about it again.
TEST(LoggerReports, AMissingThingIsReportedOncePerLog)
{
    SingletoneBase::DestroyAll();
    EXPECT_TRUE(IsFirstReport("model:barn"));
    EXPECT_FALSE(IsFirstReport("model:barn"));
    EXPECT_TRUE(IsFirstReport("texture:barn"));
    SingletoneBase::DestroyAll();
    EXPECT_TRUE(IsFirstReport("model:barn"));
    SingletoneBase::DestroyAll();
}

TEST(LoggerPosition, SourceFilesAreNamedFromTheProjectRoot)
{
    testing::internal::CaptureStderr();
    LOG_ERROR("where");
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.rfind("tests/core/LoggerTest.cpp(", 0), 0u) << line;
}

TEST(LoggerFatal, EndsProcessWithNonZeroCode)
{
    EXPECT_EXIT(LOG_FATAL("device %s", "gone"), ::testing::ExitedWithCode(cLogger::kFatalExitCode),
                "PROGRAM ABORTING! device gone");
}

} // namespace
