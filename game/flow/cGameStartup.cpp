#include "game/flow/cGameStartup.h"

#include "engine/app/shell/cStartParams.h"
#include "game/flow/ToolSwitches.h"

int cGameStartup::Run(const cStartParams& params)
{
    StartConfigurationAndLog();
    SeedRandom();
    if (!CreateMainWindow(params))
    {
        SaveConfiguration();
        return WindowFailureExitCode();
    }
    CreateGraphics();
    CreateProfileManager();
    CreateDevice();
    StartInput();
    StartScripts();
    StartScene();
    StartTextAndSound();
    AddResourceSources();
    StartProfiles();
    // A tool ends the program after its work: no game, and the configuration stays as it was.
    const cToolSwitches tools = ReadToolSwitches(params.commandLine);
    if (tools.tool != eTool::None)
        return RunTool(tools);
    StartDialogs();
    StartEngine();
    RunGame();
    SaveConfiguration();
    return 0;
}
