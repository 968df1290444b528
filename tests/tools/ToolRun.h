#pragma once

#include "tests/support/TempDir.h"
#include "tools/common/DescriptionTool.h"

#include <functional>
#include <string>
#include <vector>

// What a content tool of the test build said on its error output and how it ended.
struct sToolRun
{
    int exitCode = -1;
    std::string message;
};

// Runs a tool as a content author does: `tool` is its path below build/test/tools ("model_writer/model_writer").
// Its error output goes through a file in `scratch`.
sToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments, const TempDir& scratch);

// Writes the description into `scratch`, runs the tool on it ("TOOL DESCRIPTION OUTPUT") and expects exit code 0 and
// the output file.
void ExpectWritten(const std::string& tool, const std::string& text, const TempDir& scratch);

// One damaged description and what the tool must say about it: the text after the file's path, such as
// ":3: <indices> has 4 indices...", so the line and the reason are both checked.
struct sDamagedDescription
{
    const char* damage;
    std::string text;
    std::string said;
};

// What a tool's library makes of the description file at `path`, as its command would: false with the reason
// ("PATH:LINE: ...") when it refuses the file.
using tDescriptionReader = std::function<bool(const std::string& path, std::string& error)>;

// The reader of a description writer: `write` under the root element `rootName`, as RunDescriptionTool calls it.
tDescriptionReader DescriptionReader(const char* rootName, tDescriptionWriter write);

// Writes each description into `scratch` and expects `read` to refuse it with "PATH<said>", in this process. The
// first row also goes through the command ("TOOL DESCRIPTION OUTPUT"), which must exit with 1, print
// "NAME: PATH<said>" and leave no output file: the command passes on the library's refusal for every row alike.
void ExpectEachRefused(const std::string& tool, const tDescriptionReader& read,
                       const std::vector<sDamagedDescription>& rows, const TempDir& scratch);
