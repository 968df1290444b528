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

int RunDescriptionTool(int argc, char** argv, const char* tool, const char* rootName, const char* outputName,
                       const tDescriptionWriter& write)
{
    if (argc != 3)
        return Fail(tool, std::string("usage: ") + tool + " DESCRIPTION.xml " + outputName, 2);
    cDescriptionFile file;
    std::string error;
    if (!file.Load(argv[1], error))
        return Fail(tool, error);
    const cXmlNode* root = file.Root(rootName, error);
    if (!root)
        return Fail(tool, error);
    std::string bytes;
    if (!write(*root, file, bytes, error))
        return Fail(tool, error);
    if (!ReplaceFileWith(argv[2], bytes))
        return Fail(tool, std::string(argv[2]) + ": cannot be written");
    return 0;
}
