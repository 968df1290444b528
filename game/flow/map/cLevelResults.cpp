/*
 * Shows the modal results window for a finished level and fills its rows from the location
 * description (set beforehand with SetDescription) and the current game state. After that, each
 * frame moves one step through the "show_N" animations. m_stage is the shared state: ShowForMedal
 * resets it to 0, AdvanceStage raises it one step once the running animation has ended, and a left
 * click jumps it to kAllShown. OnOkClick does nothing until m_stage is kAllShown. The result music
 * starts once per showing, and only after the "level_complete" sound has stopped.
 */
#include "game/flow/map/cLevelResults.h"

#include "engine/core/cLogger.h"
#include "engine/core/text/TextUtils.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/cGameState.h"

#include <array>

namespace {

constexpr const char* kLineSound = "result_line";
constexpr const char* kResultMusic = "track02game";
// The animation that ends each stage and whether its start plays the line sound; stage 5 ends with "show_all".
struct cStageStep
{
    const char* current;
    const char* next;
    bool sound;
};
// Indexed by m_stage. At stage 0 no animation runs yet, so the step waits for the form to reach
// STATE_WORKING. Each later step waits until both the motion and the animation named in "current"
// have stopped. Trace: 0 plays show_1 with the line sound, then 1 plays show_2, 2 plays show_3 and
// 3 plays show_4, each with the sound. 4 plays show_5 and 5 plays show_all silently, which leaves
// m_stage at 6, kAllShown.
constexpr std::array<cStageStep, 6> kStages = {{
    {nullptr, "show_1", true},
    {"show_1", "show_2", true},
    {"show_2", "show_3", true},
    {"show_3", "show_4", true},
    {"show_4", "show_5", false},
    {"show_5", "show_all", false},
}};

// A null window or a path not found sets nothing and does not fail.
void SetPathText(cGameObject* window, const char* path, const std::string& text)
{
    if (cGameObject* object = window ? window->FindByPath(path) : nullptr)
        object->SetProperty("text", text);
}

// Without an installed resource panel, the result is the no-medal value, so the window shows rank
// 1.
int32_t RunningLevelMedal()
{
    const cResourcePanel* resources = cResourcePanel::GetInstalled();
    return resources ? resources->GetMedal() : cResourcePanel::kNoMedal;
}

} // namespace

// m_onClose is bound to the "on_close" entry here, once. A scene that is missing is only logged,
// so m_pWindow may be null and every later use checks it.
cLevelResults::cLevelResults(cGameObject* parent) : cModalForm(kName), m_onClose(GetEventEntry("on_close"))
{
    if (!LoadFormScene(*this, kScene))
        LOG_ERROR("The results window's scene \"%s\" is missing: the window shows nothing", kScene);
    m_pWindow = FindChild("window_results");
    SetChildEventHandler("window_results/ok", "on_click", MakeFunctor(this, &cLevelResults::OnOkClick));
    SetSortRecursive(50);
    // The slot points at this window until the destructor runs. The destructor clears it only if
    // it still holds this window, so a newer window's registration survives.
    s_current.Set(this);
    UpdateHierarchy(true, false);
    // After these moves each value sits under its "line_N" object, which is where ShowForMedal's
    // paths look for it (for example "line_4/time"). If either the object or the line is missing,
    // the object stays where the scene put it.
    MoveUnderLine("time", "line_4");
    MoveUnderLine("rp", "line_3");
    MoveUnderLine("rp_sum", "line_5");
    MoveUnderLine("money_sum", "line_5");
    MoveUnderLine("money", "line_1");
    MoveUnderLine("bonus", "line_2");
    // The move under the parent is queued, not done at once.
    if (parent)
        GetSceneManager()->QueueReparent(this, parent, cFunctorRef());
}

cLevelResults::~cLevelResults()
{
    s_current.ResetIf(this);
}

void cLevelResults::MoveUnderLine(const char* object, const char* line)
{
    cGameObject* moved = FindChild(object);
    cGameObject* target = m_pWindow ? m_pWindow->FindChild(line) : nullptr;
    if (moved && target)
        moved->SetParent(target, true);
}

int cLevelResults::RankOfMedal(int32_t medal)
{
    // Any value other than the three medals, the no-medal value included, ranks 1, which gives the
    // plain completion's points.
    switch (medal)
    {
    case cResourcePanel::kGold: return 4;
    case cResourcePanel::kSilver: return 3;
    case cResourcePanel::kBronze: return 2;
    default: return 1;
    }
}

