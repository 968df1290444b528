/*
 * Holds the start-up steps on the real engine services that GameMain drives through the Run it
 * inherits from cGameStartup, each override reaching the matching engine singleton.
 */
#pragma once

#include "game/flow/cGameStartup.h"

// The start-up steps on the real services.
class cEngineStartup : public cGameStartup
{
protected:
    bool ClaimSingleInstance(const cStartParams& params) override;
    void StartConfigurationAndLog() override;
    void SeedRandom() override;
    bool CreateMainWindow(const cStartParams& params) override;
    void CreateGraphics() override;
    void CreateProfileManager() override;
    void CreateDevice() override;
    void StartInput() override;
    void StartScripts() override;
    void StartScene() override;
    void StartTextAndSound() override;
    void AddResourceSources() override;
    void StartProfiles() override;
    // Gives 0, or kExitToolFailed when packing fails; any tool but Pack runs the texture load
    // test.
    int RunTool(const cToolSwitches& switches) override;
    void StartDialogs() override;
    void RegisterScenarioActions() override;
    void StartEngine() override;
    void RunGame() override;
    void SaveConfiguration() override;
};
