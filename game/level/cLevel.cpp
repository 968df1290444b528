/*
 * Builds a level form out of its scenes, field grid, popups, rescue, sounds and script, and hands
 * the level to the program through global slots (current, last created, finished) and the service
 * slots of the scene manager, buildings and goals; the destructor takes back each of those it
 * still holds. The constructor's order matters: the scene is loaded before the grid looks for its
 * "field" child, and script functions are registered before the script is assigned. Show leads
 * into StartSequence, which OnRestart repeats after reloading the script. Update splits each frame
 * into parts that run on real time and parts that stop while the level is held.
 */
#include "game/level/cLevel.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/cTouristWait.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/LevelMotion.h"
#include "game/level/LevelVariables.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/cGameState.h"
#include "game/services/cServiceSlot.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "game/services/cStandInReport.h"

#include <climits>

// Sections: [pointers] the program's level pointers; [construction]; [destruction]; [show and start] Show, the
// start sequence and its bonuses; [frame]; [states] the cross-fade, the goals window, Hide, OnMap, OnRestart;
// [services] the level service and the script. The parts live in files of their own names (README.md).

namespace {

// [pointers]
constinit cServiceSlot<cLevel> g_current("current level");
// The level built most recently; BecomeCurrent asks the previous one to delete itself if it is
// already closed.
constinit cServiceSlot<cLevel> g_lastCreated("last created level");
// Set by Finish and read through GetFinished, so the stop handler can tell which level ended.
constinit cServiceSlot<cLevel> g_finished("finished level");

const char* const kStuffScene = "stuff";
// Each name becomes one entry of m_popups in the constructor, in this order.
const char* const kPopupScenes[] = {"hotel_popup", "rating_popup", "income_popup", "help_popup", "hq_popup"};
const char* const kInGameMenu = "in_game_options";

// The game panel as a scene object: the level enables, hides and binds events on it. Null while the panel is
// the silent one.
cGameForm* PanelForm()
{
    return GamePanelForm();
}

void RestartFromScript(cScriptHandle& script, const std::string& name)
{
    // The handle is the level's only reference: releasing it unloads the script, so the assignment runs it anew.
    script.Reset();
    script.Assign(name);
}

void BuildScene(cLevel& level, const std::string& name)
{
    // The level's own scene first, then kStuffScene, both loaded into the same tree; a missing one
    // is logged and skipped so the other still loads, and PrepareTree runs once after both.
    for (const std::string& scene : {name, std::string(kStuffScene)})
    {
        const cSceneTreeHandle handle(scene);
        if (!handle || !handle->GetScene())
        {
            LOG_ERROR("The level \"%s\" has no scene \"%s\": it is left out of the level", name.c_str(),
                      scene.c_str());
            continue;
        }
        level.LoadFromNode(handle->GetScene()->GetRoot());
    }
    level.PrepareTree();
    // The ground's open water drifts for as long as the level lasts.
    if (cGameObject* ground = level.FindChild("ground"))
        ground->PlayAnimationLoop("ripple", true);
}

void InitGrid(cLevel& level)
{
    // Needs the tree BuildScene loaded, since the grid is built from its "field" child; without it
    // the grid is left uninitialised and only an error is logged, while the workers are set to
    // zero either way.
    cGameObject* field = level.FindChild("field");
    if (!field)
        LOG_ERROR("The level \"%s\" has no child \"field\": it has no cells to build on", level.GetName().c_str());
    else
        level.GetGrid().Init(field);
    GetGamePanelService().GetResources().SetWorkers(0, 0);
}

void UnbindIfTarget(cFunctorRef& entry, const void* target)
{
    // Only an entry bound to this exact object is cleared, so a handler another object has set on
    // the same event stays in place.
    if (entry && entry->GetTarget() == reinterpret_cast<uintptr_t>(target))
        entry = cFunctorRef();
}

void BindPanelEvents(cLevel& level, bool on)
{
    // With no panel nothing is bound or unbound; without the menu the build events are still
    // bound, but restart and map are not.
    cGameForm* panel = PanelForm();
    if (!panel)
        return;
    cLevelFieldInput& input = level.GetFieldInput();
    cGameObject* menu = panel->FindDescendant(kInGameMenu);
    if (!on)
    {
        UnbindIfTarget(panel->GetEventEntry("on_build"), &input);
        UnbindIfTarget(panel->GetEventEntry("on_cancel_build"), &input);
        if (menu)
        {
            UnbindIfTarget(menu->GetEventEntry("on_restart"), &level);
            UnbindIfTarget(menu->GetEventEntry("on_map"), &level);
        }
        return;
    }
    panel->SetEventHandler("on_build", MakeFunctor(&input, &cLevelFieldInput::OnGridOn));
    panel->SetEventHandler("on_cancel_build", MakeFunctor(&input, &cLevelFieldInput::OnGridOff));
    if (!menu)
    {
        LOG_ERROR("The game panel has no \"%s\": the level cannot be restarted or left from its menu", kInGameMenu);
        return;
    }
    menu->SetEventHandler("on_restart", MakeFunctor(&level, &cLevel::OnRestart));
    menu->SetEventHandler("on_map", MakeFunctor(&level, &cLevel::OnMap));
}

void BecomeCurrent(cLevel& level)
{
    // After the level takes the slots, the previous last-created level is deleted only if it is
    // closed. For example, if level A is closed when B is built, A gets RequestDelete and the slot
    // moves to B; if A is still open, the slot simply stops pointing at it.
    g_current.Set(&level);
    cStandInReport::OnLevelStarted(level.GetName());
    GetSceneManager()->SetLevel(&level.GetSceneSide());
    BuildingHostSlot().Set(&level.GetBuildingSide());
    GoalsLevelSlot().Set(&level.GetGoalsSide());
    if (cLevel* last = g_lastCreated.Find(); last && last->GetState() == cGameForm::STATE_CLOSED)
        last->RequestDelete();
    g_lastCreated.Set(&level);
}

void ForgetPointers(cLevel& level)
{
    // The end report fires only for the current level, and before its slot is cleared, so it pairs
    // with the OnLevelStarted from BecomeCurrent.
    if (g_current.Find() == &level)
        cStandInReport::OnLevelEnded();
    g_current.ResetIf(&level);
    g_lastCreated.ResetIf(&level);
    g_finished.ResetIf(&level);
    // The scene manager and the resource panel are cleared only where they still point at this
    // level, so a newer level's registrations survive. IsCreated is checked first so nothing is
    // called on a scene manager that no longer exists.
    if (cSceneManager::IsCreated() && &GetSceneManager()->GetLevel() == &level.GetSceneSide())
        GetSceneManager()->SetLevel(nullptr);
    BuildingHostSlot().ResetIf(&level.GetBuildingSide());
    GoalsLevelSlot().ResetIf(&level.GetGoalsSide());
    if (cResourcePanel* resources = cLevel::Resources())
    {
        if (resources->GetIncomeReceiver() == &level)
            resources->SetIncomeReceiver(nullptr);
        if (resources->GetGround() == &level.GetGround())
            resources->SetGround(nullptr);
    }
    BindPanelEvents(level, false);
    level.GetScriptFunctions().Register(false);
    level.GetGrid().SetScript(nullptr);
}

void ResetGameState()
{
    // Without a game state there is nothing to reset.
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    state->m_fLevelTime = 0.0f;
    state->GetLedger().Clear();
    state->m_goals.clear();
}

void ApplyResearchBonuses(cLevel& level)
{
    level.GetBuildingSide().ApplyResearchFactors();
    // The highest unlocked tier wins. With "tour_1" and "tour_2" unlocked but not "tour_3", the
    // level gets 3 kinds; with none unlocked it gets 1. The heliport level falls to 0 the same
    // way.
    level.GetRescue().SetTouristKinds(IsBuildingUnlocked("tour_3")   ? 4
                                      : IsBuildingUnlocked("tour_2") ? 3
                                      : IsBuildingUnlocked("tour_1") ? 2
                                                                     : 1);
    level.GetRescue().SetHeliportLevel(IsBuildingUnlocked("heliport_3")   ? 3
                                       : IsBuildingUnlocked("heliport_2") ? 2
                                       : IsBuildingUnlocked("heliport_1") ? 1
                                                                          : 0);
    // A silent change: the money and its text move on and the open page refreshes, without the popup.
    if (IsBuildingUnlocked("dop_1"))
        GetGamePanelService().GetResources().AddMoney(cLevel::kBonusMoney, true);
    // The money bonus goes through the game panel service, whereas the capacity and medal bonuses
    // need the installed panel and are skipped without one.
    cResourcePanel* resources = cLevel::Resources();
    if (!resources)
        return;
    if (IsBuildingUnlocked("dop_2"))
        resources->AddCapacity(cLevel::kBonusCapacity);
    if (IsBuildingUnlocked("dop_3"))
    {
        cResourcePanel::cMedalTimes& times = resources->GetMedalTimes();
        // All three medal times grow by the same amount.
        times.gold += cLevel::kBonusMedalTime;
        times.silver += cLevel::kBonusMedalTime;
        times.bronze += cLevel::kBonusMedalTime;
    }
}

// Without a goals window (a game built without the goals) the level goes on as though the player had closed it at
// once, so the opening fall and play still begin.
void OpenGoalsWindow(cLevel& level)
{
    cGoalsWindow* window = GetGoalsWindow();
    if (!window)
    {
        level.GetGoalsSide().OnGoalsWindowClosed();
        return;
    }
    window->OpenForLevel();
}

// The income buildings' updates show the area markers of the hotels in their range again.
void HideHotelMarkers(const cFieldGrid& grid)
{
    for (cHotelBuilding* hotel : grid.BuildingsOf<cHotelBuilding>())
        if (hotel->IsOwned())
            hotel->HideAreaMarker();
}

} // namespace

