/*
 * Gives the description writers their shared command. WriteDescribedFile loads the file, finds the
 * root element and hands it to the writer. RunDescriptionTool turns a false from it into an error
 * line and exit code 1, or writes the bytes through ReplaceFileWith.
 */
#include "tools/common/DescriptionTool.h"

#include "tools/common/ToolFiles.h"
#include "tools/common/cDescriptionFile.h"

#include <cstdio>

namespace
{
int Fail(const char* tool, const std::string& message, int code = 1)
{
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    return code;
}
} // namespace

bool WriteDescribedFile(const std::string& path, const char* rootName, const tDescriptionWriter& write,
                        std::string& bytes, std::string& error)
{
    cDescriptionFile file;
    if (!file.Load(path, error))
        return false;
    const cXmlNode* root = file.Root(rootName, error);
    // A null root stops here without calling the writer, because Root has already put the reason
    // into `error`.
    return root && write(*root, file, bytes, error);
}

int RunDescriptionTool(int argc, char** argv, const char* tool, const char* rootName, const char* outputName,
                       const tDescriptionWriter& write)
{
    // Exit code 2 for a wrong number of arguments, separate from the code 1 of a refused
    // description.
    if (argc != 3)
        return Fail(tool, std::string("usage: ") + tool + " DESCRIPTION.xml " + outputName, 2);
    std::string bytes, error;
    if (!WriteDescribedFile(argv[1], rootName, write, bytes, error))
        return Fail(tool, error);
    if (!ReplaceFileWith(argv[2], bytes))
        return Fail(tool, std::string(argv[2]) + ": cannot be written");
    return 0;
}
