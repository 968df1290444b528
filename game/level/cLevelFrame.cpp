#include "game/level/cLevel.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/Random.h"
#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cWalkingHuman.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

// The level's frame: clocks, the opening fall, the subtree, the scenario actions, the drowning tourists and the
// rescue helicopter, "OnTimer", the waiting buildings and the weather. Two steps are used: dt, the frame's own,
// for what runs while the level is held (ambient sounds, walkers, the fall, the subtree), and the paused step,
// 0 while a script dialog or the game panel holds the level, for the clocks and everything the player plays
// against.

namespace {

constexpr float kSnowPause = 15.0f;
constexpr float kSnowLength = 20.0f;
constexpr float kSnowBurstEarliest = 10.0f;
// The burst comes at least this long before the snow ends.
constexpr float kSnowBurstLead = 4.0f;
// The burst timer's value once the burst has come, so it comes once per snowfall.
constexpr float kSnowBurstDone = -10.0f;
constexpr float kEaglePause = 25.0f;
constexpr float kEagleSpread = 10.0f;
constexpr int kEagleCount = 3;
// The helicopter has arrived when this close.
constexpr float kArrived = 0.0001f;

bool IsPlaying(const cGameObject& object, const std::string& name)
{
    return object.IsAnimationPlaying(name) || object.IsMotionPlayingByName(name);
}

bool IsForeground()
{
    return !cWin32Application::IsCreated() || cWin32Application::GetInstance()->IsForeground();
}

// The logical screen every scene is laid out on.
cBoundingBox ScreenBox()
{
    cBoundingBox box;
    box.SetFromPoints(cVector3(0.0f, 0.0f, -1.0f),
                      cVector3(cCursorManager::kScreenWidth, cCursorManager::kScreenHeight, 1.0f));
    return box;
}

void MoveWorld(cGameObject& object, const cVector3& offset)
{
    cMatrix world = object.GetNode().GetWorldMatrix();
    world.SetTranslation(world.GetTranslation() + offset);
    object.GetNode().SetWorldMatrix(world);
}

} // namespace

void cLevel::Update(float dt)
{
    HideHotelMarkers();
    UpdateAmbientSounds(dt);
    cGamePanelService& panel = GetGamePanelService();
    const float paused = m_dialogPause || panel.IsBlocking() ? 0.0f : dt;
    UpdateWalkers(dt);
    UpdateFall(dt);
    if (m_completed)
    {
        cGameForm::Update(dt);
        return;
    }
    if (cGameState* state = cGameState::GetCurrent())
        state->m_fLevelTime += paused;
    m_drownTimer.Add(paused);
    UpdateSubtree(dt);
    m_gameTime += paused;
    UpdateScheduledEvents();
    if (IsRandomGateOpen())
        UpdateRandomEvents(paused);
    UpdateRescue(paused);
    UpdateIncomeEffect();
    UpdateScriptTimer(paused);
    UpdatePendingBuildings();
    UpdateSnow(paused);
    UpdateEagles(paused);
}

// The income buildings' updates show the area markers of the hotels in their range again.
void cLevel::HideHotelMarkers()
{
    for (cHotelBuilding* hotel : cHotelBuilding::Instances())
        if (hotel->IsOwned())
            hotel->HideAreaMarker();
}

void cLevel::UpdateAmbientSounds(float dt)
{
    m_ambientTimer -= dt;
    // A restart empties the list the current entry was taken from.
    if (size_t(m_ambientIndex) >= m_ambientSounds.size())
        m_ambientIndex = -1;
    const cAmbientSound* current = m_ambientIndex < 0 ? nullptr : &m_ambientSounds[size_t(m_ambientIndex)];
    const bool stopped =
        !current || (!current->music && !cSoundManager::GetInstance()->IsSoundPlaying(current->sound));
    if (m_ambientTimer < 0.0f || stopped)
        ChooseAmbientSound();
}

void cLevel::ChooseAmbientSound()
{
    if (m_ambientSounds.empty() || !IsForeground())
        return;
    m_ambientIndex = int32_t(size_t(Random()) % m_ambientSounds.size());
    const cAmbientSound& entry = m_ambientSounds[size_t(m_ambientIndex)];
    m_ambientTimer = entry.delay;
    if (entry.music)
        PlayMusic(entry.sound);
    else
        cSoundManager::GetInstance()->PlaySound(entry.sound, false, 0.0f, 1.0f);
}