cResourcePanel* cLevel::Resources()
{
    return cResourcePanel::GetInstalled();
}

int32_t ParseLevelNumber(const std::string& name)
{
    // Reads the leading digits after the first 'n', or from the start of the name if it has none.
    // "campaign12" gives "12", and so 12; a name whose text there starts with a non-digit gives 0.
    const size_t n = name.find('n');
    const std::string digits = n == std::string::npos ? name : name.substr(n + 1);
    int32_t number = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            break;
        // A run of digits past the 32-bit range stops at its limit.
        if (number > (INT32_MAX - (c - '0')) / 10)
            return INT32_MAX;
        number = number * 10 + (c - '0');
    }
    return number;
}

cLevel* cLevel::GetCurrent()
{
    return g_current.Find();
}

cLevel* cLevel::GetLastCreated()
{
    return g_lastCreated.Find();
}

cLevel* cLevel::GetFinished()
{
    return g_finished.Find();
}

// [construction]

cLevel::cLevel(const std::string& name, const cLocationDesc& location)
    : cGameForm(name), m_levelStopHandler(GetEventEntry("on_level_stop")), m_location(location), m_grid(*this)
{
    // The grid pointer is set before the scene is built and before the resource panel receives
    // m_ground.
    m_ground.grid = &m_grid;
    BuildScene(*this, name);
    if (cResourcePanel* resources = Resources())
    {
        // ForgetPointers undoes both of these only if the panel still points at this level.
        resources->SetIncomeReceiver(this);
        resources->SetGround(&m_ground);
    }
    if (cGoalsWindow* goals = GetGoalsWindow())
        goals->SetText(name + "_name");
    m_buildings.CreateTouristWait();
    for (const char* scene : kPopupScenes)
        m_popups.emplace_back(scene);
    m_rescue.Create();
    InitGrid(*this);
    BindPanelEvents(*this, true);
    BindLevelVariables(*this);
    // Registered before the script is assigned, so the script's own run can already call the
    // level's functions and variables.
    m_scriptFunctions.Register(true);
    m_levelNumber = ParseLevelNumber(name);
    m_script.Assign(name);
    // A level without a script still runs: GetScript returns null and every CallScript does
    // nothing.
    if (!m_script)
        LOG_WARNING("The level \"%s\" has no script: it runs without one", name.c_str());
    m_grid.SetScript(GetScript());
    // OnLoading runs before BecomeCurrent, so during it GetCurrent still returns the previous
    // level.
    CallScript("OnLoading");
    BecomeCurrent(*this);
    m_sounds.Fill();
    m_buildings.SetDemolishLocked(false);
}

