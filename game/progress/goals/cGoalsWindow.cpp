/*
 * Shows the level's goals on the panel's slots and in the goals window, and answers the level
 * script's goal functions. The constructor builds the slot entries and the window and registers
 * the window and the script functions; the destructor undoes both. Script calls write into the
 * current game state's goal records. Refill puts each record in the slot that matches the order in
 * which its goal was first named. For each level, ShowMedalTimes clears that order. OpenForLevel
 * shows the window and sets m_bOpen, so Update tells the level once when the player closes it.
 */
#include "game/progress/goals/cGoalsWindow.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/cModalForm.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/progress/cGameState.h"
#include "game/progress/GameLimits.h"
#include "game/services/cServiceSlot.h"
#include "game/progress/ScriptNumbers.h"
#include "game/progress/goals/cGoalsLevel.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kPanelScene = "goals";
const char* const kGoalsWindowScene = "window_goals";
const char* const kWindowName = "goals";
const char* const kPanelGoals[] = {"goal_1", "goal_2", "goal_3"};
// Times of an hour or more are not shown.
constexpr float kHiddenTime = 3600.0f;

// Set by the constructor; the destructor clears it only while it still holds this window.
constinit cServiceSlot<cGoalsWindow> g_goalsWindow("goals window");

// Shown only for times under an hour: a negative one (a damaged medal time) shows as 00:00.
std::string TimeText(float seconds)
{
    // For example 75.9 seconds becomes 75 and shows "01:15"; a negative time becomes 0. ShowTime
    // never calls this with 3600 or more.
    const int whole = int(std::clamp(seconds, 0.0f, kHiddenTime));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

cGoalsWindow* GetGoalsWindow()
{
    return g_goalsWindow.Find();
}

cGoalsWindow::cGoalsWindow(cGameObject& panel) : m_panel(panel)
{
    g_goalsWindow.Set(this);
    // A missing panel goal is logged and skipped, so m_panelEntries may hold fewer than three
    // entries; Refill checks the slot against the size.
    for (const char* name : kPanelGoals)
    {
        if (cGameObject* goal = panel.FindChild(name))
            AddPanelEntry(goal);
        else
            LOG_ERROR("The game panel has no \"%s\": that goal slot is left out", name);
    }
    CreateWindow();
    RegisterScriptFunctions(true);
}

cGoalsWindow::~cGoalsWindow()
{
    RegisterScriptFunctions(false);
    g_goalsWindow.ResetIf(this);
}

void cGoalsWindow::AddPanelEntry(cGameObject* goal)
{
    auto* holder = new cGameObject(kPanelScene, goal);
    if (!BuildFormFromScene(*holder, kPanelScene))
        LOG_ERROR("The goal slots' scene \"%s\" is missing: the panel's goals show nothing", kPanelScene);
    // Clicking a panel goal's back opens the window with the rewards.
    if (cGameObject* back = holder->FindChild("goal_back"))
        back->SetEventHandler("on_click", MakeFunctor(this, &cGoalsWindow::OnShowRewards));
    // The panel goal itself is the entry's container; panel entries have no text object.
    m_panelEntries.emplace_back(goal, holder, nullptr);
}

void cGoalsWindow::CreateWindow()
{
    m_pWindow = new cModalForm(kWindowName, &m_panel);
    // On failure the window exists but is empty: the goals button and OK are not wired and no
    // window entries are made.
    if (!BuildFormFromScene(*m_pWindow, kGoalsWindowScene))
    {
        LOG_ERROR("The goals window's scene \"%s\" is missing: the window stays empty", kGoalsWindowScene);
        return;
    }
    if (cGameObject* button = m_panel.FindChild("goals"))
        button->SetEventHandler("on_click", MakeFunctor(this, &cGoalsWindow::OnShowRewards));
    m_pWindow->SetChildEventHandler("window_goal/ok", "on_click", MakeFunctor(this, &cGoalsWindow::OnOkClicked));
    if (!m_textId.empty())
        SetWindowText("window_goal/text", "text_id", m_textId);
    for (int i = 1; i <= kSlots; ++i)
    {
        const std::string task = "window_goal/task_" + std::to_string(i);
        // A missing task still gets an entry with null objects, so entry i stays task_(i+1); its
        // Fill and Hide change nothing.
        cGameObject* container = m_pWindow->FindByPath(task);
        if (!container)
            LOG_ERROR("The goals window's scene \"%s\" has no \"%s\": that goal slot is left out", kGoalsWindowScene,
                      task.c_str());
        m_windowEntries.emplace_back(container, container ? container->FindChild("goal_icon") : nullptr,
                                     m_pWindow->FindByPath(task + "/goal"));
    }
}

void cGoalsWindow::RegisterScriptFunctions(bool on)
{
    // Unregistering is skipped once the script server is gone; registering always asks for the
    // instance.
    if (!on && !cScriptServer::IsCreated())
        return;
    cScriptServer* server = cScriptServer::GetInstance();
    // An empty functor clears the function on unregistering.
    server->RegisterFunction("set_task", on ? MakeFunctor(this, &cGoalsWindow::OnSetTask) : cFunctorRef());
    server->RegisterFunction("modify_task", on ? MakeFunctor(this, &cGoalsWindow::OnModifyTask) : cFunctorRef());
    server->RegisterFunction("is_level_completed",
                             on ? MakeFunctor(this, &cGoalsWindow::OnIsLevelCompleted) : cFunctorRef());
}

// --- the window

void cGoalsWindow::SetWindowText(const std::string& path, const std::string& property, const std::string& value) const
{
    if (cGameObject* object = m_pWindow->FindByPath(path))
        object->SetProperty(property, value);
}

void cGoalsWindow::SetText(const std::string& textId)
{
    m_textId = textId;
    // The id is kept even when the window has no "window_goal"; the text is written only when it
    // has one.
    if (m_pWindow->FindChild("window_goal"))
        SetWindowText("window_goal/text", "text_id", textId);
}

void cGoalsWindow::ShowTime(const char* path, float seconds) const
{
    cGameObject* object = m_pWindow->FindByPath(path);
    if (!object)
        return;
    // A time of 3600 seconds or more hides the object and leaves its text as it was.
    object->SetVisible(seconds < kHiddenTime);
    if (seconds < kHiddenTime)
        object->SetProperty("text", TimeText(seconds));
}

void cGoalsWindow::ShowMedalTimes()
{
    m_bForceComplete = false;
    // With the order cleared, the next level's first goal takes slot 0 again.
    m_goalList.clear();
    for (const cGoalEntry& entry : m_panelEntries)
        entry.Hide();
    for (const cGoalEntry& entry : m_windowEntries)
        entry.Hide();
    RefreshMedalTimes();
}

void cGoalsWindow::RefreshMedalTimes() const
{
    const cGoalsLevel& level = GetGoalsLevel();
    ShowTime("window_goal/gold_time", level.GetMedalTime(cGoalsLevel::MEDAL_GOLD));
    ShowTime("window_goal/silver_time", level.GetMedalTime(cGoalsLevel::MEDAL_SILVER));
    ShowTime("window_goal/bronze_time", level.GetMedalTime(cGoalsLevel::MEDAL_BRONZE));
}

void cGoalsWindow::ShowRewards()
{
    SetWindowText("window_goal/common_rp", "text", std::to_string(m_rewards.common));
    SetWindowText("window_goal/bronze_rp", "text", std::to_string(m_rewards.bronze));
    SetWindowText("window_goal/silver_rp", "text", std::to_string(m_rewards.silver));
    SetWindowText("window_goal/gold_rp", "text", std::to_string(m_rewards.gold));
    m_pWindow->Show();
    const cGameObject* ok = m_pWindow->FindByPath("window_goal/ok");
    // A window without its OK button logs the origin.
    const cVector3 at = ok ? ok->GetNode().GetWorldPosition() : cVector3();
    LOG_INFO("The goals window shows research points %d / %d / %d / %d (pass, bronze, silver, gold), its button at "
             "(%.0f, %.0f)",
             m_rewards.common, m_rewards.bronze, m_rewards.silver, m_rewards.gold, at.x, at.y);
}

void cGoalsWindow::OpenForLevel()
{
    // The level's script and research bonuses may have moved the medal times since the panel's reset.
    RefreshMedalTimes();
    ShowRewards();
    // Update reads this to tell the level, once, that the window has closed.
    m_bOpen = true;
}

void cGoalsWindow::OnOkClick()
{
    m_pWindow->Hide();
    LOG_INFO("The goals window closes");
}

bool cGoalsWindow::IsFormVisible() const
{
    return m_pWindow->IsVisible();
}

void cGoalsWindow::SetBlankShown(bool shown)
{
    if (cGameObject* blank = m_pWindow->FindByPath("window_goal/blank"))
        blank->SetVisible(shown);
}

void cGoalsWindow::Update(float dt)
{
    // The form is updated only while it is visible.
    if (m_pWindow->IsVisible())
        m_pWindow->Update(dt);
    if (!m_bOpen)
        return;
    // For example, the player presses OK: the window hides, and the next Update clears m_bOpen and
    // calls OnGoalsWindowClosed once.
    m_bOpen = m_pWindow->IsVisible();
    if (!m_bOpen)
        GetGoalsLevel().OnGoalsWindowClosed();
}

// --- the goals

size_t cGoalsWindow::GoalSlot(const std::string& name)
{
    // A name seen before keeps its slot; a new name is added to the end, so a fourth goal gets
    // slot 3, which has no entry.
    for (size_t slot = 0; slot < m_goalList.size(); ++slot)
        if (m_goalList[slot] == name)
            return slot;
    m_goalList.push_back(name);
    return m_goalList.size() - 1;
}

void cGoalsWindow::Refill(const std::string& name, const cGoalRecord& record)
{
    const size_t slot = GoalSlot(name);
    if (slot < m_panelEntries.size())
        m_panelEntries[slot].Fill(record);
    if (slot < m_windowEntries.size())
        m_windowEntries[slot].Fill(record);
}

void cGoalsWindow::SetTask(const std::string& name, const std::string& icon, uint32_t target, int32_t kind,
                           const std::string& textId)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // operator[] creates the record for a new name. SetTask replaces the description only, so
    // current and done stay as they were.
    cGoalRecord& record = state->m_goals[name];
    record.icon = icon;
    record.target = target;
    record.kind = kind;
    record.textId = textId;
    Refill(name, record);
}

