#include "game/flow/cGameStartup.h"

#include "engine/app/shell/cStartParams.h"
#include "game/flow/GameMain.h"
#include "game/flow/ToolSwitches.h"

int cGameStartup::Run(const cStartParams& params)
{
    // The lock comes before the configuration and the log: a second start that read, rotated or saved them
    // would damage the files of the instance that runs.
    if (!ClaimSingleInstance(params))
        return 0;
    StartConfigurationAndLog();
    SeedRandom();
    if (!CreateMainWindow(params))
    {
        SaveConfiguration();
        return kExitWindowFailed;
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
    RegisterScenarioActions();
    StartEngine();
    RunGame();
    SaveConfiguration();
    return 0;
}