void cLevel::UpdateWalkers(float dt)
{
    if (m_walkerTimer.Advance(dt))
        SpawnWalker();
}

// At most 15 people walk at once; a level without a work cell has nowhere for them to start.
void cLevel::SpawnWalker()
{
    cWalkingHuman::Spawn(this, m_ground);
}

void cLevel::UpdateFall(float dt)
{
    if (m_gameStarted || !m_fallEnabled)
        return;
    m_fallTimer.Add(dt);
    if (m_fallQueue.empty())
    {
        if (IsPlaying(*this, "fall"))
            return;
        CallScript("on_game_started");
        m_gameStarted = true;
        if (!GetGamePanelService().IsFrozen())
            m_gameTime = 0.0f;
        LOG_INFO("The level \"%s\": play begins", m_locationName.c_str());
        return;
    }
    if (!m_fallTimer.IsDue())
        return;
    m_fallTimer.Fire();
    cBuilding* building = m_fallQueue.front();
    m_fallQueue.erase(m_fallQueue.begin());
    PlayBoth(*building, "fall");
}

void cLevel::UpdateSubtree(float dt)
{
    cGamePanelService& panel = GetGamePanelService();
    cResourcePanel* resources = Resources();
    if (!panel.IsMenuShown())
    {
        // The working buildings add their share during their own update.
        if (resources)
            resources->SetIncome(0);
        cGameForm::Update(dt);
    }
    if (resources)
        resources->SetIncomeText();
}

void cLevel::UpdateScheduledEvents()
{
    // An event's action may reach the level's lists (a script that reads the settings again replaces them): each
    // pass holds the event it runs and looks at the list's front again.
    while (!m_scheduledEvents.empty())
    {
        const std::shared_ptr<cScenarioAction> event = m_scheduledEvents.front();
        if (!event->Update(m_gameTime))
            return;
        std::erase(m_scheduledEvents, event);
    }
}

bool cLevel::IsRandomGateOpen() const
{
    const cGameState* state = cGameState::GetCurrent();
    const cResourcePanel* resources = Resources();
    if (state && resources)
    {
        const auto time = std::trunc(state->m_fLevelTime);
        const cResourcePanel::cMedalTimes& medals = resources->GetMedalTimes();
        if (time > std::trunc(medals.gold) && time > std::trunc(medals.silver) && time > std::trunc(medals.bronze))
            return true;
    }
    return m_randomStart > 0.0f && m_gameTime > m_randomStart;
}

void cLevel::UpdateRandomEvents(float dt)
{
    // An action may call a script that rebuilds the list: walk a copy, each action held while it runs.
    const std::vector<std::shared_ptr<cScenarioAction>> actions = m_periodicActions;
    for (const std::shared_ptr<cScenarioAction>& action : actions)
    {
        action->m_time = CheckPeriod(action->GetKind(), action->m_time);
        action->Update(dt);
    }
    CheckDrowning();
}

void cLevel::CheckDrowning()
{
    m_drownTimer.SetPeriod(m_drownCheck);
    if (!m_drownTimer.IsDue())
        return;
    m_drownTimer.Fire();
    const cResourcePanel* resources = Resources();
    cGameObject* tourist = CurrentTourist();
    // One rescue at a time: a check while a tourist is in the water or the helicopter is still out passes.
    if (!resources || resources->GetTourists() <= 0 || !tourist || tourist->IsVisible() ||
        m_rescueState != RESCUE_IDLE)
        return;
    if (100.0f * RandomFloat() >= m_drownProbability)
        return;
    const int32_t cell = m_grid.RandomCell();
    if (cell < 0)
        return;
    ShowDrowningTourist(cell);
    PlayBoth(*tourist, "build");
}

void cLevel::ShowDrowningTourist(int32_t cell)
{
    cGameObject* tourist = CurrentTourist();
    const int32_t x = cell % m_grid.GetWidth();
    const int32_t y = cell / m_grid.GetWidth();
    m_drownRect = {x, y, x + 1, y + 1};
    m_touristSinking = false;
    m_rescueCounted = false;
    cVector3 position = m_grid.CellPosition(x, y);
    position.z = kTouristDepth;
    cMatrix world = tourist->GetNode().GetWorldMatrix();
    world.SetTranslation(position);
    tourist->GetNode().SetWorldMatrix(world);
    tourist->SetVisible(true);
    // Mended: the drowning check showed the tourist as its last rescue left it, the swimmer hidden and the rope
    // shown, so a tourist drowning a second time was a rope in the water nobody could click.
    if (cGameObject* swimmer = tourist->FindChild("tourist"))
        swimmer->SetVisible(true);
    if (cGameObject* rope = tourist->FindChild("rescue"))
        rope->SetVisible(false);
    LOG_INFO("The level \"%s\": a tourist is drowning at cell %d, the swimmer at (%.0f, %.0f)",
             m_locationName.c_str(), cell, double(position.x), double(position.y));
}

