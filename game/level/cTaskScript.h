#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"

#include <functional>
#include <map>
#include <string>

class cResourcePanel;
class cScriptStack;

// The scripts' way to the player's resources, texts, location results, level loading and object properties
// (the task functions, registered once when this is made), and the dispatcher of the running level's own script
// functions.
//
// A level registers its functions here, not with the script server: the server keeps, per name, one forwarding
// entry into Dispatch, so a script state made after the first level keeps working globals when the next level
// replaces the handlers, and a call made while no level is current reaches nothing. A level going away takes its
// handlers back (RegisterFunction with an empty handler), so nothing calls into a destroyed level.
//
// set_task, modify_task and is_level_completed live with the goals window (game/progress/goals), which owns the
// records they change.
//
// Main thread only: every function runs inside a script call of the game's frame.
class cTaskScript : public cSingleton<cTaskScript>
{
    friend class cSingleton<cTaskScript>;

public:
    // Makes the named location's level (the game installs it: the level's wiring lives above this folder).
    using tLevelLoader = std::function<void(const std::string& location)>;

    // The global reaches Dispatch in every script state made from now on, with or without a handler.
    void DeclareFunction(const std::string& name);
    // The handler becomes the current one of the name (an empty one removes it); the server forwards the name
    // here from now on.
    void RegisterFunction(const std::string& name, const cFunctorRef& handler);
    // The called name's handler with the stack, only while a level is current.
    void Dispatch(cScriptStack* stack);
    bool HasHandler(const std::string& name) const { return m_handlers.count(name) != 0; }

    void SetLevelLoader(tLevelLoader loader) { m_levelLoader = std::move(loader); }

private:
    cTaskScript();
    ~cTaskScript() override;

    void RegisterTaskFunctions(bool on);
    // The game panel's real resources panel; null while the panel or that part is missing.
    static cResourcePanel* FindResourcePanel();

    // --- task functions, in registration order
    void OnAddParam(cScriptStack* stack);
    void OnGetParam(cScriptStack* stack);
    void OnGetText(cScriptStack* stack);
    void OnSetLevelComplete(cScriptStack* stack);
    void OnLoadLevel(cScriptStack* stack);
    void OnAddPeople(cScriptStack* stack);
    void OnSetVar(cScriptStack* stack);
    void OnAddBuilding(cScriptStack* stack);
    void OnWorkerSpeed(cScriptStack* stack);

    std::map<std::string, cFunctorRef> m_handlers;
    tLevelLoader m_levelLoader;
};
