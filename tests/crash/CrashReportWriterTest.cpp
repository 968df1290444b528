/*
 * Tests cCrashReportWriter. DateFromSeconds splits a count of seconds since the epoch into
 * calendar fields. A Begin, Line, End sequence appends each line to the given log and writes the
 * same lines to a report file beside it, named from the date.
 */
#include "engine/app/shell/cCrashReportWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CrashReportWriter, DatesFromSecondsSinceTheEpoch)
{
    // The cases cover the epoch, one second before it, a leap day in a century year, and a day
    // after February in a century year that has no leap day.
    const struct
    {
        int64_t seconds;
        cCrashDate date;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {1797206398, {2026, 12, 13, 23, 59, 58}},
        {4107587445, {2100, 3, 1, 12, 30, 45}},
    };
    for (const auto& c : cases)
    {
        const cCrashDate d = cCrashReportWriter::DateFromSeconds(c.seconds);
        EXPECT_EQ(d.year, c.date.year) << c.seconds;
        EXPECT_EQ(d.month, c.date.month) << c.seconds;
        EXPECT_EQ(d.day, c.date.day) << c.seconds;
        EXPECT_EQ(d.hour, c.date.hour) << c.seconds;
        EXPECT_EQ(d.minute, c.date.minute) << c.seconds;
        EXPECT_EQ(d.second, c.date.second) << c.seconds;
    }
}

TEST(CrashReportWriter, AppendsToTheLogAndWritesTheReportBesideIt)
{
    TempDir dir;
    const std::string log = dir.Write("game_0.txt", "earlier line\n").string();
    // A report with the same name already exists and must be overwritten, not appended to.
    dir.Write("crash_log_20260213-040506.txt", "old report that is replaced");
    cCrashReportWriter writer;
    writer.Begin({2026, 2, 13, 4, 5, 6}, log.c_str());
    writer.Line("first");
    writer.Line("");
    writer.Line("second");
    writer.End();

    EXPECT_EQ(std::string(writer.GetReportPath()), dir.Str() + "/crash_log_20260213-040506.txt");
    // Every line ends with a newline, so the empty Line gives an empty line between the two
    // others.
    EXPECT_EQ(dir.Read("game_0.txt"), "earlier line\nfirst\n\nsecond\n");
    EXPECT_EQ(dir.Read("crash_log_20260213-040506.txt"), "first\n\nsecond\n");
}

TEST(CrashReportWriter, WithoutALogThereIsNoReportFile)
{
    cCrashReportWriter writer;
    writer.Begin({2026, 2, 13, 4, 5, 6}, nullptr);
    writer.Line("to the debug output only");
    writer.End();
    EXPECT_STREQ(writer.GetReportPath(), "");
}

TEST(CrashReportWriter, AnUnwritableFolderGivesNoReportPath)
{
    cCrashReportWriter writer;
    writer.Begin({2026, 2, 13, 4, 5, 6}, "/nonexistent-folder/game_0.txt");
    writer.Line("lost");
    writer.End();
    EXPECT_STREQ(writer.GetReportPath(), "");
}

} // namespace
