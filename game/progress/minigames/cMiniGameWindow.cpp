/*
 * Shared base of the mini-game windows. It builds the form, wires the skip and menu buttons, and
 * reports busyness and destruction to the installed host. Show clears the finished flag and sets
 * the host busy. A game ends when a subclass calls Win or the skip sets the flag, and then
 * UpdateFinished hides the window once it is working and "win" has stopped. OnStateChanged invokes
 * the close callback when the state reaches closed.
 */
#include "game/progress/minigames/cMiniGameWindow.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/input/InputEdges.h"
#include "game/progress/minigames/cMiniGameHost.h"

cMiniGameWindow::cMiniGameWindow(const std::string& name, const cFunctorRef& onClosed, eBusyUntil busyUntil,
                                 cGameObject* parent)
    : cModalForm(name, parent), m_onClosed(onClosed), m_busyUntil(busyUntil)
{
    if (!BuildFormFromScene(*this, name))
        LOG_WARNING("The mini-game scene \"%s\" is missing; the game ends as soon as it shows", name.c_str());
    // A game ends by play or by skip, never because a "working" animation of the scene ran out.
    SetKeepWorking(true);
    // The handlers are bound by path; the skip only sets the finished flag, and the hide follows
    // in UpdateFinished.
    SetChildEventHandler(kSkipButton, "on_click", MakeFunctor(this, &cMiniGameWindow::OnSkip));
    SetChildEventHandler(kMenuButton, "on_click", MakeFunctor(this, &cMiniGameWindow::OnMenu));
}

cMiniGameWindow::~cMiniGameWindow()
{
    // Tells the host to drop this window from its list before the object goes.
    if (cMiniGameHost* host = GetMiniGameHost())
        host->OnWindowDestroyed(this);
}

void cMiniGameWindow::SetHostBusy(bool busy)
{
    if (cMiniGameHost* host = GetMiniGameHost())
        host->SetBusy(busy);
}

void cMiniGameWindow::Show()
{
    cModalForm::Show();
    // Cleared after the base Show, so each showing starts a new game.
    m_bFinished = false;
    SetHostBusy(true);
}

void cMiniGameWindow::Hide()
{
    cModalForm::Hide();
    // BUSY_UNTIL_HIDDEN gives the flag back at the hide; BUSY_UNTIL_CLOSED waits for the closed
    // state below.
    if (m_busyUntil == BUSY_UNTIL_HIDDEN)
        SetHostBusy(false);
}

void cMiniGameWindow::OnStateChanged(uint32_t state)
{
    if (state == STATE_WORKING)
        LogSkipButton();
    if (state != STATE_CLOSED)
        return;
    LOG_INFO("The mini-game \"%s\" has closed", GetName().c_str());
    if (m_busyUntil == BUSY_UNTIL_CLOSED)
        SetHostBusy(false);
    // The window's address goes to the callback as an integer, which the receiver must cast back.
    InvokeFunctor(m_onClosed, reinterpret_cast<uintptr_t>(this));
}

// Where the player finds the way out, once the window has come in and its world positions hold.
void cMiniGameWindow::LogSkipButton() const
{
    const cGameObject* skip = FindByPath(kSkipButton);
    if (!skip)
        return;
    const cVector3 at = skip->GetNode().GetWorldPosition();
    LOG_INFO("The mini-game \"%s\" is open; its skip button at (%.0f, %.0f)", GetName().c_str(), at.x, at.y);
}

void cMiniGameWindow::OnMenu(cGameObject*)
{
    if (cMiniGameHost* host = GetMiniGameHost())
        host->OnMainMenu();
}

void cMiniGameWindow::PlayBoth(cGameObject& object, const std::string& name)
{
    object.PlayMotion(name);
    object.PlayAnimation(name);
}

bool cMiniGameWindow::IsPlayingEither(const cGameObject& object, const std::string& name)
{
    // Either one counts, so a wait lasts as long as the longer of the motion and the animation.
    return object.IsMotionPlayingByName(name) || object.IsAnimationPlaying(name);
}

void cMiniGameWindow::Win()
{
    m_bFinished = true;
    // Played over the whole window's subtree; UpdateFinished waits for it before hiding.
    PlayBoth(*this, kWin);
}

bool cMiniGameWindow::UpdateFinished()
{
    if (!m_bFinished)
        return false;
    // Nothing happens while the window is still coming in or going out; after a skip "win" never
    // plays, so the hide comes at the first working update.
    if (GetState() == STATE_WORKING && !IsPlayingEither(*this, kWin))
        Hide();
    return true;
}

bool cMiniGameWindow::IsClick()
{
    return InputEdges::WasMousePressed(0);
}
