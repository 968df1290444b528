#pragma once

#include "engine/core/cPeriodicTimer.h"

#include "engine/core/cSingleton.h"
#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/progress/quests/cQuestionQueue.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class cGameForm;
class cGameObject;
class cQuestHost;
class cScriptInterface;
class cScriptStack;

// The quests: Lua scripts, one Lua state each, that lead the player through the game beside the map and the
// levels. The saved game (cGameState) says which quests are active, with their progress texts, their startup
// functions and the characters' quests; this manager runs their scripts, delivers the game's events to them
// ("on_init" or the stored startup function, "on_timer" once a second, "on_level_start", "on_level_complete",
// "on_demand", "on_character_click"), owns the speech bubbles and scene forms the scripts create, and waits for
// the click a quest asks for. It registers the quests' 19 script functions when made.
//
// Scripts may add, remove and reset quests and delete objects from inside any call: a loop that calls scripts
// walks a copy of the names and looks each quest up again before its call, and the click target is looked for in
// the scene again before it is used. A quest whose script is missing, does not compile or fails at its start
// logs and stays stopped; its saved state (active name, progress, startup function) is left as it was, so a
// corrected script picks up where it left off.
//
// A screen change hides every quest form (HideAll). What the quests showed on the level map then (a note the quest
// keeps up while the player goes on, the arrow beside it, a question, the click a quest waits for) shows again the
// next time the map works: the quests hear of no move to the research lab and back, and their notes would stay hidden
// until the next start or level. Anything a quest shows, hides or closes meanwhile, a quest's stop or a reset (which
// restarts the quests at their startup functions) forgets it: the quests have spoken anew.
//
// One question at a time (cQuestionQueue): while a quest's question shows, the other quests' dialogs wait, in order,
// and the next shows at the first update after the question's form has closed, which the form tells
// (OnDialogClosed). A screen change (HideAll, Reset) forgets the waiting ones: each quest asks again at its portrait
// or its next start.
//
// Main thread only. The game installs it as the scene manager's quest service; everything the quests show beyond
// plain forms (speech bubbles, portraits, the map) goes through the host the game flow hands over.
class cQuestManager : public cSingleton<cQuestManager>, public cQuestService
{
    friend class cSingleton<cQuestManager>;

public:
    static constexpr float kTimerPeriod = 1.0f;

    // --- cQuestService
    void Update(float dt) override;
    void HideAll() override;
    void Reset() override;
    bool OnLevelStart(const std::string& location) override;
    void OnCharacterClick(const std::string& character) override;
    void ShowSuperWorking(const std::string& scene, cGameObject* object) override;
    void HideSuperWorking(const std::string& scene) override;
    bool IsControlAllowed() const override { return m_bControlAllowed; }
    // Null also while the object does not show: a player cannot click what the screen does not draw.
    cGameObject* GetClickTarget() const override;
    // A dialog the player closes with a click or an answer shows. A note the quest closes itself (manual stop)
    // holds nothing: the player is meant to go and do what it says.
    bool HasCurrentForm() const override;
    bool IsManualStop() const override { return m_bManualStop; }
    void OnDialogClosed(const std::string& form) override;

    void OnLevelComplete(const std::string& location);
    void SendOnDemand(const std::string& quest);

    // The first descendant of root (depth first, child order, root itself not tested) whose property "marker"
    // reads back exactly as marker.
    static cGameObject* FindObjectByMarker(const cGameObject& root, const std::string& marker);
    // Where an arrow that points at the object stands (x and y; z 0): at the object's child "arrow_point" when it has
    // one, else at the object itself. A page tab of the game panel names a point beside the cards of the page above
    // it, which an arrow over the tab's middle would cover.
    static cVector3 ArrowPointOf(const cGameObject& target);

    // Null puts the silent host back.
    void SetHost(std::unique_ptr<cQuestHost> host);

    // --- what tests and the game read
    bool IsRunning(const std::string& quest) const { return m_questScripts.count(quest) != 0; }
    std::vector<std::string> GetRunningQuests() const;
    cGameForm* GetDialogForm(const std::string& name) const;
    cGameForm* GetSceneForm(const std::string& name) const;
    float GetTimer() const { return m_timer.GetRemaining(); }
    size_t GetWaitingDialogCount() const { return m_questions.GetWaitingCount(); }
    // The marker of the object check_click waits for, shown or not; empty when no click is awaited.
    const std::string& GetAwaitedMarker() const { return m_clickMarker; }

private:
    using tScriptRef = cScriptHandle;
    using tQuestFunction = void (cQuestManager::*)(cScriptStack*);

