/*
 * Runs the content tools of the test build as child processes and checks how they accept or refuse
 * descriptions. RunTool builds the command line from the build directory, sends the error output
 * to a file in the scratch directory and reads that file back after the run. ExpectWritten checks
 * a successful run. ExpectEachRefused checks each damaged description against the library in this
 * process and sends only the first through the command, whose message must be the library's reason
 * with the tool's file name in front.
 */
#include "tests/tools/ToolRun.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace
{
// The time limit handed to ChildProcess::Capture for each tool run.
constexpr double kToolSeconds = 60.0;

ChildProcess::Options ToolOptions(const std::string& tool, const std::vector<std::string>& arguments,
                                  const std::string& errorsFile)
{
    ChildProcess::Options options;
    // For "model_writer/model_writer" the program is
    // FM_BINARY_DIR/tools/model_writer/model_writer; the caller's arguments follow it.
    options.args = {std::string(FM_BINARY_DIR) + "/tools/" + tool};
    options.args.insert(options.args.end(), arguments.begin(), arguments.end());
    options.stderrFile = errorsFile;
    return options;
}

// The command on the first damaged description: exit code 1, the library's reason after the tool's name, no output.
void ExpectCommandRefuses(const std::string& tool, const std::string& description, const sDamagedDescription& row,
                          const TempDir& scratch)
{
    const std::string output = (scratch.Path() / "refused_output").string();
    const sToolRun run = RunTool(tool, {description, output}, scratch);
    const std::string name = std::filesystem::path(tool).filename().string();
    EXPECT_EQ(run.exitCode, 1) << row.damage << ": " << run.message;
    // For tool "model_writer/model_writer" the name is "model_writer", so the expected line is
    // "model_writer: PATH" followed by the row's reason and a line break.
    EXPECT_EQ(run.message, name + ": " + description + row.said + "\n") << row.damage;
    EXPECT_FALSE(std::filesystem::exists(output)) << row.damage;
}
} // namespace

sToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments, const TempDir& scratch)
{
    // Every run in the same scratch directory uses this one error file.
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

tDescriptionReader DescriptionReader(const char* rootName, tDescriptionWriter write)
{
    // The lambda owns `write` by move and throws the bytes away, so a reader reports only
    // acceptance or the reason.
    return [rootName, write = std::move(write)](const std::string& path, std::string& error) {
        std::string bytes;
        return WriteDescribedFile(path, rootName, write, bytes, error);
    };
}

void ExpectEachRefused(const std::string& tool, const tDescriptionReader& read,
                       const std::vector<sDamagedDescription>& rows, const TempDir& scratch)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string description = scratch.Write("description_" + std::to_string(i), rows[i].text).string();
        std::string error;
        EXPECT_FALSE(read(description, error)) << rows[i].damage;
        // The reader's reason must start with the very path written here, so it names the file the
        // way the command would.
        EXPECT_EQ(error, description + rows[i].said) << rows[i].damage;
        if (i == 0)
            ExpectCommandRefuses(tool, description, rows[i], scratch);
    }
}
