#pragma once

#include "game/progress/cGoalsWindowPart.h"
#include "game/progress/goals/cGoalEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;
class cModalForm;
class cScriptStack;
struct cGoalRecord;

// The research points each result of the location earns, shown beside the medal times.
struct cGoalRewards
{
    int32_t common = 0;
    int32_t bronze = 0;
    int32_t silver = 0;
    int32_t gold = 0;
};

// The level goals on screen: three goal slots on the game panel ("goal_1" to "goal_3", each with the scene "goals"
// loaded into a child "goals") and the goals window (modal form "goals" over the scene "window_goals") with the
// level's introduction, the three goals, the medal times and the research points each medal earns. The records
// live in the saved game (cGameState::m_goals); this keeps only the order in which the level named them: a goal's
// slot is its place in that order. A fourth goal still counts for completion but has no slot to show in.
//
// There is one, reachable through GetGoalsWindow while it lives. It registers the level script's goal functions: set_task, modify_task and is_level_completed. Reaching a goal
// plays "goal_complete"; reaching the last open one tells the level (cGoalsLevel). Main thread only, except the
// construction, which the start screen runs on its loading thread over the still detached game panel.
class cGoalsWindow : public cGoalsWindowPart
{
public:
    static constexpr int kSlots = 3;
    static constexpr const char* kCompleteSound = "goal_complete";

    explicit cGoalsWindow(cGameObject& panel);
    ~cGoalsWindow() override;
    cGoalsWindow(const cGoalsWindow&) = delete;
    cGoalsWindow& operator=(const cGoalsWindow&) = delete;

    // --- cGoalsWindowPart
    void Update(float dt) override;
    bool IsFormVisible() const override;
    // The per-level reset: no goals shown, no forced completion, this level's medal times.
    void ShowMedalTimes() override;
    // Shows the running level's medal times, leaving the goals as they are.
    void RefreshMedalTimes() const;
    void SetBlankShown(bool shown) override;

    // The level's introduction text.
    void SetText(const std::string& textId);
    void SetTask(const std::string& name, const std::string& icon, uint32_t target, int32_t kind,
                 const std::string& textId);
    void SetProgress(uint32_t value, const std::string& name);
    bool AreAllGoalsDone() const;
    void SetForceComplete(bool on) { m_bForceComplete = on; }
    void SetRewards(const cGoalRewards& rewards) { m_rewards = rewards; }
    // Fills the rewards and shows the window.
    void ShowRewards();
    // The level's opening at its start: the level hears once when the player has closed the window.
    void OpenForLevel();
    void OnOkClick();

    cModalForm* GetWindow() const { return m_pWindow; }
    const std::vector<std::string>& GetGoalList() const { return m_goalList; }

private:
    void AddPanelEntry(cGameObject* goal);
    void CreateWindow();
    // The goal's slot, taking the next one for a goal not named before.
    size_t GoalSlot(const std::string& name);
    void Refill(const std::string& name, const cGoalRecord& record);
    void SetWindowText(const std::string& path, const std::string& property, const std::string& value) const;
    void ShowTime(const char* path, float seconds) const;
    void RegisterScriptFunctions(bool on);
    void OnShowRewards(cGameObject*) { ShowRewards(); }
    void OnOkClicked(cGameObject*) { OnOkClick(); }

    void OnSetTask(cScriptStack* stack);
    void OnModifyTask(cScriptStack* stack);
    void OnIsLevelCompleted(cScriptStack* stack);

    cGameObject& m_panel;
    std::vector<cGoalEntry> m_panelEntries;
    std::vector<cGoalEntry> m_windowEntries;
    std::vector<std::string> m_goalList;
    cModalForm* m_pWindow = nullptr;
    std::string m_textId;
    cGoalRewards m_rewards;
    bool m_bForceComplete = false;
    bool m_bOpen = false;
};

// The goals window of the game panel (the level opens it, gives it its text and rewards), or null before the
// panel has one.
cGoalsWindow* GetGoalsWindow();
