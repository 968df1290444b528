#include "game/level/cLevel.h"

#include "engine/core/Random.h"
#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/cTouristWait.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cSuitcaseWalker.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "game/services/cStandInReport.h"

#include <algorithm>
#include <climits>

// Sections: [pointers] the program's level pointers; [construction]; [destruction]; [show and start] Show, the
// start sequence and its bonuses, the fall queue; [states] the cross-fade, the goals window, Hide, OnMap,
// OnRestart; [input handlers] the overlay on the panel's "on_build" and "on_cancel_build"; [services] sounds, the
// level service, the buildings. The frame is in cLevelFrame.cpp, the input in cLevelInput.cpp.

namespace {

// [pointers]
constinit cServiceSlot<cLevel> g_current("current level");
constinit cServiceSlot<cLevel> g_lastCreated("last created level");
constinit cServiceSlot<cLevel> g_finished("finished level");

const char* const kStuffScene = "stuff";
const char* const kHelicopterScene = "helicopter";
const char* const kIncomeScene = "income_tourist";
const char* const kTouristScenes[cLevel::kTouristCount] = {"tourist", "tourist_1", "tourist_2", "tourist_3"};
const char* const kPopupScenes[] = {"hotel_popup", "rating_popup", "income_popup", "help_popup", "hq_popup"};
const char* const kInGameMenu = "in_game_options";
// A medal time this long is not shown.
constexpr float kHiddenMedalTime = 3600.0f;

struct sSoundEntry
{
    const char* key;
    const char* sound;
};
const sSoundEntry kSoundTable[] = {
    {"place_building", "place_building"},     {"building_process", "building_process"},
    {"demolish_process", "demolish_process"}, {"upgrade_process", "upgrade_process"},
    {"money", "financial_operation"},         {"drown", "drown_tourist"},
    {"break", "breakdown"},                   {"goal_complete", "goal_complete"},
    {"level_complete", "level_complete"},     {"process_done", "process_done"},
    {"insert_tourist", "moving_tourist"},     {"save_tourist", "save_tourist"},
    {"helicopter", "helicopter"},             {"music", "track02game"},
};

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

} // namespace

cResourcePanel* cLevel::Resources()
{
    return cResourcePanel::GetInstalled();
}

void cLevel::PlayBoth(cGameObject& object, const std::string& name)
{
    object.PlayMotion(name);
    object.PlayAnimation(name);
}

