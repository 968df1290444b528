/*
 * Runs the drowning-tourist rescue as a state machine that Update drives each frame. A drowning,
 * asked for through Drown or let through by a CheckDrowning draw, puts the current tourist on a
 * random grid cell and plays its struggle. Start, usually reached through TryStartAtPointer, sends
 * the helicopter out, and Update then moves it through flying in, picking up, climbing and flying
 * off, paying the reward and counting the save along the way. m_state, m_drowningIndex and whether
 * the current tourist is visible together decide what each call may do, so a drowning that arrives
 * mid-rescue waits in m_waitingDrownings. Create must run before the other calls can find any
 * objects.
 */
#include "game/level/cLevelRescue.h"

#include "engine/core/Random.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/cPropertyMap.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "game/buildings/cGamePanelService.h"
#include "game/level/LevelMotion.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kHelicopterScene = "helicopter";
const char* const kIncomeScene = "income_tourist";
// Indexed by m_drowningIndex, so the order here also picks each tourist's entry in kRescueReward.
const char* const kTouristScenes[cLevelRescue::kTouristCount] = {"tourist", "tourist_1", "tourist_2", "tourist_3"};
// The helicopter has arrived when this close.
constexpr float kArrived = 0.0001f;

// The logical screen every scene is laid out on.
cBoundingBox ScreenBox()
{
    cBoundingBox box;
    // The z range from -1 to 1 only gives the box depth; UpdateAway compares it with the
    // helicopter's box in x and y alone.
    box.SetFromPoints(cVector3(0.0f, 0.0f, -1.0f),
                      cVector3(cCursorManager::kScreenWidth, cCursorManager::kScreenHeight, 1.0f));
    return box;
}

// Shifts only the translation of the world matrix, so rotation and scale stay as they were.
void MoveWorld(cGameObject& object, const cVector3& offset)
{
    cMatrix world = object.GetNode().GetWorldMatrix();
    world.SetTranslation(world.GetTranslation() + offset);
    object.GetNode().SetWorldMatrix(world);
}

// A child of the level built from the root of the scene; null, with a log line, when the scene is missing.
cGameObject* BuildChild(cLevel& level, const std::string& scene, const std::string& name)
{
    const cSceneTreeHandle handle(scene);
    if (!handle || !handle->GetScene())
    {
        LOG_ERROR("The level \"%s\" needs the scene \"%s\", which is missing: that part of the level is left out",
                  level.GetName().c_str(), scene.c_str());
        return nullptr;
    }
    // The new object is parented to the level, which is why Create can hide it straight away and
    // Reset can reuse it.
    return GetSceneManager()->CreateNamedObjectFromNode(&handle->GetScene()->GetRoot(), name, &level);
}

cGameObject* BuildHidden(cLevel& level, const char* scene, const char* name)
{
    cGameObject* object = BuildChild(level, scene, name);
    if (object)
        object->SetVisible(false);
    return object;
}

} // namespace

void cLevelRescue::Create()
{
    m_pHelicopter = BuildHidden(m_level, kHelicopterScene, "helicopter");
    m_pIncomeTourist = BuildHidden(m_level, kIncomeScene, "income");
    for (int i = 0; i < kTouristCount; ++i)
    {
        // The scene root becomes a holder, and the drowning tourist is its first child; a holder
        // with no children leaves a null slot.
        cGameObject* holder = BuildChild(m_level, kTouristScenes[i], "tourist");
        cGameObject* tourist = holder && !holder->GetChildren().IsEmpty() ? holder->GetChildren()[0] : nullptr;
        if (holder && !tourist)
            LOG_ERROR("The scene \"%s\" has no child: tourist %d never drowns", kTouristScenes[i], i);
        if (tourist)
            tourist->SetVisible(false);
        m_tourists[size_t(i)] = tourist;
    }
    // Starts on tourist 0 so that CurrentTourist has a slot to read before any drowning chooses
    // one.
    m_drowningIndex = 0;
}

void cLevelRescue::BindVariables(cPropertyMap& properties)
{
    // Binds by address, so the property map writes straight into m_drownProbability for as long as
    // this object lives.
    properties.BindFloat("drown_probability", &m_drownProbability);
}

void cLevelRescue::Reset()
{
    for (cGameObject* tourist : m_tourists)
        if (tourist)
            tourist->SetVisible(false);
    if (m_pHelicopter)
        m_pHelicopter->SetVisible(false);
    // A rescue under way when the level restarts ends with the helicopter it hid; nothing waits for it.
    m_state = RESCUE_IDLE;
    // Drops any queued drownings as well, so a restart does not replay drownings asked for before
    // it.
    m_waitingDrownings = 0;
}

