#include "tests/tools/ToolRun.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
constexpr double kToolSeconds = 60.0;

ChildProcess::Options ToolOptions(const std::string& tool, const std::vector<std::string>& arguments,
                                  const std::string& errorsFile)
{
    ChildProcess::Options options;
    options.args = {std::string(FM_BINARY_DIR) + "/tools/" + tool};
    options.args.insert(options.args.end(), arguments.begin(), arguments.end());
    options.stderrFile = errorsFile;
    return options;
}
} // namespace

sToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments, const TempDir& scratch)
{
    const ChildProcess::Options options = ToolOptions(tool, arguments, (scratch.Path() / "tool_errors.txt").string());
    sToolRun run;
    ChildProcess::Capture(options, kToolSeconds, run.exitCode);
    run.message = ReadWholeFile(options.stderrFile);
    return run;
}

void ExpectWritten(const std::string& tool, const std::string& text, const TempDir& scratch)
{
    const std::string description = scratch.Write("sound_description.xml", text).string();
    const std::string output = (scratch.Path() / "sound_output").string();
    const sToolRun run = RunTool(tool, {description, output}, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.message;
    EXPECT_TRUE(std::filesystem::exists(output)) << text;
}

void ExpectEachRefused(const std::string& tool, const std::vector<sDamagedDescription>& rows, const TempDir& scratch)
{
    // The rows run side by side: each start of a sanitizer build of a tool takes a while on a loaded machine.
    std::vector<std::unique_ptr<ChildProcess>> runs;
    const auto file = [&](const char* kind, size_t row) {
        return (scratch.Path() / (kind + std::to_string(row))).string();
    };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        scratch.Write("description_" + std::to_string(i), rows[i].text);
        runs.push_back(std::make_unique<ChildProcess>(
            ToolOptions(tool, {file("description_", i), file("output_", i)}, file("errors_", i))));
    }
    const std::string name = std::filesystem::path(tool).filename().string();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        int exitCode = -1;
        EXPECT_TRUE(runs[i]->Wait(kToolSeconds, exitCode)) << rows[i].damage;
        const std::string message = ReadWholeFile(file("errors_", i));
        EXPECT_EQ(exitCode, 1) << rows[i].damage << ": " << message;
        EXPECT_EQ(message, name + ": " + file("description_", i) + rows[i].said + "\n") << rows[i].damage;
        EXPECT_FALSE(std::filesystem::exists(file("output_", i))) << rows[i].damage;
    }
}