// [destruction]

// The tree goes with the form; the buildings in it find no level to call back.
cLevel::~cLevel()
{
    LOG_INFO("The level \"%s\" is gone", GetName().c_str());
    ForgetPointers(*this);
}

// [show and start]

void cLevel::Show()
{
    const auto& sounds = m_sounds.GetTable();
    // A sound table without a "music" key leaves the current music playing.
    if (const auto music = sounds.find("music"); music != sounds.end())
        PlayMusic(music->second);
    cGameForm::Show();
    // StartSequence plays "start" again and resets the pages and game time once more.
    PlayBoth(*this, "start");
    m_gameTime = 0.0f;
    if (cResourcePanel* resources = Resources())
        resources->SyncFromGameState();
    m_rescue.RestartCheckClock();
    m_events.RestartScriptClock();
    m_weather.Reset();
    GetGamePanelService().ResetPages();
    if (cGameForm* panel = PanelForm())
        panel->SetEnabled(true);
    m_events.BuildPeriodicActions();
    StartSequence();
}

void cLevel::StartSequence()
{
    m_rescue.Reset();
    cGamePanelService& panel = GetGamePanelService();
    // The game state is cleared before the script's Initialize, so the script sets up a fresh
    // ledger and goals. The capacity is read afterwards, so it is whatever Initialize left in
    // m_nPeople.
    panel.SetFrozen(true);
    PlayBoth(*this, "start");
    panel.ResetPages();
    m_gameTime = 0.0f;
    m_ambience.Clear();
    m_buildings.ClearWorkersQueue();
    ResetGameState();
    m_grid.Init(nullptr);
    panel.GetResources().Reset();
    panel.Reset();
    CallScript("Initialize");
    // The suitcases on their way belong to this run.
    m_buildings.GetTouristWait()->DeleteAllObjects();
    if (cResourcePanel* resources = Resources())
    {
        if (const cGameState* state = cGameState::GetCurrent())
            resources->SetCapacity(state->m_nPeople);
        resources->SetPairText(resources->GetCapacity() - resources->GetTourists());
    }
    m_events.Schedule();
    // Runs after the capacity is set, so a capacity bonus adds to it: 20 people plus
    // kBonusCapacity.
    ApplyResearchBonuses(*this);
    m_fall.Build();
    m_buildings.SetJustStarted();
    if (const cGameState* state = cGameState::GetCurrent())
        LOG_INFO("The level \"%s\" starts with %d money, %d workers and %d materials", GetName().c_str(),
                 state->GetLedger().GetMoney(), state->GetLedger().GetWorkers(), state->GetLedger().GetMaterials());
}

