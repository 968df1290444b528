#pragma once

#include "engine/core/properties/cPropertyTable.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/forms/cGameForm.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cLevelAmbience.h"
#include "game/level/cLevelBuildingSide.h"
#include "game/level/cLevelCompletion.h"
#include "game/level/cLevelEvents.h"
#include "game/level/cLevelFieldInput.h"
#include "game/level/cLevelGoalsSide.h"
#include "game/level/cLevelRescue.h"
#include "game/level/cLevelSceneSide.h"
#include "game/level/cLevelScriptFunctions.h"
#include "game/level/cLevelSettings.h"
#include "game/level/cLevelSounds.h"
#include "game/level/cLevelWalkers.h"
#include "game/level/cLevelWeather.h"
#include "game/level/cLocationDesc.h"
#include "game/level/cOpeningFall.h"
#include "game/level/cWalkerGround.h"

#include <cstdint>
#include <string>
#include <vector>

class cResourcePanel;

// The running level: one play of a location, a form whose tree holds the location's scene and "stuff", and the
// facade over the parts it owns, each a class of its own (see README.md for the map):
//   the field grid with its buildings and roads (cFieldGrid); the sound table (cLevelSounds); the level as its
//   buildings see it (cLevelBuildingSide: sounds, workers queue, research factors, the tourist wait), as the
//   settings and scenario actions see it (cLevelSettings: also the settings file's events), as the scene sees it
//   (cLevelSceneSide) and as the goals see it (cLevelGoalsSide); the rescue (cLevelRescue); the timed happenings
//   (cLevelEvents: scheduling the settings events, periodic actions, "OnTimer"); the opening fall (cOpeningFall); the pointer on the field (cLevelFieldInput); the script
//   functions and dialogs (cLevelScriptFunctions); and the looks, which draw on the cosmetic random stream: the
//   weather (cLevelWeather), the ambient sounds (cLevelAmbience) and the walking people (cLevelWalkers).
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
// service, the buildings' host, the resources panel's income receiver and walker ground), the last created level
// (a closed one is deleted when the next is made) and, once left for the map, the finished level. Each is cleared
// when the level goes, as are the handlers it bound on the game panel and the script functions it registered, so
// later calls reach nothing.
//
// The frame (Update) runs two steps: dt, the frame's own, for what runs while the level is held (ambient sounds,
// walkers, the fall, the subtree), and the paused step, 0 while a script dialog or the game panel holds the level,
// for the clocks and everything the player plays against. Completion ("level_complete", cLevelCompletion)
// shows the results window through cLevelResultsScreen; its closing ends the level through "on_level_stop".
//
// Main thread only.
class cLevel : public cGameForm
{
public:
    // The research bonuses of the start sequence.
    static constexpr int32_t kBonusMoney = 5000;
    static constexpr int32_t kBonusCapacity = 2;
    static constexpr float kBonusMedalTime = 30.0f;
    // The local transform of a hidden level.
    static constexpr float kHiddenDepth = -300.0f;

    // Builds the level of the location `name` (its scene, "stuff", script and sound table).
    cLevel(const std::string& name, const cLocationDesc& location);
    ~cLevel() override;

    // --- the program's level pointers; null when there is none
    static cLevel* GetCurrent();
    static cLevel* GetLastCreated();
    static cLevel* GetFinished();
    // The resources panel when the game panel holds the real one.
    static cResourcePanel* Resources();

    // --- cGameForm
    void Show() override;
    void Hide() override;
    void Update(float dt) override;
    bool UpdateAppear(float dt) override;
    bool UpdateDisappear(float dt) override;
    void OnStateChanged(uint32_t state) override;
    // --- cGameObject: the placement hover and the clicks on the field (cLevelFieldInput)
    void PrepareInput() override;
    bool OnInput() override;

    // --- operations others call
    // Calls the level script's global; nothing without a script.
    void CallScript(const std::string& function);
    // The script interface of the level script, or null when it did not load.
    cScriptInterface* GetScript() const;
    // Why the level, as its start left it, could never be completed: its field has no usable cells (no size from 1
    // to the most cells, or cells not finite and larger than 0), its script is missing, empty or did not run, or it
    // set no goal while the goals window is there to hold them. Empty when it can; the text names the file.
    std::string WhyItCannotEnd() const;
    // The game's dark effect form the level cross-fades with; null: no effect form.
    void SetEffectForm(cGameForm* form) { m_pEffectForm = form; }

