#include "tests/tools/ToolRun.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

sToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments, const TempDir& scratch)
{
    ChildProcess::Options options;
    options.args = {std::string(FM_BINARY_DIR) + "/tools/" + tool};
    options.args.insert(options.args.end(), arguments.begin(), arguments.end());
    options.stderrFile = (scratch.Path() / "tool_errors.txt").string();
    sToolRun run;
    ChildProcess::Capture(options, 60.0, run.exitCode);
    run.message = ReadWholeFile(options.stderrFile);
    return run;
}

void ExpectEachRefused(const std::string& tool, const std::vector<sDamagedDescription>& rows, const TempDir& scratch)
{
    const std::string name = std::filesystem::path(tool).filename().string();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const sDamagedDescription& row = rows[i];
        const std::string description = scratch.Write("description_" + std::to_string(i) + ".xml", row.text).string();
        const std::string output = (scratch.Path() / ("output_" + std::to_string(i))).string();
        const sToolRun run = RunTool(tool, {description, output}, scratch);
        EXPECT_EQ(run.exitCode, 1) << row.damage << ": " << run.message;
        EXPECT_EQ(run.message, name + ": " + description + row.said + "\n") << row.damage;
        EXPECT_FALSE(std::filesystem::exists(output)) << row.damage;
    }
}