void cLevel::DrownTourist()
{
    if (!m_drowningAllowed)
        return;
    // One rescue at a time: a drowning while a tourist is in the water or the helicopter is still out waits for
    // its turn, so no tourist is left where nobody can reach it.
    if (cGameObject* current = CurrentTourist(); (current && current->IsVisible()) || m_rescueState != RESCUE_IDLE)
    {
        ++m_waitingDrownings;
        return;
    }
    const int32_t cell = m_grid.RandomCell();
    if (cell < 0)
        return;
    PlaySound("drown");
    m_drowningIndex = m_touristKinds > 0 ? Random() % m_touristKinds : 0;
    cGameObject* tourist = CurrentTourist();
    if (!tourist)
        return;
    tourist->PrepareTree();
    ShowDrowningTourist(cell);
    PlayBoth(*tourist, "build");
    PlayBoth(*tourist, "working");
    // Scripts name objects by their handle in the script-object registry, never by address.
    if (cScriptInterface* script = GetScript())
    {
        script->AddIntArg(cScriptObjectRegistry::GetInstance()->Register(tourist));
        script->CallFunction("OnTouristDrow");
    }
    m_rescueState = RESCUE_IDLE;
}

cGameObject* cLevel::CurrentTourist() const
{
    return m_drowningTourists[size_t(m_drowningIndex)];
}

void cLevel::UpdateRescue(float dt)
{
    cGameObject* tourist = CurrentTourist();
    if (!tourist || !m_pHelicopter)
        return;
    if (!tourist->IsVisible() || m_dialogPause)
    {
        UpdateRescueAway(dt);
        return;
    }
    switch (m_rescueState)
    {
    case RESCUE_IDLE:
        UpdateSinking(*tourist);
        break;
    case RESCUE_FLYING_IN:
        UpdateFlyingIn(*tourist, dt);
        break;
    case RESCUE_PICKING_UP:
        UpdatePickUp(*tourist);
        break;
    default:
        break;
    }
}

void cLevel::UpdateRescueAway(float dt)
{
    if (m_rescueState == RESCUE_CLIMBING && !IsPlaying(*m_pHelicopter, "up"))
        m_rescueState = RESCUE_FLYING_OFF;
    else if (m_rescueState == RESCUE_FLYING_OFF)
    {
        MoveWorld(*m_pHelicopter, {-kHelicopterSpeed * dt, 0.0f, 0.0f});
        cGameObject* machine = m_pHelicopter->FindChild("helicopter");
        const cBoundingBox box = machine ? machine->GetNode().GetWorldBox() : cBoundingBox();
        if (!BoxesOverlapXY(box, ScreenBox()))
        {
            m_pHelicopter->SetVisible(false);
            m_rescueState = RESCUE_IDLE;
        }
    }
    // A drowning that waited for the helicopter takes its turn once the water is clear.
    if (m_rescueState == RESCUE_IDLE && m_waitingDrownings > 0 && !CurrentTourist()->IsVisible())
    {
        --m_waitingDrownings;
        DrownTourist();
    }
}

void cLevel::UpdateSinking(cGameObject& tourist)
{
    if (!m_touristSinking)
    {
        if (IsPlaying(tourist, "build"))
            return;
        m_touristSinking = true;
        PlayBoth(tourist, "disappear");
        return;
    }
    if (IsPlaying(tourist, "disappear"))
        return;
    tourist.SetVisible(false);
    LOG_INFO("The level \"%s\": a tourist drowned", m_locationName.c_str());
}