void cLevelRescue::CheckDrowning(float period)
{
    // The period is set on every call, so a changed period applies from the next check onward.
    m_drownTimer.SetPeriod(period);
    if (!m_drownTimer.IsDue())
        return;
    // The timer fires even when the checks below then pass, so a blocked check uses up its period.
    m_drownTimer.Fire();
    const cResourcePanel* resources = cLevel::Resources();
    cGameObject* tourist = CurrentTourist();
    // One rescue at a time: a check while a tourist is in the water or the helicopter is still out passes.
    if (!resources || resources->GetTourists() <= 0 || !tourist || tourist->IsVisible() || m_state != RESCUE_IDLE)
        return;
    // The draw is scaled to a percent before the comparison: with "drown_probability" at 25, a
    // draw of 0.2 gives 20 and the tourist drowns, while 0.3 gives 30 and the check passes.
    if (100.0f * RandomFloat() >= m_drownProbability)
        return;
    const int32_t cell = m_grid.RandomCell();
    // A negative cell means the grid has nowhere to put a tourist.
    if (cell < 0)
        return;
    ShowDrowningTourist(cell);
    // Unlike Drown, this keeps the current tourist index and calls no script.
    PlayBoth(*tourist, "build");
}

void cLevelRescue::ShowDrowningTourist(int32_t cell)
{
    const cFieldGrid& grid = m_grid;
    cGameObject* tourist = CurrentTourist();
    const int32_t x = cell % grid.GetWidth();
    const int32_t y = cell / grid.GetWidth();
    // A cell is a row-major index: on a grid 10 wide, cell 23 gives x 3 and y 2, and the one-cell
    // rect {3, 2, 4, 3}.
    m_drownRect = {x, y, x + 1, y + 1};
    m_touristSinking = false;
    // Clears the sinking phase and the award count left by any earlier drowning of the same
    // object.
    m_rescueCounted = false;
    cVector3 position = grid.CellPosition(x, y);
    position.z = kTouristDepth;
    cMatrix world = tourist->GetNode().GetWorldMatrix();
    world.SetTranslation(position);
    tourist->GetNode().SetWorldMatrix(world);
    tourist->SetVisible(true);
    // Either way of drowning shows the swimmer and hides the rope: a tourist drowning a second time would
    // otherwise be a rope in the water nobody could click.
    if (cGameObject* swimmer = tourist->FindChild("tourist"))
        swimmer->SetVisible(true);
    if (cGameObject* rope = tourist->FindChild("rescue"))
        rope->SetVisible(false);
    LOG_INFO("The level \"%s\": a tourist is drowning at cell %d, the swimmer at (%.0f, %.0f)",
             m_level.GetName().c_str(), cell, double(position.x), double(position.y));
}

void cLevelRescue::Drown()
{
    if (!m_drowningAllowed)
        return;
    // One rescue at a time: a drowning while a tourist is in the water or the helicopter is still out waits for
    // its turn, so no tourist is left where nobody can reach it.
    if (cGameObject* current = CurrentTourist(); (current && current->IsVisible()) || m_state != RESCUE_IDLE)
    {
        // Counted instead of dropped; UpdateAway replays one queued drowning whenever the state is
        // idle and the water is clear.
        ++m_waitingDrownings;
        return;
    }
    const int32_t cell = m_grid.RandomCell();
    if (cell < 0)
        return;
    m_sounds.Play("drown");
    // Picks one of the first m_touristKinds tourists: with kinds at 2, the index is 0 or 1, and
    // the reward is 1500 or 2000.
    m_drowningIndex = m_touristKinds > 0 ? Random() % m_touristKinds : 0;
    cGameObject* tourist = CurrentTourist();
    if (!tourist)
        return;
    tourist->PrepareTree();
    ShowDrowningTourist(cell);
    PlayBoth(*tourist, "build");
    PlayBoth(*tourist, "working");
    // Scripts name objects by their handle in the script-object registry, never by address.
    if (cScriptInterface* script = m_level.GetScript())
    {
        // The argument goes onto the script before CallFunction, which hands it to
        // "OnTouristDrow".
        script->AddIntArg(cScriptObjectRegistry::GetInstance()->Register(tourist));
        script->CallFunction("OnTouristDrow");
    }
    m_state = RESCUE_IDLE;
}

