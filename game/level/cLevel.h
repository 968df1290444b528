#pragma once

#include "engine/core/cPeriodicTimer.h"
#include "engine/core/properties/cPropertyTable.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/forms/cGameForm.h"
#include "engine/scene/neighbours/cLevelService.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/sound/cSoundResource.h"
#include "game/buildings/cBuildingHost.h"
#include "game/progress/goals/cGoalsLevel.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cLevelSettings.h"
#include "game/level/cLocationDesc.h"
#include "game/level/cWalkerGround.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cBuilding;
class cResourcePanel;
class cTaskScript;
class cScenarioAction;
class cScriptInterface;
class cScriptStack;
class cTouristWait;

// The running level: one play of a location, a form whose tree holds the location's scene and "stuff", the field
// grid with its buildings and roads, the tourist waiting place, the four drowning tourists, the rescue helicopter
// and the income effect.
//
// Life: the game makes a level per play (name = location name), queues it under the camera and shows it once it
// is attached. Show starts the music, resets the clocks, builds the periodic actions and runs the start sequence
// (the game state's level values zeroed, the script's "Initialize", the research bonuses, the opening fall
// queue). The level appears while the game's effect form fades, then opens the goals window; its closing lets the
// fall drop. "on_map" of the in-game menu ends the level through its "on_level_stop" event; "on_restart" runs the
// start sequence again. Hidden, the level saves the player; once closed it asks for its own deletion, which the
// scene carries out after the frame's object walk, never inside it.
//
// Pointers to the level: it is the current level from its construction (cLevel::GetCurrent, the scene's level
// service, the buildings' level, the resources panel's income receiver and walker ground), the last created level
// (a closed one is deleted when the next is made) and, once left for the map, the finished level. Each is cleared
// when the level goes, as are the handlers it bound on the game panel and the script functions it registered, so
// later calls reach nothing.
//
// The settings reader and the scenario actions act on the level through GetSettingsSide.
//
// The frame update (cLevelFrame.cpp) runs the clocks, the opening fall, the subtree, the scheduled and periodic
// actions, the drowning tourists with the rescue helicopter, "OnTimer", the waiting buildings, the ambient sounds,
// the snow, the eagles and the walking people (cWalkingHuman). The input (cLevelInput.cpp) turns the pointer into
// placements, demolitions and rescues. Completion ("level_complete") shows the results window through
// cLevelResultsScreen; its closing ends the level through "on_level_stop". The tourist waiting place is the tourist
// wait (game/buildings), which asks the level for its suitcases (SendSuitcase).
//
// Main thread only.
class cLevel : public cGameForm, public cLevelService, public cBuildingHost, public cGoalsLevel
{
public:
    static constexpr int kTouristCount = 4;
    static constexpr int32_t kRescueReward[kTouristCount] = {1500, 2000, 2500, 3000};
    // The research bonuses of the start sequence.
    static constexpr float kResearchTimeFactor = 0.75f;
    static constexpr int32_t kBonusMoney = 5000;
    static constexpr int32_t kBonusCapacity = 2;
    static constexpr float kBonusMedalTime = 30.0f;
    // The offer time of the periodic sale actions.
    static constexpr float kSaleOfferTime = 20.0f;
    // Seconds between two buildings of the opening fall.
    static constexpr float kFallInterval = 0.3f;
    // Where the rescue helicopter comes in from, and its speed in units per second.
    static constexpr float kHelicopterStartX = 1200.0f;
    static constexpr float kHelicopterStartY = 384.0f;
    static constexpr float kHelicopterSpeed = 400.0f;
    // The depth a drowning tourist is shown at.
    static constexpr float kTouristDepth = -1000.0f;
    // Seconds between two walkers.
    static constexpr float kWalkerInterval = 2.0f;
    // Seconds between two calls of the script's "OnTimer".
    static constexpr float kScriptTick = 1.0f;

    // The rescue of a drowning tourist (GetRescueState).
    enum eRescue
    {
        RESCUE_IDLE,
        RESCUE_FLYING_IN,
        RESCUE_PICKING_UP,
        RESCUE_CLIMBING,
        RESCUE_FLYING_OFF,
    };
    // The local transform of a hidden level.
    static constexpr float kHiddenDepth = -300.0f;