// [frame]

void cLevel::Update(float dt)
{
    HideHotelMarkers(m_grid);
    m_ambience.Update(dt);
    cGamePanelService& panel = GetGamePanelService();
    // While held, the level clock, events, rescue and weather get 0 seconds, but ambience,
    // walkers, the fall and the form update still get real dt. For example, a held frame of 0.016
    // s animates but adds nothing to m_fLevelTime.
    const bool held = m_scriptFunctions.IsPaused() || panel.IsBlocking();
    if (held != m_held)
        LOG_INFO(held ? "The level \"%s\" is held" : "The level \"%s\" runs", GetName().c_str());
    m_held = held;
    const float paused = held ? 0.0f : dt;
    m_walkers.Update(dt);
    m_fall.Update(dt);
    // A completed level only updates its form; its clocks, income, events and rescue stop.
    if (m_completion.IsCompleted())
    {
        cGameForm::Update(dt);
        return;
    }
    if (cGameState* state = cGameState::GetCurrent())
        state->m_fLevelTime += paused;
    m_rescue.AdvanceCheckClock(paused);
    cResourcePanel* resources = Resources();
    // With the menu shown the form's children are not updated and the income is not zeroed, so the
    // income text keeps its last value.
    if (!panel.IsMenuShown())
    {
        // The working buildings add their share during their own update.
        if (resources)
            resources->SetIncome(0);
        cGameForm::Update(dt);
    }
    if (resources)
        resources->SetIncomeText();
    m_gameTime += paused;
    m_events.Update(paused);
    m_rescue.Update(paused, m_scriptFunctions.IsPaused());
    m_events.UpdateScriptTimer(paused);
    m_buildings.UpdateWorkersQueue();
    m_weather.Update(paused);
}

void cLevel::PrepareInput()
{
    m_input.Prepare();
}

bool cLevel::OnInput()
{
    // Held input reports true and taken input false, both without reaching the base form; only
    // passed input goes on to cGameForm::OnInput.
    switch (m_input.Handle())
    {
    case cLevelFieldInput::INPUT_HELD:
        return true;
    case cLevelFieldInput::INPUT_TAKEN:
        return false;
    case cLevelFieldInput::INPUT_PASSED:
        break;
    }
    return cGameForm::OnInput();
}

// [states]