    cQuestManager();
    ~cQuestManager() override;

    void RegisterScriptFunctions(bool on);
    void StartPendingQuests();
    void StartQuest(const std::string& name);
    void StopRemovedQuests();
    void CheckClick();
    // holdsOthers: other quests' dialogs wait until this one's form closes (a question, or one that waited itself).
    void DisplayDialog(const cQuestionQueue::sQuestion& question, cScriptInterface* script, bool holdsOthers);
    // Shows the dialogs whose turn has come; one of a quest that no longer runs is dropped.
    void ShowWaitingDialogs();
    // Queues the text and calls the function in every running quest, in start order. Quests that a call stops or
    // starts are taken into account: each quest is looked up again before its call.
    void SendToAll(const std::string& function, const std::string* argument);
    // Calls the function in the named quest when it still runs; the script stays loaded during the call.
    bool SendTo(const std::string& quest, const std::string& function, const std::string* argument);
    cGameObject* FindMarked(const std::string& marker) const;
    void AttachUnderCamera(cGameObject* form);

    // --- script functions, in registration order
    void OnAddDialogForm(cScriptStack* stack);
    void OnAddScene(cScriptStack* stack);
    void OnQuestAdd(cScriptStack* stack);
    void OnQuestCheck(cScriptStack* stack);
    void OnQuestGetProgress(cScriptStack* stack);
    void OnQuestProgress(cScriptStack* stack);
    void OnQuestRemove(cScriptStack* stack);
    void OnQuestStartup(cScriptStack* stack);
    void OnQuestGetParam(cScriptStack* stack);
    void OnQuestDisplayDlg(cScriptStack* stack);
    void OnDlgManualStop(cScriptStack* stack);
    void OnDlgClose(cScriptStack* stack);
    void OnShowForm(cScriptStack* stack);
    void OnHideForm(cScriptStack* stack);
    void OnCheckClick(cScriptStack* stack);
    void OnAllowControl(cScriptStack* stack);
    void OnCharEnable(cScriptStack* stack);
    void OnCharQuest(cScriptStack* stack);
    void OnReleaseBuild(cScriptStack* stack);

    // What showed on the level map when a screen change hid it (cQuestManagerMapReturn.cpp).
    struct sMapScreen
    {
        std::vector<std::string> dialogForms;
        std::vector<std::string> sceneForms;
        std::optional<cQuestionQueue::sHolder> question;
        bool manualStop = false;
        std::string clickMarker;
        std::string clickFunction;
        cScriptInterface* clickScript = nullptr;
    };
    // Called by HideAll before it hides: keeps what shows on the map, unless nothing does (the second HideAll of
    // one screen change keeps the first one's).
    void RememberMapScreen();
    void ShowMapScreenAgain();
    void ShowDialogFormAgain(const std::string& name);
    void ShowSceneFormAgain(const std::string& name);

    std::vector<tScriptRef> m_quests;
    std::vector<std::string> m_pendingAdd;
    std::vector<std::string> m_pendingRemove;
    std::map<std::string, tScriptRef> m_questScripts;
    std::map<std::string, cGameForm*> m_dialogForms;
    std::map<std::string, cGameForm*> m_sceneForms;
    // The click target is kept by pointer and looked for in the scene before each use: the object may go with
    // the screen that held it.
    cGameObject* m_pClickTarget = nullptr;
    cScriptInterface* m_pClickScript = nullptr;
    std::string m_clickFunction;
    std::string m_clickMarker;
    cQuestionQueue m_questions;
    cPeriodicTimer m_timer{kTimerPeriod};
    bool m_bManualStop = false;
    bool m_bControlAllowed = true;
    std::unique_ptr<cQuestHost> m_pHost;
    std::optional<sMapScreen> m_hiddenMap;
    // Where each dialog form was last shown: beside a character's portrait on the map, or on its own (empty).
    std::map<std::string, std::string> m_dialogCharacters;
    // The marker each scene form was last placed at by show_form.
    std::map<std::string, std::string> m_sceneFormMarkers;
};

inline cQuestManager* GetQuestManager()
{
    return cQuestManager::GetInstance();
}