void cLevel::UpdateFlyingIn(cGameObject& tourist, float dt)
{
    const cGameObject* focus = tourist.FindByPath("tourist/focus");
    if (!focus)
        return;
    const cVector3 target = focus->GetNode().GetWorldPosition();
    const cVector3 from = m_pHelicopter->GetNode().GetWorldPosition();
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = std::min(distance, kHelicopterSpeed * dt);
    if (distance > 0.0f)
        MoveWorld(*m_pHelicopter, {dx / distance * step, dy / distance * step, 0.0f});
    if (distance - step > kArrived)
        return;
    m_rescueState = RESCUE_PICKING_UP;
    PlayBoth(*m_pHelicopter, "safe");
    if (!m_pIncomeTourist)
        return;
    m_pIncomeTourist->GetNode().SetWorldMatrix(focus->GetNode().GetWorldMatrix());
    m_pIncomeTourist->SetVisible(true);
    PlayBoth(*m_pIncomeTourist, "income_tourist");
    if (cGameObject* money = m_pIncomeTourist->FindByPath("income/money"))
        money->SetProperty("text", '+' + std::to_string(kRescueReward[size_t(m_drowningIndex)]));
}

void cLevel::UpdatePickUp(cGameObject& tourist)
{
    if (IsPlaying(*m_pHelicopter, "safe"))
        return;
    PlayBoth(*m_pHelicopter, "up");
    m_rescueState = RESCUE_CLIMBING;
    tourist.SetVisible(false);
    const int32_t reward = kRescueReward[size_t(m_drowningIndex)];
    GetGamePanelService().GetResources().AddMoney(reward, false);
    LOG_INFO("The level \"%s\": a tourist was rescued, the reward %d is paid", m_locationName.c_str(), reward);
}

void cLevel::UpdateIncomeEffect()
{
    if (m_pIncomeTourist && m_pIncomeTourist->IsVisible() && !m_pIncomeTourist->IsMotionPlaying())
        m_pIncomeTourist->SetVisible(false);
}

void cLevel::UpdateScriptTimer(float dt)
{
    m_scriptTimer.Add(dt);
    m_sinceScriptCall += dt;
    if (!m_scriptTimer.IsDue() || GetState() != STATE_WORKING)
        return;
    cScriptInterface* script = GetScript();
    if (!script)
        return;
    m_scriptTimer.Fire();
    script->AddFloatArg(std::exchange(m_sinceScriptCall, 0.0f));
    script->CallFunction("OnTimer");
}

void cLevel::UpdatePendingBuildings()
{
    // A building's start may add or drop waiting buildings: walk a copy and skip the ones that left meanwhile.
    const std::vector<cBuilding*> waiting = m_pendingBuildings;
    for (cBuilding* building : waiting)
    {
        const auto it = std::find(m_pendingBuildings.begin(), m_pendingBuildings.end(), building);
        if (it == m_pendingBuildings.end() || !building->TryStartProcess())
            continue;
        m_pendingBuildings.erase(std::find(m_pendingBuildings.begin(), m_pendingBuildings.end(), building));
        LOG_INFO("The level \"%s\": \"%s\" has its workers and starts its work", m_locationName.c_str(),
                 building->GetName().c_str());
    }
}

void cLevel::UpdateSnow(float dt)
{
    m_snowTimer -= dt;
    if (!IsMotionPlayingByName("snow1"))
    {
        if (m_snowTimer > 0.0f)
            return;
        if (cGameObject* snow = FindChild("snowflake"))
            snow->SetVisible(true);
        m_snowTimer = kSnowLength + kSnowLength * RandomFloat();
        const float latest = m_snowTimer - kSnowBurstLead;
        m_snowBurstTimer =
            latest > kSnowBurstEarliest ? kSnowBurstEarliest + RandomFloat() * (latest - kSnowBurstEarliest)
                                        : kSnowBurstEarliest;
        PlayMotion("snow1");
        PlayMotion("show_snow");
        return;
    }
    m_snowBurstTimer -= dt;
    if (m_snowBurstTimer <= 0.0f && m_snowBurstTimer > kSnowBurstDone)
    {
        PlayMotion("snow2");
        m_snowBurstTimer = kSnowBurstDone;
    }
    if (m_snowTimer >= 0.0f)
        return;
    StopMotionByName("snow1");
    PlayMotion("hide_snow");
    m_snowTimer = kSnowPause + kSnowPause * RandomFloat();
}

void cLevel::UpdateEagles(float dt)
{
    m_eagleTimer -= dt;
    if (m_eagleTimer > 0.0f)
        return;
    const int eagle = Random() % kEagleCount + 1;
    if (cGameObject* object = FindChild("eagle_0" + std::to_string(eagle)))
    {
        object->PlayMotion("eagl");
        object->PlayAnimation("eagl");
    }
    m_eagleTimer = kEaglePause + kEagleSpread * RandomFloat();
}