void cLevelRescue::Update(float dt, bool paused)
{
    cGameObject* tourist = CurrentTourist();
    if (tourist && m_pHelicopter)
    {
        // A hidden tourist or a paused level sends every state to UpdateAway, which moves only the
        // climbing and flying-off states and also replays queued drownings.
        if (!tourist->IsVisible() || paused)
            UpdateAway(dt);
        else if (m_state == RESCUE_IDLE)
            UpdateSinking(*tourist);
        else if (m_state == RESCUE_FLYING_IN)
            UpdateFlyingIn(*tourist, dt);
        else if (m_state == RESCUE_PICKING_UP)
            UpdatePickUp(*tourist);
    }
    // Runs even without a tourist or helicopter, so the reward effect always hides once its motion
    // ends.
    UpdateIncomeEffect();
}

void cLevelRescue::SetHeliportLevel(int32_t level)
{
    // Levels are clamped to 0 to 3: level 2 gives 400 × 1.5 = 600, and level 7 is treated as 3,
    // giving 700.
    m_helicopterSpeed = kHelicopterSpeed * (1.0f + 0.25f * float(std::clamp(level, 0, 3)));
}

void cLevelRescue::UpdateAway(float dt)
{
    // Climbing ends only when neither the motion nor the animation named "up" is still playing.
    if (m_state == RESCUE_CLIMBING && !IsPlayingEither(*m_pHelicopter, "up"))
    {
        m_state = RESCUE_FLYING_OFF;
        // Counted here rather than where the field reads input: a menu or a story window that holds the field's
        // input for the whole flight off lost the save.
        CountSavedTourist();
    }
    else if (m_state == RESCUE_FLYING_OFF)
    {
        // The flight off is always straight toward negative x at the current helicopter speed.
        MoveWorld(*m_pHelicopter, {-m_helicopterSpeed * dt, 0.0f, 0.0f});
        cGameObject* machine = m_pHelicopter->FindChild("helicopter");
        const cBoundingBox box = machine ? machine->GetNode().GetWorldBox() : cBoundingBox();
        // The helicopter is hidden, and the rescue becomes idle, only once the box of its
        // "helicopter" child no longer overlaps the logical screen in x and y.
        if (!BoxesOverlapXY(box, ScreenBox()))
        {
            m_pHelicopter->SetVisible(false);
            m_state = RESCUE_IDLE;
        }
    }
    // A drowning that waited for the helicopter takes its turn once the water is clear.
    if (m_state == RESCUE_IDLE && m_waitingDrownings > 0 && !CurrentTourist()->IsVisible())
    {
        // Decremented before Drown runs; if drowning has been disallowed by then, that queued
        // drowning is simply lost.
        --m_waitingDrownings;
        Drown();
    }
}

void cLevelRescue::UpdateSinking(cGameObject& tourist)
{
    if (!m_touristSinking)
    {
        if (IsPlayingEither(tourist, "build"))
            return;
        // The sinking has two phases: first wait for "build" to finish, then play "disappear". The
        // state stays idle throughout, so a click can still start a rescue.
        m_touristSinking = true;
        PlayBoth(tourist, "disappear");
        return;
    }
    if (IsPlayingEither(tourist, "disappear"))
        return;
    // Hiding the tourist ends the drowning without a reward, and lets Update hand control to
    // UpdateAway.
    tourist.SetVisible(false);
    LOG_INFO("The level \"%s\": a tourist drowned", m_level.GetName().c_str());
}

void cLevelRescue::UpdateFlyingIn(cGameObject& tourist, float dt)
{
    const cGameObject* focus = tourist.FindByPath("tourist/focus");
    if (!focus)
        return;
    const cVector3 target = focus->GetNode().GetWorldPosition();
    const cVector3 from = m_pHelicopter->GetNode().GetWorldPosition();
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The step is capped at the remaining distance. With distance 10, speed 400 and dt 0.016, the
    // step is 6.4, which leaves 3.6 and keeps flying; on the next frame the step is 3.6 and the
    // helicopter arrives.
    const float step = std::min(distance, m_helicopterSpeed * dt);
    // The guard avoids dividing by zero when the helicopter is already exactly on the focus.
    if (distance > 0.0f)
        MoveWorld(*m_pHelicopter, {dx / distance * step, dy / distance * step, 0.0f});
    if (distance - step > kArrived)
        return;
    m_state = RESCUE_PICKING_UP;
    PlayBoth(*m_pHelicopter, "safe");
    if (!m_pIncomeTourist)
        return;
    // The reward effect starts at the swimmer's focus, the same point the helicopter flew to.
    m_pIncomeTourist->GetNode().SetWorldMatrix(focus->GetNode().GetWorldMatrix());
    m_pIncomeTourist->SetVisible(true);
    PlayBoth(*m_pIncomeTourist, "income_tourist");
    if (cGameObject* money = m_pIncomeTourist->FindByPath("income/money"))
        money->SetProperty("text", '+' + std::to_string(kRescueReward[size_t(m_drowningIndex)]));
}