    struct cAmbientSound
    {
        cSoundHandle sound;
        bool music = false;
        float delay = 0.0f;
    };

    // Builds the level of the location `name` (its scene, "stuff", script and sound table).
    cLevel(const std::string& name, const cLocationDesc& location);
    ~cLevel() override;

    // --- the program's level pointers; null when there is none
    static cLevel* GetCurrent();
    static cLevel* GetLastCreated();
    static cLevel* GetFinished();

    // --- cGameForm
    void Show() override;
    void Hide() override;
    void Update(float dt) override;
    bool UpdateAppear(float dt) override;
    bool UpdateDisappear(float dt) override;
    void OnStateChanged(uint32_t state) override;
    // --- cGameObject: the placement hover and the clicks on the field (cLevelInput.cpp)
    void PrepareInput() override;
    bool OnInput() override;

    // --- cGoalsLevel
    // The resources panel's medal times; hidden (3600 s) without the panel.
    float GetMedalTime(eMedal medal) const override;
    void OnGoalsWindowClosed() override;
    // The script still ends the level with "level_complete"; nothing more happens here.
    void OnAllGoalsDone() override {}

    // --- cLevelService
    cGameObject* GetCurrentLevel() const override;
    cGameObject* FindBuildingAt(int cell) const override;
    void DrownTourist() override;

    // --- cBuildingHost
    // The sound table's sound of the key once at volume 1; nothing for a key without a sound.
    void PlaySound(const std::string& key) override;
    // Every voice of the key's sound stops.
    void StopSound(const std::string& key) override;
    void AddToWorkersQueue(cBuilding* building) override;
    void RemoveFromWorkersQueue(cBuilding* building) override;
    float GetBuildTimeFactor() const override { return m_buildTimeFactor; }
    float GetRepairTimeFactor() const override { return m_repairTimeFactor; }
    float GetUpgradeTimeFactor() const override { return m_upgradeTimeFactor; }
    // The building leaves the grid, the waiting list and the fall queue; called when its demolition ends.
    void RemoveBuilding(cBuilding* building) override;
    void ForgetBuilding(cBuilding* building) override;
    bool IsLevelEnded() const override;
    bool IsLevelRunning() const override { return !m_completed && !IsLevelEnded(); }
    bool IsDemolishLocked() const override { return m_demolishLocked; }
    bool IsJustStarted() const override { return m_justStarted; }
    void ClearJustStarted() override { m_justStarted = false; }
    // A suitcase from the work cells to the hotel (cSuitcaseWalker::Send).
    cGameObject* SendSuitcase(cHotelBuilding& hotel, cGameObject& parent) override;
    // The script interface of the level script, or null when it did not load.
    cScriptInterface* GetScript() const override;

    // --- operations others call
    // Calls the level script's global; nothing without a script.
    void CallScript(const std::string& function);
    // "level_complete" (cLevelCompletion.cpp): the medal becomes the location's result, the awards it earns show,
    // then the results window, whose closing ends the level. A second call only replays the sounds.
    void CompleteLevel();
    void OnResultsClosed(cGameObject* sender);
    // The game's dark effect form the level cross-fades with; null: no effect form.
    void SetEffectForm(cGameForm* form) { m_pEffectForm = form; }

    // The rescue click: the helicopter sets off for the drowning tourist. False (nothing happens) unless a tourist
    // is in the water and no rescue is under way.
    bool StartRescue();

    // --- life cycle steps
    void StartSequence();
    // The goals window closed (the window, or null): the fall may drop.
    void OnGoalClosed(cGameObject* window);
    void OnMap(cGameObject* sender);
    void OnRestart(cGameObject* sender);

