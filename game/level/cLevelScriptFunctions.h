#pragma once

#include <string>
#include <vector>

class cFieldGrid;
class cLevelSettings;
class cLevelEvents;
class cLevelRescue;
class cOpeningFall;
class cLevelBuildingSide;
class cLevelCompletion;
class cLevelAmbience;
class cGameForm;
class cGameObject;
class cLevel;
class cScriptStack;
class cTaskScript;

// The level's script functions: the contract between the game and a location's script, and the script's dialogs
// with the pause they hold. Each function is bound to the level that registered it last (through the task
// script's dispatcher); that level takes them back when it goes, so a script calling one later reaches nothing.
// Main thread only.
class cLevelScriptFunctions
{
public:
    cLevelScriptFunctions(cLevel& level, cFieldGrid& grid, cLevelSettings& settings, cLevelEvents& events,
                          cLevelRescue& rescue, cOpeningFall& fall, cLevelBuildingSide& buildings,
                          cLevelCompletion& completion, cLevelAmbience& ambience)
        : m_level(level), m_grid(grid), m_settings(settings), m_events(events), m_rescue(rescue), m_fall(fall),
          m_buildings(buildings), m_completion(completion), m_ambience(ambience)
    {
    }

    // Every script state made from now on gets the level's functions as globals, answering nothing until a level
    // registers its handlers: a quest started from the main menu may call them before any level exists.
    static void Declare(cTaskScript& tasks);
    void Register(bool on);

    // A script dialog or "stop_level" holds the level: the paused step is 0.
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused);

private:
    static const auto& Functions();

    void OnBuildCustom(cScriptStack* stack);
    void OnCustomCommand(cScriptStack* stack);
    void OnBuildingCount(cScriptStack* stack);
    void OnUpgrade(cScriptStack* stack);
    void OnGetLocVar(cScriptStack* stack);
    void OnSetLocVar(cScriptStack* stack);
    void OnLoadXml(cScriptStack* stack);
    void OnSetBuildingParam(cScriptStack* stack);
    void OnLevelComplete(cScriptStack* stack);
    void OnStopLevel(cScriptStack* stack);
    void OnStartAnimation(cScriptStack* stack);
    void OnBreakBuilding(cScriptStack* stack);
    void OnSetSoundEffect(cScriptStack* stack);
    void OnPlaySound(cScriptStack* stack);
    void OnDisplayDialog(cScriptStack* stack);
    void OnStartRandomAt(cScriptStack* stack);
    void OnSetFall(cScriptStack* stack);
    void OnAllowDemolish(cScriptStack* stack);
    void OnAllowDrown(cScriptStack* stack);
    void OnPlayTime(cScriptStack* stack);
    void OnDialogClose(cGameObject* sender);

    struct cLevelDialog
    {
        cGameForm* form = nullptr;
        std::string onClose;
    };

    cLevel& m_level;
    cFieldGrid& m_grid;
    cLevelSettings& m_settings;
    cLevelEvents& m_events;
    cLevelRescue& m_rescue;
    cOpeningFall& m_fall;
    cLevelBuildingSide& m_buildings;
    cLevelCompletion& m_completion;
    cLevelAmbience& m_ambience;
    std::vector<cLevelDialog> m_dialogs;
    bool m_paused = false;
};