void cGoalsWindow::SetProgress(uint32_t value, const std::string& name)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    cGoalRecord& record = state->m_goals[name];
    // A done goal ignores later progress, so its sound and the check of all goals run once.
    if (record.done)
        return;
    record.current = value;
    // A target of 0 is done at any value, 0 included.
    record.done = record.current >= record.target;
    // A copy: the level's answer below may start the next level and empty the records.
    const cGoalRecord shown = record;
    Refill(name, shown);
    if (!shown.done)
        return;
    GetSceneManager()->GetSound().PlaySound(kCompleteSound, false, 0.0f, 1.0f);
    bool allDone = true;
    // Every record counts, including those with no slot.
    for (const auto& [goal, other] : state->m_goals)
        allDone = allDone && other.done;
    if (allDone)
        GetGoalsLevel().OnAllGoalsDone();
}

bool cGoalsWindow::AreAllGoalsDone() const
{
    const cGameState* state = cGameState::GetCurrent();
    // Without a game state there is nothing left to do, so the level counts as done.
    if (!state)
        return true;
    for (const auto& [name, record] : state->m_goals)
        if (!record.done)
            return m_bForceComplete;
    return true;
}

// --- script functions

void cGoalsWindow::OnSetTask(cScriptStack* stack)
{
    // The arguments are name, icon, target, kind and text id; only the kind is range-checked, and
    // a bad kind leaves the goal as it was.
    const std::optional<int32_t> kind = ScriptInt(*stack, 4, GameLimits::kGoalKind, "the goal is not set");
    if (kind)
        SetTask(stack->StringAt(1), stack->StringAt(2), uint32_t(stack->IntAt(3)), *kind, stack->StringAt(5));
}

void cGoalsWindow::OnModifyTask(cScriptStack* stack)
{
    // A negative value is a very large unsigned one: it reaches any target.
    SetProgress(uint32_t(stack->IntAt(2)), stack->StringAt(1));
}

void cGoalsWindow::OnIsLevelCompleted(cScriptStack* stack)
{
    // Without arguments the call asks about the running level's goals.
    if (stack->GetCount() == 0)
        return stack->PushBool(AreAllGoalsDone());
    const cGameState* state = cGameState::GetCurrent();
    const std::optional<int32_t> location =
        ScriptInt(*stack, 1, GameLimits::kLocationNumber, "it counts as not passed");
    if (!state || !location)
        return stack->PushBool(false);
    // Asked, not recorded: a location the player never played gets no record of its own here.
    const auto record = state->m_locations.find("location" + std::to_string(*location));
    // Location 3 is looked up as "location3"; only a result above 0 counts as passed.
    stack->PushBool(record != state->m_locations.end() && record->second.result > 0);
}