    // --- fields others read
    cFieldGrid& GetGrid() { return m_grid; }
    const cFieldGrid& GetGrid() const { return m_grid; }
    cLevelSettings& GetSettingsSide() { return m_settings; }
    // The building of this level's grid behind the script-registry handle; null for a stale or foreign handle.
    cBuilding* FindGridBuilding(int32_t handle) const;
    int32_t GetLevelNumber() const { return m_levelNumber; }
    const std::map<std::string, cSoundHandle>& GetSounds() const { return m_sounds; }
    float GetGameTime() const { return m_gameTime; }
    // The placement hover of this frame: the footprint's top-left cell and whether it may be placed there.
    int32_t GetHoverCell() const { return m_hoverCell; }
    bool IsPlacementValid() const { return m_placementValid; }
    int32_t GetRescueState() const { return m_rescueState; }
    int32_t GetDrowningIndex() const { return m_drowningIndex; }
    const cBuildingVisual::cCellRect& GetDrownRect() const { return m_drownRect; }
    cTouristWait* GetTouristWait() const { return m_pTouristWait; }
    cGameObject* GetHelicopter() const { return m_pHelicopter; }
    cGameObject* GetIncomeTourist() const { return m_pIncomeTourist; }
    cGameObject* GetDrowningTourist(int index) const { return m_drowningTourists[size_t(index)]; }
    const std::vector<cSceneTreeHandle>& GetPopups() const { return m_popups; }
    const std::vector<cBuilding*>& GetPendingBuildings() const { return m_pendingBuildings; }
    const std::vector<cBuilding*>& GetFallQueue() const { return m_fallQueue; }
    const std::vector<std::shared_ptr<cScenarioAction>>& GetPeriodicActions() const { return m_periodicActions; }
    std::vector<std::shared_ptr<cScenarioAction>>& GetSettingsEvents() { return m_settingsEvents; }
    const std::vector<std::shared_ptr<cScenarioAction>>& GetScheduledEvents() const { return m_scheduledEvents; }
    // A settings read while the level plays: the schedule takes the new file's events still ahead.
    void OnSettingsEventsReplaced();
    // The period of a periodic action of the kind: the level's own "*_check" variable as it stands now (a
    // settings file or a script may set it at any time), else the action's own.
    float CheckPeriod(const std::string& kind, float period) const;
    std::vector<cBuildingVisual::cCellRect>& GetWorkCells() { return m_ground.workCells; }
    cPropertyTable& GetLocationVars() { return m_locationVars; }
    float m_repairTimeFactor = 1.0f;
    float m_buildTimeFactor = 1.0f;
    float m_upgradeTimeFactor = 1.0f;
    int32_t m_touristKinds = 1;
    bool m_justStarted = false;
    bool m_fallEnabled = false;
    bool m_gameStarted = false;
    bool m_demolishLocked = false;
    bool m_drowningAllowed = true;
    bool m_dialogPause = false;
    bool m_completed = false;
    float m_randomStart = -1.0f;
    float m_drownProbability = 0.0f;
    float m_drownCheck = 10.0f;
    float m_repairCheck = 20.0f;
    float m_refillCheck = 10.0f;
    float m_randomEventCheck = 10.0f;

private:
    // The resources panel when the game panel holds the real one.
    static cResourcePanel* Resources();
    // The object's motion and its animation of that name.
    static void PlayBoth(cGameObject& object, const std::string& name);

    // --- construction (cLevel.cpp)
    void BuildScene(const std::string& name);
    void CreateTouristWait();
    void CreateHelicopter();
    void CreateIncomeTourist();
    void CreateDrowningTourists();
    void InitGrid();
    void BindPanelEvents(bool on);
    // The names the settings file and scripts set on the level (cLevelVariables.cpp).
    void BindLevelVariables();
    void LoadScript();
    void BecomeCurrent();
    void FillSoundTable();
    cGameObject* BuildChild(const std::string& scene, const std::string& name);

    // --- show and start (cLevel.cpp)
    void ResetClocks();
    void BuildPeriodicActions();
    void ResetGameState();
    void ApplyResearchBonuses();
    void BuildFallQueue();
    void OpenGoalsWindow();
    void OnGridOn(cGameObject*);
    void OnGridOff(cGameObject*);

    // --- the frame (cLevelFrame.cpp)
    void UpdateAmbientSounds(float dt);
    void ChooseAmbientSound();
    void UpdateWalkers(float dt);
    void SpawnWalker();
    void HideHotelMarkers();
    void UpdateFall(float dt);
    void UpdateSubtree(float dt);
    void UpdateScheduledEvents();
    bool IsRandomGateOpen() const;
    void UpdateRandomEvents(float dt);
    void CheckDrowning();
    void ShowDrowningTourist(int32_t cell);
    void UpdateRescue(float dt);
    void UpdateRescueAway(float dt);
    void UpdateSinking(cGameObject& tourist);
    void UpdateFlyingIn(cGameObject& tourist, float dt);
    void UpdatePickUp(cGameObject& tourist);
    void UpdateIncomeEffect();
    void UpdateScriptTimer(float dt);
    void UpdatePendingBuildings();
    void UpdateSnow(float dt);
    void UpdateEagles(float dt);
    cGameObject* CurrentTourist() const;

