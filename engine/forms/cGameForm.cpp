#include "engine/forms/cGameForm.h"

#include "engine/core/cLogger.h"
#include "engine/forms/ButtonPositions.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cSoundService.h"

namespace {

const char* const kStateNames[] = {"", "appear", "working", "disappear", ""};

void PlayFormSound(const std::string& sound)
{
    if (!sound.empty())
        GetSceneManager()->GetSound().PlaySound(sound, false, 0.0f, 1.0f);
}

// A form that closes while the scene goes (or after) has no layer left to leave.
void SetRenderLayer(cGameObject& form, bool on)
{
    if (cSceneManager::IsCreated())
        GetSceneManager()->GetRenderer().SetLayer(form, on);
}

} // namespace

cGameForm::cGameForm(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
{
    SetVisible(false);
}

void cGameForm::Show()
{
    PlayFormSound(m_appearSound);
    if (!m_music.empty())
        GetSceneManager()->GetSound().PlayMusic(m_music);
    // Before the state: a form that its subclass shows on appearing comes above this one.
    if (m_bLayered)
        SetRenderLayer(*this, true);
    SelectState(STATE_APPEAR);
}

void cGameForm::Hide()
{
    PlayFormSound(m_disappearSound);
    SelectState(STATE_DISAPPEAR);
}

void cGameForm::SelectState(uint32_t state)
{
    if (state > STATE_CLOSED)
    {
        LOG_INFO("cGameForm::SelectState : unknown state %i received", static_cast<int>(state));
        return;
    }
    // Before the state's change: a handler of the close may show the form again, and keeps its layer then.
    if (m_bLayered && (state == STATE_HIDDEN || state == STATE_CLOSED))
        SetRenderLayer(*this, false);
    m_state = state;
    switch (state)
    {
    case STATE_HIDDEN:
        SetVisible(false);
        break;
    case STATE_APPEAR:
    case STATE_WORKING:
    case STATE_DISAPPEAR:
        SetVisible(true);
        m_bStateAnimationFound = PlayStateAnimation(kStateNames[state]);
        if (state == STATE_WORKING && m_bKeepWorking)
            m_bStateAnimationFound = false;
        break;
    case STATE_CLOSED:
        SetVisible(false);
        if (m_bDeleteWhenClosed)
            RequestDelete();
        OnClosed();
        break;
    }
    // A working form takes its clicks where its buttons now stand; logged before a subclass hears of the state, so
    // that what it shows then (a box over the form) comes after in the log.
    if (state == STATE_WORKING)
        LogButtonPositions(*this);
    OnStateChanged(state);
}

bool cGameForm::PlayStateAnimation(const std::string& name)
{
    if (!(m_bWorkingMotionOnly && name == kStateNames[STATE_WORKING]))
        PlayAnimation(name);
    PlayMotion(name);
    return IsStatePlaying(name);
}

bool cGameForm::IsStatePlaying(const std::string& name) const
{
    return IsAnimationPlaying(name) || IsMotionPlayingByName(name);
}

bool cGameForm::StateAnimationDone(const std::string& name) const
{
    return !m_bStateAnimationFound || !IsStatePlaying(name);
}

bool cGameForm::UpdateAppear(float)
{
    return StateAnimationDone(kStateNames[STATE_APPEAR]);
}

bool cGameForm::UpdateDisappear(float)
{
    return StateAnimationDone(kStateNames[STATE_DISAPPEAR]);
}

bool cGameForm::UpdateWorking(float)
{
    return m_bStateAnimationFound && !IsAnyAnimationPlaying() && !IsMotionPlaying();
}

void cGameForm::Update(float dt)
{
    cGameObject::Update(dt);
    switch (m_state)
    {
    case STATE_APPEAR:
        if (UpdateAppear(dt))
            SelectState(STATE_WORKING);
        break;
    case STATE_WORKING:
        if (UpdateWorking(dt))
            SelectState(STATE_DISAPPEAR);
        break;
    case STATE_DISAPPEAR:
        if (UpdateDisappear(dt))
            SelectState(STATE_CLOSED);
        break;
    case STATE_CLOSED:
        SelectState(STATE_HIDDEN);
        break;
    default:
        break;
    }
}

void cGameForm::SetChildEventHandler(std::string_view path, std::string_view event, const cFunctorRef& handler)
{
    if (cGameObject* child = FindByPath(path))
        child->SetEventHandler(event, handler);
}

bool cGameForm::SetDescendantEventHandler(std::string_view name, std::string_view event,
                                          const cFunctorRef& handler)
{
    cGameObject* descendant = FindDescendant(name);
    if (!descendant)
        return false;
    descendant->SetEventHandler(event, handler);
    return true;
}