int32_t ParseLevelNumber(const std::string& name)
{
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
    : cGameForm(name), m_levelStopHandler(GetEventEntry("on_level_stop")), m_locationName(name),
      m_location(location), m_grid(*this)
{
    m_ground.grid = &m_grid;
    BuildScene(name);
    if (cResourcePanel* resources = Resources())
    {
        resources->SetIncomeReceiver(this);
        resources->SetGround(&m_ground);
    }
    if (cGoalsWindow* goals = GetGoalsWindow())
        goals->SetText(name + "_name");
    CreateTouristWait();
    CreateHelicopter();
    for (const char* scene : kPopupScenes)
        m_popups.emplace_back(scene);
    CreateIncomeTourist();
    CreateDrowningTourists();
    InitGrid();
    BindPanelEvents(true);
    BindLevelVariables();
    RegisterScriptFunctions(true);
    m_levelNumber = ParseLevelNumber(name);
    LoadScript();
    m_goalClosedHandler = MakeFunctor(this, &cLevel::OnGoalClosed);
    BecomeCurrent();
    FillSoundTable();
}

void cLevel::BuildScene(const std::string& name)
{
    for (const std::string& scene : {name, std::string(kStuffScene)})
    {
        const cSceneTreeHandle handle(scene);
        if (!handle || !handle->GetScene())
        {
            LOG_ERROR("The level \"%s\" has no scene \"%s\": it is left out of the level", name.c_str(),
                      scene.c_str());
            continue;
        }
        LoadFromNode(handle->GetScene()->GetRoot());
    }
    PrepareTree();
}

cGameObject* cLevel::BuildChild(const std::string& scene, const std::string& name)
{
    const cSceneTreeHandle handle(scene);
    if (!handle || !handle->GetScene())
    {
        LOG_ERROR("The level \"%s\" needs the scene \"%s\", which is missing: that part of the level is left out",
                  m_locationName.c_str(), scene.c_str());
        return nullptr;
    }
    return GetSceneManager()->CreateNamedObjectFromNode(&handle->GetScene()->GetRoot(), name, this);
}

// Where the tourists arrive, out of view.
void cLevel::CreateTouristWait()
{
    m_pTouristWait = new cTouristWait(cTouristWait::kKindName, this);
    m_pTouristWait->SetName("wait");
    m_pTouristWait->GetNode().SetLocalMatrix(MakeTranslationMatrix({-1000.0f, -1000.0f, 1000.0f}));
}

void cLevel::CreateHelicopter()
{
    m_pHelicopter = BuildChild(kHelicopterScene, "helicopter");
    if (m_pHelicopter)
        m_pHelicopter->SetVisible(false);
}

void cLevel::CreateIncomeTourist()
{
    m_pIncomeTourist = BuildChild(kIncomeScene, "income");
    if (m_pIncomeTourist)
        m_pIncomeTourist->SetVisible(false);
}

void cLevel::CreateDrowningTourists()
{
    for (int i = 0; i < kTouristCount; ++i)
    {
        cGameObject* holder = BuildChild(kTouristScenes[i], "tourist");
        cGameObject* tourist = holder && !holder->GetChildren().IsEmpty() ? holder->GetChildren()[0] : nullptr;
        if (holder && !tourist)
            LOG_ERROR("The scene \"%s\" has no child: tourist %d never drowns", kTouristScenes[i], i);
        if (tourist)
            tourist->SetVisible(false);
        m_drowningTourists[size_t(i)] = tourist;
    }
    m_drowningIndex = 0;
}

void cLevel::InitGrid()
{
    cGameObject* field = FindChild("field");
    if (!field)
        LOG_ERROR("The level \"%s\" has no child \"field\": it has no cells to build on", m_locationName.c_str());
    else
        m_grid.Init(field);
    GetGamePanelService().GetResources().SetWorkers(0, 0);
}

void cLevel::BindPanelEvents(bool on)
{
    cGameForm* panel = PanelForm();
    if (!panel)
        return;
    cGameObject* menu = panel->FindDescendant(kInGameMenu);
    if (!on)
    {
        UnbindIfMine(panel->GetEventEntry("on_build"));
        UnbindIfMine(panel->GetEventEntry("on_cancel_build"));
        if (menu)
        {
            UnbindIfMine(menu->GetEventEntry("on_restart"));
            UnbindIfMine(menu->GetEventEntry("on_map"));
        }
        return;
    }
    panel->SetEventHandler("on_build", MakeFunctor(this, &cLevel::OnGridOn));
    panel->SetEventHandler("on_cancel_build", MakeFunctor(this, &cLevel::OnGridOff));
    if (!menu)
    {
        LOG_ERROR("The game panel has no \"%s\": the level cannot be restarted or left from its menu", kInGameMenu);
        return;
    }
    menu->SetEventHandler("on_restart", MakeFunctor(this, &cLevel::OnRestart));
    menu->SetEventHandler("on_map", MakeFunctor(this, &cLevel::OnMap));
}

void cLevel::UnbindIfMine(cFunctorRef& entry)
{
    if (entry && entry->GetTarget() == reinterpret_cast<uintptr_t>(this))
        entry = cFunctorRef();
}

void cLevel::LoadScript()
{
    m_script.Assign(m_locationName);
    if (!m_script)
        LOG_WARNING("The level \"%s\" has no script: it runs without one", m_locationName.c_str());
    m_grid.SetScript(GetScript());
    CallScript("OnLoading");
}

void cLevel::BecomeCurrent()
{
    g_current.Set(this);
    cStandInReport::OnLevelStarted(m_locationName);
    GetSceneManager()->SetLevel(this);
    BuildingHostSlot().Set(this);
    GoalsLevelSlot().Set(this);
    if (cLevel* last = g_lastCreated.Find(); last && last->GetState() == STATE_CLOSED)
        last->RequestDelete();
    g_lastCreated.Set(this);
}

void cLevel::FillSoundTable()
{
    for (const sSoundEntry& entry : kSoundTable)
    {
        cSoundHandle sound(entry.sound);
        if (sound)
            m_sounds[entry.key] = sound;
        else
            LOG_INFO("The level's sound \"%s\" is missing: \"%s\" plays nothing", entry.sound, entry.key);
    }
    m_demolishLocked = false;
}

// [destruction]

cLevel::~cLevel()
{
    LOG_INFO("The level \"%s\" is gone", m_locationName.c_str());
    ForgetPointers();
    m_settingsEvents.clear();
    m_periodicActions.clear();
    m_scheduledEvents.clear();
    // The tree goes with the form; the buildings in it find no level to call back.
    m_pendingBuildings.clear();
    m_fallQueue.clear();
}

void cLevel::ForgetPointers()
{
    if (g_current.Find() == this)
        cStandInReport::OnLevelEnded();
    g_current.ResetIf(this);
    g_lastCreated.ResetIf(this);
    g_finished.ResetIf(this);
    if (cSceneManager::IsCreated() && &GetSceneManager()->GetLevel() == this)
        GetSceneManager()->SetLevel(nullptr);
    BuildingHostSlot().ResetIf(this);
    GoalsLevelSlot().ResetIf(this);
    if (cResourcePanel* resources = Resources())
    {
        if (resources->GetIncomeReceiver() == this)
            resources->SetIncomeReceiver(nullptr);
        if (resources->GetGround() == &m_ground)
            resources->SetGround(nullptr);
    }
    BindPanelEvents(false);
    RegisterScriptFunctions(false);
    m_grid.SetScript(nullptr);
}

// [show and start]

void cLevel::Show()
{
    const auto music = m_sounds.find("music");
    if (music != m_sounds.end())
        PlayMusic(music->second);
    cGameForm::Show();
    PlayBoth(*this, "start");
    ResetClocks();
    GetGamePanelService().ResetPages();
    if (cGameForm* panel = PanelForm())
        panel->SetEnabled(true);
    BuildPeriodicActions();
    StartSequence();
}

void cLevel::ResetClocks()
{
    m_gameTime = 0.0f;
    if (cResourcePanel* resources = Resources())
        resources->SyncFromGameState();
    m_drownTimer.Restart();
    // The first call comes in the first working frame; its argument counts from a second before the start.
    m_scriptTimer = cPeriodicTimer::Due(kScriptTick);
    m_sinceScriptCall = 2.0f * kScriptTick;
    m_snowTimer = 15.0f + 15.0f * RandomFloat();
    m_snowBurstTimer = 15.0f + 15.0f * RandomFloat();
    if (cGameObject* snow = FindChild("snowflake"))
        snow->SetVisible(false);
    m_eagleTimer = 10.0f + 5.0f * RandomFloat();
}

void cLevel::BuildPeriodicActions()
{
    m_periodicActions.clear();
    const auto add = [this](const char* kind, float period) -> cScenarioAction* {
        std::shared_ptr<cScenarioAction> action = CreateScenarioAction(kind, "periodic", &m_settings);
        if (!action)
        {
            LOG_ERROR("The scenario action kind \"%s\" is not registered; the level runs without it", kind);
            return nullptr;
        }
        action->m_periodic = true;
        action->m_time = period;
        m_periodicActions.push_back(std::move(action));
        return m_periodicActions.back().get();
    };
    if (cScenarioAction* drown = add("drown_tourist", m_drownCheck))
        drown->m_params.push_back("1");
    cScenarioAction* refill = add("run_out_of_stock", m_refillCheck);
    cScenarioAction* breakdown = add("breakdown", m_repairCheck);
    for (const auto& [typeName, type] : cBuildingLibrary::GetInstance()->GetBuildingTypes())
    {
        cScenarioAction* sale = type.m_buyPeriodicity > 0.0f ? add("sale_by_type", type.m_buyPeriodicity) : nullptr;
        if (sale)
        {
            sale->m_offerDuration = kSaleOfferTime;
            sale->m_params.push_back(typeName);
        }
        for (cScenarioAction* action : {refill, breakdown})
            if (action)
                action->m_params.push_back(typeName);
    }
}

// Mended: the actions were made before the level's script read its settings, so every "*_check" period of a
// settings file was ignored.
float cLevel::CheckPeriod(const std::string& kind, float period) const
{
    if (kind == "drown_tourist")
        return m_drownCheck;
    if (kind == "run_out_of_stock")
        return m_refillCheck;
    if (kind == "breakdown")
        return m_repairCheck;
    return period;
}

// Events whose time has passed would all fire at once in the next frame: they are left out.
void cLevel::OnSettingsEventsReplaced()
{
    m_scheduledEvents.clear();
    for (const std::shared_ptr<cScenarioAction>& event : m_settingsEvents)
        if (event->m_time > m_gameTime)
            m_scheduledEvents.push_back(event);
    if (m_gameTime > 0.0f)
        LOG_INFO("The level \"%s\" read its settings again at %.1f s: %zu of its %zu events are still ahead and "
                 "scheduled",
                 m_locationName.c_str(), double(m_gameTime), m_scheduledEvents.size(), m_settingsEvents.size());
}

void cLevel::StartSequence()
{
    for (cGameObject* tourist : m_drowningTourists)
        if (tourist)
            tourist->SetVisible(false);
    if (m_pHelicopter)
        m_pHelicopter->SetVisible(false);
    // A rescue under way when the level restarts ends with the helicopter it hid; nothing waits for it.
    m_rescueState = RESCUE_IDLE;
    m_waitingDrownings = 0;
    cGamePanelService& panel = GetGamePanelService();
    panel.SetFrozen(true);
    PlayBoth(*this, "start");
    panel.ResetPages();
    m_gameTime = 0.0f;
    m_ambientSounds.clear();
    m_pendingBuildings.clear();
    ResetGameState();
    m_grid.Init(nullptr);
    panel.GetResources().Reset();
    panel.Reset();
    CallScript("Initialize");
    // The suitcases on their way belong to this run.
    m_pTouristWait->DeleteAllObjects();
    if (cResourcePanel* resources = Resources())
    {
        if (const cGameState* state = cGameState::GetCurrent())
            resources->SetCapacity(state->m_nPeople);
        resources->SetPairText(resources->GetCapacity() - resources->GetTourists());
    }
    m_scheduledEvents = m_settingsEvents;
    ApplyResearchBonuses();
    BuildFallQueue();
    if (const cGameState* state = cGameState::GetCurrent())
        LOG_INFO("The level \"%s\" starts with %d money, %d workers and %d materials", m_locationName.c_str(),
                 state->GetLedger().GetMoney(), state->GetLedger().GetWorkers(), state->GetLedger().GetMaterials());
}

void cLevel::ResetGameState()
{
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    state->m_fLevelTime = 0.0f;
    state->GetLedger().Clear();
    state->m_goals.clear();
}

void cLevel::ApplyResearchBonuses()
{
    m_repairTimeFactor = IsBuildingUnlocked("str_1") ? kResearchTimeFactor : 1.0f;
    m_upgradeTimeFactor = IsBuildingUnlocked("str_2") ? kResearchTimeFactor : 1.0f;
    m_buildTimeFactor = IsBuildingUnlocked("str_3") ? kResearchTimeFactor : 1.0f;
    m_touristKinds = IsBuildingUnlocked("tour_3")   ? 4
                     : IsBuildingUnlocked("tour_2") ? 3
                     : IsBuildingUnlocked("tour_1") ? 2
                                                    : 1;
    // A silent change: the money and its text move on and the open page refreshes, without the popup.
    if (IsBuildingUnlocked("dop_1"))
        GetGamePanelService().GetResources().AddMoney(kBonusMoney, true);
    cResourcePanel* resources = Resources();
    if (!resources)
        return;
    if (IsBuildingUnlocked("dop_2"))
        resources->AddCapacity(kBonusCapacity);
    if (IsBuildingUnlocked("dop_3"))
    {
        cResourcePanel::cMedalTimes& times = resources->GetMedalTimes();
        times.gold += kBonusMedalTime;
        times.silver += kBonusMedalTime;
        times.bronze += kBonusMedalTime;
    }
}

void cLevel::BuildFallQueue()
{
    m_fallEnabled = false;
    m_gameStarted = false;
    m_fallQueue.clear();
    for (cBuilding* building : m_grid.GetBuildings())
    {
        if (!building->IsOwned() || building->GetKindIndex() == 0)
            continue;
        m_fallQueue.push_back(building);
        // Each waits at the first frame of its fall until the fall plays it again from the start.
        building->PlayMotion("fall");
        building->StopMotionByName("fall");
        building->PlayAnimation("fall");
        building->StopAnimationByName("fall");
    }
    m_fallTimer.MakeDue();
    // Stable: buildings of one kind drop in the order they were placed, however many there are.
    std::stable_sort(m_fallQueue.begin(), m_fallQueue.end(),
                     [](const cBuilding* a, const cBuilding* b) { return a->GetKindIndex() < b->GetKindIndex(); });
    m_justStarted = true;
}

// [states]

bool cLevel::UpdateAppear(float dt)
{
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
    OpenGoalsWindow();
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
        if (GetState() == STATE_CLOSED)
            RequestDelete();
        break;
    default:
        break;
    }
}