bool cLevel::UpdateAppear(float dt)
{
    // Appearing waits while the effect form is still appearing. A working effect form is told to
    // hide, and appearing waits until its disappearing ends. The goals window opens only on the
    // frame the base appear reports done.
    if (m_pEffectForm)
    {
        const uint32_t effect = m_pEffectForm->GetState();
        if (effect == STATE_APPEAR)
            return false;
        if (effect == STATE_WORKING)
            m_pEffectForm->Hide();
        if (m_pEffectForm->GetState() == STATE_DISAPPEAR)
            return false;
    }
    if (!cGameForm::UpdateAppear(dt))
        return false;
    OpenGoalsWindow(*this);
    return true;
}

void cLevel::OnStateChanged(uint32_t state)
{
    switch (state)
    {
    case STATE_APPEAR:
        StopMotionByName("appear");
        StopAnimationByName("appear");
        break;
    case STATE_DISAPPEAR:
        if (m_pEffectForm)
            m_pEffectForm->Show();
        break;
    case STATE_CLOSED:
        // The delete is requested only if the form is still closed by the time this runs.
        if (GetState() == STATE_CLOSED)
            RequestDelete();
        break;
    default:
        break;
    }
}

bool cLevel::UpdateDisappear(float dt)
{
    // Disappearing waits for the effect form to finish appearing; once the base form is done, the
    // panel and effect form are hidden.
    if (m_pEffectForm && m_pEffectForm->GetState() == STATE_APPEAR)
        return false;
    if (!cGameForm::UpdateDisappear(dt))
        return false;
    if (cGameForm* panel = PanelForm())
        panel->Hide();
    if (m_pEffectForm)
        m_pEffectForm->Hide();
    return true;
}

void cLevel::Hide()
{
    if (cGameForm* panel = PanelForm())
        panel->SetEnabled(false);
    // The node is moved to kHiddenDepth before the base Hide runs; the game state is then saved on
    // every hide.
    GetNode().SetLocalMatrix(MakeTranslationMatrix({0.0f, 0.0f, kHiddenDepth}));
    cGameForm::Hide();
    m_buildings.ClearWorkersQueue();
    m_rescue.HideTourist();
    if (cGameState* state = cGameState::GetCurrent())
        state->Save();
    GetSceneManager()->GetQuests().HideAll();
}

void cLevel::Finish()
{
    g_finished.Set(this);
}

void cLevel::OnMap(cGameObject*)
{
    // Finish comes first so that the stop handler, receiving this level's address, finds it
    // through GetFinished.
    Finish();
    InvokeFunctor(m_levelStopHandler, reinterpret_cast<uintptr_t>(this));
}

void cLevel::OnRestart(cGameObject*)
{
    // The config is reloaded before the script runs again. The grid then gets the new interface,
    // since the old one went with the released script, and only after that does StartSequence call
    // Initialize.
    cBuildingLibrary::GetInstance()->LoadConfig();
    RestartFromScript(m_script, GetName());
    m_grid.SetScript(GetScript());
    StartSequence();
    PlayBoth(*this, "start");
    OpenGoalsWindow(*this);
    PlayBoth(*this, "working");
}

// [services]

cScriptInterface* cLevel::GetScript() const
{
    return m_script ? m_script->GetInterface() : nullptr;
}

std::string cLevel::WhyItCannotEnd() const
{
    // The reasons are tried in order: cell faults, then a missing, empty or unfinished script,
    // then no goals. An empty string means nothing stops the level from ending.
    if (const std::string& cells = m_grid.GetCellFault(); !cells.empty())
    {
        const cSceneTreeResource* scene = FindResource<cSceneTreeResource>(GetName());
        // Falls back to the level name with ".rscene" when the scene resource or its path is not
        // known.
        const std::string file =
            scene && !scene->GetResourceInfo().path.empty() ? scene->GetResourceInfo().path : GetName() + ".rscene";
        return "its field \"field\" in " + file + " has " + cells;
    }
    if (!m_script)
        return "its script " + GetName() + ".lua is missing";
    const cResourceInfo& info = m_script->GetResourceInfo();
    const std::string file = info.path.empty() ? GetName() + ".lua" : info.path;
    if (info.GetSize() == 0)
        return "its script " + file + " is empty";
    if (!m_script->HasRunChunk())
        return "its script " + file + " did not run to its end";
    const cGameState* state = cGameState::GetCurrent();
    // Missing goals count only when a goals window exists and there is a game state to read them
    // from.
    if (GetGoalsWindow() && state && state->m_goals.empty())
        return "its script " + file + " set no goals";
    return {};
}

void cLevel::CallScript(const std::string& function)
{
    if (cScriptInterface* script = GetScript())
        script->CallFunction(function);
}