void cLevelResults::Show()
{
    ShowForMedal(RunningLevelMedal());
}

void cLevelResults::ShowForMedal(int32_t medal)
{
    cModalForm::Show();
    m_bMusicStarted = false;
    const int rank = RankOfMedal(medal);
    if (m_pWindow)
    {
        // The mark at index i shows only when i equals the medal: 0 shows "done", 1 "gold", 2
        // "silver", 3 "bronze". A medal outside 0..3 shows no mark.
        const char* const medals[] = {"done", "gold", "silver", "bronze"};
        for (int32_t i = 0; i < 4; ++i)
            if (cGameObject* mark = m_pWindow->FindChild(medals[i]))
                mark->SetVisible(i == medal);
    }
    const cGameState* state = cGameState::GetCurrent();
    if (cGameObject* time = m_pWindow ? m_pWindow->FindByPath("line_4/time") : nullptr)
        SetTimeText(state ? state->m_fLevelTime : 0.0f, time);
    // The bonus is the rank's points minus the plain points. Example: if rank 1 gives 100 and gold
    // (rank 4) gives 160, the rows read "100", the signed text of 60, and "160". With no medal the
    // bonus is 0.
    const int32_t common = m_description.GetResearchPointsFor(1);
    const int32_t bonus = m_description.GetResearchPointsFor(rank) - common;
    SetPathText(m_pWindow, "line_1/money", std::to_string(common));
    SetPathText(m_pWindow, "line_2/bonus", SignedNumberText(bonus));
    SetPathText(m_pWindow, "line_5/rp_sum", std::to_string(m_description.GetResearchPointsFor(rank)));
    // The level has already added this result's points: the row shows what the player now has to spend.
    SetPathText(m_pWindow, "line_3/rp", std::to_string(state ? state->GetPurse().GetResearchPoints() : 0));
    // Restarting at stage 0 makes AdvanceStage wait for the "start" appearance to reach
    // STATE_WORKING before "show_1" plays.
    m_stage = 0;
    PlayMotion("start");
    PlayAnimation("start");
}

void cLevelResults::Hide()
{
    cModalForm::Hide();
    // Clearing the flag lets the next showing start the music again.
    m_bMusicStarted = false;
}

void cLevelResults::PlayStage(const char* name)
{
    PlayMotion(name);
    PlayAnimation(name);
}

void cLevelResults::AdvanceStage()
{
    if (m_stage >= kAllShown)
        return;
    const cStageStep& step = kStages[size_t(m_stage)];
    // A stage counts as ready only when both its motion and its animation have stopped. Otherwise
    // the next line would start over one that is still playing.
    const bool ready = step.current ? !IsMotionPlayingByName(step.current) && !IsAnimationPlaying(step.current)
                                    : GetState() == STATE_WORKING;
    if (!ready)
        return;
    if (step.sound)
        GetSceneManager()->GetSound().PlaySound(kLineSound, false, 0.0f, 1.0f);
    PlayStage(step.next);
    // Update calls this once per frame, so at most one line starts per frame.
    ++m_stage;
}

void cLevelResults::Update(float dt)
{
    cModalForm::Update(dt);
    // Hide clears the flag while the window still fades out; the music must not start again then, over the music
    // of the map that opens behind it.
    const bool shown = GetState() == STATE_APPEAR || GetState() == STATE_WORKING;
    cSoundService& sound = GetSceneManager()->GetSound();
    // Waiting until "level_complete" is silent keeps the result music from cutting into that
    // sound.
    if (shown && !m_bMusicStarted && !sound.IsSoundPlaying("level_complete"))
    {
        m_bMusicStarted = true;
        sound.PlayMusic(kResultMusic);
    }
    AdvanceStage();
}

bool cLevelResults::OnInput()
{
    // Clicks before STATE_WORKING are ignored. The click still passes on to the base input below,
    // so it can also reach the "ok" button.
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton) && GetState() == STATE_WORKING)
    {
        PlayStage("show_all");
        // Setting kAllShown stops AdvanceStage and unlocks OnOkClick.
        m_stage = kAllShown;
    }
    return cModalForm::OnInput();
}

void cLevelResults::OnOkClick(cGameObject*)
{
    // OK does nothing while lines are still appearing. "on_close" fires before the window starts
    // hiding.
    if (m_stage != kAllShown)
        return;
    FireEntry(m_onClose);
    Hide();
}