bool cLevel::UpdateDisappear(float dt)
{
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

// Without a goals window (a game built without the goals) the level goes on as though the player had closed it at
// once, so the opening fall and play still begin.
void cLevel::OpenGoalsWindow()
{
    cGoalsWindow* window = GetGoalsWindow();
    if (!window)
    {
        OnGoalsWindowClosed();
        return;
    }
    window->OpenForLevel();
}

void cLevel::OnGoalsWindowClosed()
{
    InvokeFunctor(m_goalClosedHandler, reinterpret_cast<uintptr_t>(this));
}

float cLevel::GetMedalTime(eMedal medal) const
{
    const cResourcePanel* resources = Resources();
    if (!resources)
        return kHiddenMedalTime;
    const cResourcePanel::cMedalTimes& times = resources->GetMedalTimes();
    switch (medal)
    {
    case MEDAL_GOLD:
        return times.gold;
    case MEDAL_SILVER:
        return times.silver;
    case MEDAL_BRONZE:
        return times.bronze;
    }
    return kHiddenMedalTime;
}

void cLevel::OnGoalClosed(cGameObject*)
{
    m_fallEnabled = true;
    CallScript("on_goal_closed");
}

void cLevel::Hide()
{
    if (cGameForm* panel = PanelForm())
        panel->SetEnabled(false);
    GetNode().SetLocalMatrix(MakeTranslationMatrix({0.0f, 0.0f, kHiddenDepth}));
    cGameForm::Hide();
    m_pendingBuildings.clear();
    if (cGameObject* tourist = m_drowningTourists[size_t(m_drowningIndex)])
        tourist->SetVisible(false);
    if (cGameState* state = cGameState::GetCurrent())
        state->Save();
    GetSceneManager()->GetQuests().HideAll();
}

void cLevel::SetFinished()
{
    g_finished.Set(this);
}

void cLevel::OnMap(cGameObject*)
{
    SetFinished();
    InvokeFunctor(m_levelStopHandler, reinterpret_cast<uintptr_t>(this));
}

void cLevel::OnRestart(cGameObject*)
{
    cBuildingLibrary::GetInstance()->LoadConfig();
    RestartFromScript(m_script, m_locationName);
    m_grid.SetScript(GetScript());
    StartSequence();
    PlayBoth(*this, "start");
    OpenGoalsWindow();
    PlayBoth(*this, "working");
}

// [input handlers]

void cLevel::OnGridOn(cGameObject*)
{
    m_grid.ShowOverlay(true);
}

void cLevel::OnGridOff(cGameObject*)
{
    for (cBuilding* building : m_grid.GetBuildings())
        building->HideRangeMarker();
    m_grid.ClearHighlights();
    m_grid.ShowOverlay(false);
    m_grid.UpdateOverlay();
}

// [services]

void cLevel::PlaySound(const std::string& key)
{
    const auto it = m_sounds.find(key);
    if (it != m_sounds.end())
        cSoundManager::GetInstance()->PlaySound(it->second, false, 0.0f, 1.0f);
}

void cLevel::StopSound(const std::string& key)
{
    const auto it = m_sounds.find(key);
    if (it != m_sounds.end())
        cSoundManager::GetInstance()->StopSound(it->second, 0.0f);
}

cGameObject* cLevel::SendSuitcase(cHotelBuilding& hotel, cGameObject& parent)
{
    return cSuitcaseWalker::Send(hotel, &parent, m_ground);
}

void cLevel::RemoveBuilding(cBuilding* building)
{
    m_grid.RemoveBuilding(building);
    ForgetBuilding(building);
}

cScriptInterface* cLevel::GetScript() const
{
    return m_script ? m_script->GetInterface() : nullptr;
}

void cLevel::CallScript(const std::string& function)
{
    if (cScriptInterface* script = GetScript())
        script->CallFunction(function);
}

// A level the player has left stays on screen while it fades out; its buildings stand still meanwhile.
bool cLevel::IsLevelEnded() const
{
    return g_finished.Find() == this;
}

cGameObject* cLevel::GetCurrentLevel() const
{
    return g_current.Find();
}

cGameObject* cLevel::FindBuildingAt(int cell) const
{
    return m_grid.FindBuildingAt(cell);
}

void cLevel::AddToWorkersQueue(cBuilding* building)
{
    if (std::find(m_pendingBuildings.begin(), m_pendingBuildings.end(), building) == m_pendingBuildings.end())
        m_pendingBuildings.push_back(building);
}

void cLevel::RemoveFromWorkersQueue(cBuilding* building)
{
    std::erase(m_pendingBuildings, building);
}

void cLevel::ForgetBuilding(cBuilding* building)
{
    std::erase(m_pendingBuildings, building);
    std::erase(m_fallQueue, building);
}
