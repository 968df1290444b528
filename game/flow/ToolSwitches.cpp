/*
 * Splits the command line into whole tokens and picks the tool from exact matches only;
 * "-compress" counts only beside "-pack", and without either switch the defaults stand.
 */
#include "game/flow/ToolSwitches.h"

#include "engine/core/text/StringEncoding.h"

#include <algorithm>
#include <vector>

cToolSwitches ReadToolSwitches(const std::string& commandLine)
{
    std::vector<std::string> tokens;
    SplitCommandLine(tokens, commandLine);
    const auto has = [&tokens](const char* name) { return std::find(tokens.begin(), tokens.end(), name) != tokens.end(); };
    cToolSwitches switches;
    if (has("-pack"))
    {
        switches.tool = eTool::Pack;
        switches.compress = has("-compress");
    }
    else if (has("-ttest"))
    {
        switches.tool = eTool::TextureTest;
    }
    return switches;
}
