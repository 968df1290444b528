#pragma once

#include <functional>
#include <string>

class cDescriptionFile;
class cXmlNode;

// What a writer makes of its description's root element: the output file's bytes, or false with the reason.
using tDescriptionWriter =
    std::function<bool(const cXmlNode& root, const cDescriptionFile& file, std::string& bytes, std::string& error)>;

// What a description writer makes of the description file at `path` (its root element named `rootName`), as its
// command does, without writing anything: the bytes, or false with the reason (naming the file and the line).
bool WriteDescribedFile(const std::string& path, const char* rootName, const tDescriptionWriter& write,
                        std::string& bytes, std::string& error);

// The command line the description writers share, "TOOL DESCRIPTION.xml OUTPUT": loads and checks the description
// (its root element named `rootName`), writes it and replaces the output only on success. Prints "TOOL: reason"
// (the reason names the file and the line) and returns 1 on the first fault, 2 on a wrong command line.
int RunDescriptionTool(int argc, char** argv, const char* tool, const char* rootName, const char* outputName,
                       const tDescriptionWriter& write);