    // --- life cycle steps
    void StartSequence();
    // The level is finished (GetFinished): its buildings stand still while it fades out.
    void Finish();
    // "on_map", and the results window's closing: the level is finished and its "on_level_stop" handler takes the
    // game on.
    void OnMap(cGameObject* sender);
    void OnRestart(cGameObject* sender);

    // --- the parts
    cFieldGrid& GetGrid() { return m_grid; }
    cLevelSettings& GetSettingsSide() { return m_settings; }
    cLevelBuildingSide& GetBuildingSide() { return m_buildings; }
    cLevelSceneSide& GetSceneSide() { return m_sceneSide; }
    cLevelGoalsSide& GetGoalsSide() { return m_goalsSide; }
    cLevelRescue& GetRescue() { return m_rescue; }
    cLevelEvents& GetEvents() { return m_events; }
    cOpeningFall& GetFall() { return m_fall; }
    cLevelAmbience& GetAmbience() { return m_ambience; }
    cLevelFieldInput& GetFieldInput() { return m_input; }
    cLevelScriptFunctions& GetScriptFunctions() { return m_scriptFunctions; }
    cLevelCompletion& GetCompletion() { return m_completion; }
    cLevelSounds& GetSounds() { return m_sounds; }

    // --- what the parts and others read
    int32_t GetLevelNumber() const { return m_levelNumber; }
    float GetGameTime() const { return m_gameTime; }
    // "play_time", and the start of play.
    void SetGameTime(float time) { m_gameTime = time; }
    const std::vector<cSceneTreeHandle>& GetPopups() const { return m_popups; }
    cWalkerGround& GetGround() { return m_ground; }
    cPropertyTable& GetLocationVars() { return m_locationVars; }
    const cLocationDesc& GetLocation() const { return m_location; }

private:
    cFunctorRef& m_levelStopHandler;
    cScriptHandle m_script;
    cPropertyTable m_locationVars;
    std::vector<cSceneTreeHandle> m_popups;
    int32_t m_levelNumber = 0;
    float m_gameTime = 0.0f;
    // Whether the game's time stood still last frame (the panel or a script's dialog holds the level); each change
    // is logged, so a watcher knows when play runs. A level opens held behind its start sign.
    bool m_held = true;
    cLocationDesc m_location;
    cWalkerGround m_ground;
    // The parts, each after the siblings it is given: the order is the parts' graph, which has no cycle.
    cFieldGrid m_grid;
    cLevelSounds m_sounds;
    cLevelAmbience m_ambience;
    cOpeningFall m_fall{*this, m_grid};
    cLevelRescue m_rescue{*this, m_grid, m_sounds};
    cLevelSettings m_settings{*this, m_grid, m_ground, m_rescue};
    // After the grid and the settings side, so its actions go before what they act on.
    cLevelEvents m_events{*this, m_settings, m_rescue};
    cLevelCompletion m_completion{*this, m_sounds};
    cLevelBuildingSide m_buildings{*this, m_sounds, m_grid, m_ground, m_fall, m_completion};
    cLevelSceneSide m_sceneSide{m_grid, m_rescue};
    cLevelGoalsSide m_goalsSide{m_fall};
    cLevelFieldInput m_input{*this, m_grid, m_rescue, m_fall, m_sounds};
    cLevelScriptFunctions m_scriptFunctions{
        *this, m_grid, m_settings, m_events, m_rescue, m_fall, m_buildings, m_completion, m_ambience};
    cLevelWeather m_weather{*this};
    cLevelWalkers m_walkers{*this, m_ground};
    cGameForm* m_pEffectForm = nullptr;
};

// The integer after the first "n" of the name ("location12" gives 12); the whole name is read when it has none,
// and a text without leading digits gives 0.
int32_t ParseLevelNumber(const std::string& name);
