/*
 * Plays one dialog frame by frame. Show resets the step cursor and makes the manager busy. Each
 * Update counts the line timer down and runs steps in a loop while the flags allow it. Speak and
 * RunCommand set m_bAdvance, m_bWaiting, m_bWaitForClick and m_timer, which gate the next pass,
 * and OnInput turns an accepted click into an advance. Within a frame, PrepareInput clears
 * m_bInputSeen, OnInput sets it when the input walk reaches this window, and Update reads it. Hide
 * clears busy and calls the script back.
 */
#include "game/flow/dialogs/cDialogPlayer.h"

#include "engine/core/text/StringEncoding.h"
#include "engine/core/cLogger.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/flow/dialogs/cDialogManager.h"

namespace {

constexpr const char* kShow = "show";
constexpr const char* kHide = "hide";
constexpr const char* kStart = "start";

cSoundService& Sound()
{
    return GetSceneManager()->GetSound();
}

// The manager may be gone at shutdown; then there is no flag to set.
void SetBusy(bool busy)
{
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->SetBusy(busy);
}

} // namespace

cDialogPlayer::cDialogPlayer(const std::string& name, cScriptCallback callback, std::vector<cDialogStep> steps,
                             cGameObject* parent)
    : cModalForm(name, parent), m_steps(std::move(steps)), m_callback(std::move(callback))
{
    LoadFormScene(*this, name);
}

cDialogPlayer::~cDialogPlayer()
{
    // Leaving the open list here means CloseAll never reaches a player that is already destroyed.
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->ForgetWindow(this);
}

void cDialogPlayer::PlayOn(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    object->PlayMotion(name);
    object->PlayAnimation(name);
}

void cDialogPlayer::Show()
{
    cModalForm::Show();
    // Resetting here makes a second Show replay the dialog from its first step.
    m_next = 0;
    m_pSpeaker = nullptr;
    PlayOn(this, kStart);
    m_bAdvance = true;
    m_waitAnimation.clear();
    m_stepSound.clear();
    // With the timer at 0 and m_bAdvance true, the first Update with dt 0.016 sees 0 - 0.016 < 0,
    // leaves the timer at -0.016 and runs the first step. With dt 0 the timer stays 0, which is
    // not below zero, so nothing runs.
    m_timer = 0.0f;
    m_bWaitForClick = false;
    SetBusy(true);
}

void cDialogPlayer::Hide()
{
    cModalForm::Hide();
    SetBusy(false);
    m_callback.Call();
}

void cDialogPlayer::OnStateChanged(uint32_t state)
{
    // A hidden or closed player stops being modal, so input reaches the windows beneath it.
    if (state == STATE_HIDDEN || state == STATE_CLOSED)
        SetModal(false);
}

void cDialogPlayer::PrepareInput()
{
    m_bInputSeen = false;
}

bool cDialogPlayer::IsReadyForClick() const
{
    if (m_bWaitForClick)
        return true;
    // After a command m_pSpeaker is null, so clicks are ignored unless a "wait_click" is in force.
    return m_pSpeaker && !m_pSpeaker->IsMotionPlayingByName(kShow) && !m_pSpeaker->IsAnimationPlaying(kShow);
}

bool cDialogPlayer::OnInput()
{
    m_bInputSeen = true;
    if (IsReadyForClick() && InputEdges::WasMousePressed(0))
    {
        m_bWaitForClick = false;
        // The timer is set to 0, so this frame's Update leaves it negative and the step loop may
        // run again.
        m_timer = 0.0f;
        m_bAdvance = true;
    }
    return cModalForm::OnInput();
}

bool cDialogPlayer::IsWaitBusy() const
{
    if (!m_waitAnimation.empty() && (IsMotionPlayingByName(m_waitAnimation) || IsAnimationPlaying(m_waitAnimation)))
        return true;
    return !m_stepSound.empty() && Sound().IsSoundPlaying(m_stepSound);
}

