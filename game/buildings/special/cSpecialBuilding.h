#pragma once

#include "engine/core/cPeriodicTimer.h"

#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/special/cSpecialButton.h"

#include <map>
#include <string>
#include <vector>

class cPopupForm;
class cScriptStack;

// A building whose behaviour the level script writes: the script places it with "build_custom" (it stands at once,
// owned, without construction) and drives it with "custom_command", which runs one of its commands by name. The
// commands add and remove context-menu buttons (each with script functions for its click and its enabled state and
// a hint pop-up), change the hint pop-ups, and run timed jobs with workers whose end calls a script function.
//
// The level finds the one a script handle names among the special buildings of its field. A special building is
// never offered for sale and never breaks down. Its hint pop-ups are children of the game panel's hint controller
// and are kept while the level runs (buttons that name the same pop-up share it). Main thread only.
class cSpecialBuilding : public cBuilding
{
public:
    // The seconds between two refreshes of the context menu while the building stays selected.
    static constexpr float kRefreshInterval = 2.0f;

    cSpecialBuilding(const std::string& typeName, cGameObject* parent);
    ~cSpecialBuilding() override;

    // The creator the field grid hands to the building library.
    static cBuilding* Create(const std::string& typeName, cGameObject* parent);

    // Runs the command named at position 2 of the call with the whole call; an unknown command does nothing.
    void RunCommand(cScriptStack& stack);

    void Update(float dt) override;
    void OnProcessComplete() override;
    void OnOwnerClick() override;
    void RefreshContextMenu() override;
    bool CanBePutOnSale() const override { return false; }

    const std::vector<cSpecialButton>& GetButtons() const { return m_buttons; }
    // The hint pop-up of that name, or null.
    cPopupForm* FindHintPopup(const std::string& popupName) const;
    const std::string& GetJobEndFunction() const { return m_jobEndFunction; }

private:
    using tCommand = void (cSpecialBuilding::*)(cScriptStack&);

    // The commands, with their arguments from position 3 of the call.
    void AddButton(cScriptStack& stack);
    void RunJob(cScriptStack& stack);
    void RemoveButton(cScriptStack& stack);
    void HintIcon(cScriptStack& stack);
    void HintUpdate(cScriptStack& stack);

    void CreateHintPopup(const std::string& popupName);
    // The hint pop-up of the button of that name, or null.
    cPopupForm* ButtonPopup(const std::string& buttonName) const;
    void RefreshIfSelected();
    void FillInfoPage() const;
    // Calls the level script's function with the building's handle; false when it gave no true value.
    bool CallWithHandle(const std::string& function);
    void OnButtonClick(cGameObject* button);
    void ReleaseHintPopups();

    std::map<std::string, tCommand> m_scriptMethods;
    std::vector<cSpecialButton> m_buttons;
    std::map<std::string, cPopupForm*> m_hintPopups;
    // The hint controller the pop-ups were made under; null: none, and the building alone holds them.
    cGameObject* m_pHintParent = nullptr;
    cPeriodicTimer m_refreshTimer = cPeriodicTimer::Due(kRefreshInterval);
    cFunctorRef m_clickHandler;
    std::string m_jobEndFunction;
    // The progress bars of the running job.
    cSceneTreeHandle m_jobBars;
};