    // --- the input (cLevelInput.cpp)
    bool IsInputHeld() const;
    void UpdatePlacementHover();
    void CountSavedTourist();
    bool TryStartRescue();
    void ClickField();
    void PlaceChosenBuilding();
    void ForgetPointers();
    void UnbindIfMine(cFunctorRef& entry);

    // --- script functions (cLevelScript.cpp)
    void RegisterScriptFunctions(bool on);
    static const auto& ScriptFunctions();

public:
    // Every script state made from now on gets the level's functions as globals, answering nothing until a level
    // registers its handlers: a quest started from the main menu may call them before any level exists.
    static void DeclareScriptFunctions(cTaskScript& tasks);

private:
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

    // --- completion (cLevelCompletion.cpp)
    // Shows the awards; true when one shows (the results window then follows the last).
    bool ShowCompletionAwards(const std::vector<int>& awards);
    void OnCompletionAwardClosed(cGameObject* sender);
    void SetFinished();

    struct cLevelDialog
    {
        cGameForm* form = nullptr;
        std::string onClose;
    };

    cFunctorRef& m_levelStopHandler;
    cScriptHandle m_script;
    cPropertyTable m_locationVars;
    std::vector<cSceneTreeHandle> m_popups;
    std::map<std::string, cSoundHandle> m_sounds;
    std::vector<cAmbientSound> m_ambientSounds;
    float m_ambientTimer = -1.0f;
    int32_t m_levelNumber = 0;
    float m_gameTime = 0.0f;
    // Due at once: the first walker comes in the first frame.
    cPeriodicTimer m_walkerTimer = cPeriodicTimer::Due(kWalkerInterval);
    cPeriodicTimer m_fallTimer{kFallInterval};
    cTouristWait* m_pTouristWait = nullptr;
    float m_snowTimer = 0.0f;
    float m_snowBurstTimer = 0.0f;
    float m_eagleTimer = 0.0f;
    cPeriodicTimer m_drownTimer;
    cPeriodicTimer m_scriptTimer;
    // The time since the last "OnTimer" call, its argument.
    float m_sinceScriptCall = 0.0f;
    std::string m_locationName;
    cLocationDesc m_location;
    // Shared: an action keeps itself alive while it runs, whatever a script it calls does to these lists.
    std::vector<std::shared_ptr<cScenarioAction>> m_settingsEvents;
    std::vector<std::shared_ptr<cScenarioAction>> m_scheduledEvents;
    std::vector<std::shared_ptr<cScenarioAction>> m_periodicActions;
    std::vector<cBuilding*> m_fallQueue;
    cWalkerGround m_ground;
    cFieldGrid m_grid;
    cLevelSettings m_settings{*this};
    std::vector<cLevelDialog> m_dialogs;
    std::vector<cBuilding*> m_pendingBuildings;
    int32_t m_drowningIndex = 0;
    int32_t m_rescueState = RESCUE_IDLE;
    bool m_touristSinking = false;
    // The saved tourist of this rescue was counted for the awards.
    bool m_rescueCounted = false;
    cBuildingVisual::cCellRect m_drownRect{};
    int32_t m_hoverCell = 0;
    bool m_placementValid = false;
    // Drownings asked for while a rescue was under way; each takes its turn once the water is clear.
    int32_t m_waitingDrownings = 0;
    // The ambient entry playing (an index into m_ambientSounds), or -1.
    int32_t m_ambientIndex = -1;
    std::array<cGameObject*, kTouristCount> m_drowningTourists = {};
    cGameObject* m_pIncomeTourist = nullptr;
    cGameObject* m_pHelicopter = nullptr;
    cFunctorRef m_goalClosedHandler;
    cGameForm* m_pEffectForm = nullptr;
};

// The integer after the first "n" of the name ("location12" gives 12); the whole name is read when it has none,
// and a text without leading digits gives 0.
int32_t ParseLevelNumber(const std::string& name);