void cDialogPlayer::Update(float dt)
{
    // Covered by another modal window (the input walk did not reach this one): time stands still.
    if (!m_bInputSeen)
        dt = 0.0f;
    cModalForm::Update(dt);
    // This fires only when the timer crosses zero. For example, 0.01 minus 0.016 gives -0.006 and
    // sets the flag, but once the timer is negative the first test fails.
    if (m_timer >= 0.0f && m_timer - dt < 0.0f)
        m_bAdvance = true;
    m_timer -= dt;
    if (m_bWaiting)
    {
        if (IsWaitBusy())
            return;
        m_bWaiting = false;
    }
    // Commands other than "wait_click" set m_bAdvance back, so several of them run in one frame. A
    // line leaves it cleared and sets the timer to 10, which stops the loop.
    while (m_timer < 0.0f && !m_bWaiting && m_bAdvance && m_next < m_steps.size())
        RunStep(m_steps[m_next++]);
    // The last line stays, like every other, until it is clicked away or its time is up.
    const bool lastStepDone = m_next >= m_steps.size() && m_timer < 0.0f && m_bAdvance;
    // A pending wait also keeps the window open after the last step.
    if (GetState() == STATE_WORKING && !m_bWaiting && lastStepDone)
        Hide();
}

void cDialogPlayer::RunStep(const cDialogStep& step)
{
    // Each kind of step sets the flag back itself when the dialog should go on at once.
    m_bAdvance = false;
    if (step.IsCommand())
        RunCommand(step);
    else
        Speak(step);
}

void cDialogPlayer::Speak(const cDialogStep& step)
{
    cGameObject* speaker = FindChild(step.name);
    // The same speaker twice in a row replays no hide or show, only the text. A name with no
    // matching child hides the previous speaker, shows no text and leaves no speaker, so only the
    // timer ends that line.
    if (speaker != m_pSpeaker)
    {
        PlayOn(m_pSpeaker, kHide);
        PlayOn(speaker, kShow);
    }
    if (cGameObject* text = speaker ? speaker->FindChild("text") : nullptr)
        text->SetProperty("text", ToUtf8(step.text));
    m_pSpeaker = speaker;
    m_timer = kLineTime;
}

void cDialogPlayer::RunCommand(const cDialogStep& step)
{
    // Every command hides the current speaker, so the next line plays "show" again.
    PlayOn(m_pSpeaker, kHide);
    m_pSpeaker = nullptr;
    const std::string argument = ToUtf8(step.text);
    if (step.keyword == "animation")
    {
        // The animation plays on the window itself and is kept for a later "wait". The sound is
        // cleared, so that wait watches only this animation.
        m_waitAnimation = argument;
        PlayOn(this, argument);
        m_stepSound.clear();
        m_bAdvance = true;
    }
    else if (step.keyword == "sound")
    {
        // Only the name is stored here; a later "wait" polls IsSoundPlaying on it.
        m_stepSound = argument;
        m_waitAnimation.clear();
        m_bAdvance = true;
    }
    else if (step.keyword == "wait")
    {
        m_bAdvance = true;
        // Update then returns early each frame until IsWaitBusy reports false.
        m_bWaiting = true;
    }
    else if (step.keyword == "wait_click")
    {
        m_bWaiting = true;
        // m_bAdvance stays false, so even after the wait ends the loop stops until a click. The
        // wait also lasts while the last animation or sound plays.
        m_bWaitForClick = true;
    }
    else if (step.keyword == "music")
    {
        Sound().PlayMusic(argument);
        m_bAdvance = true;
    }
    else
    {
        // The dialog would stand still for ever: the step is skipped instead.
        LOG_WARNING("Dialog \"%s\": the command \"%s\" is unknown; it is skipped", GetName().c_str(),
                    step.keyword.c_str());
        m_bAdvance = true;
    }
}