void cLevelRescue::UpdatePickUp(cGameObject& tourist)
{
    // The pickup waits until "safe" is no longer playing; after that the state moves on, so the
    // reward below is paid only once per rescue.
    if (IsPlayingEither(*m_pHelicopter, "safe"))
        return;
    PlayBoth(*m_pHelicopter, "up");
    m_state = RESCUE_CLIMBING;
    tourist.SetVisible(false);
    const int32_t reward = kRescueReward[size_t(m_drowningIndex)];
    // The money is paid at pickup, while the award count waits for the flight off.
    GetGamePanelService().GetResources().AddMoney(reward, false);
    LOG_INFO("The level \"%s\": a tourist was rescued, the reward %d is paid", m_level.GetName().c_str(), reward);
}

void cLevelRescue::UpdateIncomeEffect()
{
    if (m_pIncomeTourist && m_pIncomeTourist->IsVisible() && !m_pIncomeTourist->IsMotionPlaying())
        m_pIncomeTourist->SetVisible(false);
}

void cLevelRescue::HoldTourist(bool held)
{
    cGameObject* tourist = CurrentTourist();
    // Only a tourist in the water has a struggle to stop or resume.
    if (!tourist || !tourist->IsVisible())
        return;
    if (held)
    {
        tourist->StopAnimationByName("build");
        tourist->StopMotionByName("build");
        return;
    }
    tourist->ResumeAnimationByName("build");
    tourist->ResumeMotionByName("build");
}

void cLevelRescue::HideTourist()
{
    if (cGameObject* tourist = CurrentTourist())
        tourist->SetVisible(false);
}

bool cLevelRescue::TryStartAtPointer()
{
    cGameObject* tourist = CurrentTourist();
    cGameObject* area = tourist && tourist->IsVisible() ? tourist->FindByPath("tourist/click_area") : nullptr;
    // The pointer's ray is tested in the click area's local space, and Start runs only when it
    // hits.
    return area && area->GetNode().GetCollisionModel().IntersectRay(area->GetLocalPickRay()) && Start();
}

bool cLevelRescue::Start()
{
    cGameObject* current = CurrentTourist();
    if (!current || !current->IsVisible() || m_state != RESCUE_IDLE || !m_pHelicopter)
        return false;
    cGameObject& tourist = *current;
    tourist.StopAnimationByName("build");
    tourist.StopMotionByName("build");
    cGameObject* swimmer = tourist.FindChild("tourist");
    if (swimmer)
        swimmer->SetVisible(false);
    if (cGameObject* rope = tourist.FindChild("rescue"))
        rope->SetVisible(true);
    const cGameObject* focus = swimmer ? swimmer->FindChild("focus") : nullptr;
    // Only the orientation comes from the swimmer's focus, or from the helicopter's own matrix
    // when there is none; the position is always the fixed start point.
    cMatrix world = focus ? focus->GetNode().GetWorldMatrix() : m_pHelicopter->GetNode().GetWorldMatrix();
    world.SetTranslation({kHelicopterStartX, kHelicopterStartY, 0.0f});
    m_pHelicopter->GetNode().SetWorldMatrix(world);
    m_pHelicopter->SetVisible(true);
    // The helicopter flies in showing the first frame of its "safe".
    m_pHelicopter->PlayMotion("safe");
    m_pHelicopter->StopMotionByName("safe");
    m_pHelicopter->PlayAnimation("safe");
    m_pHelicopter->StopAnimationByName("safe");
    m_state = RESCUE_FLYING_IN;
    // Lets CountSavedTourist count this rescue once the helicopter is flying off.
    m_rescueCounted = false;
    m_sounds.Play("helicopter");
    m_sounds.Play("save_tourist");
    LOG_INFO("The level \"%s\": the helicopter flies to the drowning tourist", m_level.GetName().c_str());
    return true;
}

void cLevelRescue::CountSavedTourist()
{
    // Counts only during the flight off and only once per rescue, however many times UpdateAway
    // calls it.
    if (m_state != RESCUE_FLYING_OFF || m_rescueCounted)
        return;
    m_rescueCounted = true;
    cGameState* state = cGameState::GetCurrent();
    const int award = state ? state->CountSavedTourist() : 0;
    // The award number is only shown when a window exists; the count in the game state is made
    // either way.
    cAwardWindow* window = GetAwardWindow();
    if (award != 0 && window)
        window->ShowAward(cFunctorRef(), award);
}
