#include "game/progress/awards/cAwardWindow.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/progress/AwardTable.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/cGameState.h"
#include "game/services/cServiceSlot.h"

#include <algorithm>

namespace {

constinit cServiceSlot<cAwardWindow> g_awardWindow("award window");

} // namespace

cAwardWindow* GetAwardWindow()
{
    return g_awardWindow.Find();
}

cAwardWindow::cAwardWindow(cGameObject* parent) : cModalForm(kName)
{
    if (!BuildFormFromScene(*this, kScene))
        LOG_ERROR("The award window's scene \"%s\" is missing: awards show an empty window", kScene);
    SetChildEventHandler("parent/ok", "on_click", MakeFunctor(this, &cAwardWindow::OnOkClick));
    g_awardWindow.Set(this);
    GetSceneManager()->QueueReparent(this, parent);
}

cAwardWindow::~cAwardWindow()
{
    g_awardWindow.ResetIf(this);
}

void cAwardWindow::SetRoom(cAwardRoom* room)
{
    m_pRoom = room;
    if (m_pRoom)
        m_pRoom->GetEventEntry("on_landed") = MakeFunctor(this, &cAwardWindow::OnLanded);
}

void cAwardWindow::ShowAward(const cFunctorRef& closeHandler, int32_t id)
{
    m_closeHandler = closeHandler;
    FillAward(id);
}

bool cAwardWindow::IsOnScreen() const
{
    return IsVisible() || (m_pRoom && m_pRoom->IsVisible());
}

bool cAwardWindow::IsBusy() const
{
    return m_shown != 0 || (m_pRoom && m_pRoom->IsFlying());
}

void cAwardWindow::FillAward(int32_t id)
{
    if (id < 1 || id > kAwardCount)
    {
        LOG_ERROR("Award %d does not exist (1 to %d): nothing is presented", id, kAwardCount);
        return;
    }
    Enqueue(id);
    // The cup of all cups is granted with the tenth award and would otherwise only turn up on the shelf.
    if (const cGameState* state = cGameState::GetCurrent(); state && state->BroughtAllCups(id))
        Enqueue(kAllCupsAward);
}

void cAwardWindow::Enqueue(int32_t id)
{
    // Each award is presented once: a caller that presents the cup of all cups itself finds it on its way.
    if (id == m_shown || std::find(m_waiting.begin(), m_waiting.end(), id) != m_waiting.end())
        return;
    if (IsBusy())
    {
        m_waiting.push_back(id);
        KeepOffShelf(id);
        return;
    }
    Present(id);
}

void cAwardWindow::KeepOffShelf(int32_t id)
{
    if (m_pRoom)
        m_pRoom->KeepOffShelf(AwardName(id - 1));
}

void cAwardWindow::Present(int32_t id)
{
    m_shown = id;
    if (m_pRoom && !m_pRoom->IsVisible())
        m_pRoom->Show();
    KeepOffShelf(id);
    for (const int32_t waiting : m_waiting)
        KeepOffShelf(waiting);
    cModalForm::Show();
    const std::string name = AwardName(id - 1);
    if (cGameObject* awards = FindChild("awards"))
        for (cGameObject* award : awards->GetChildren())
            award->SetVisible(award->GetName() == name);
    if (cGameObject* description = FindByPath("parent/description"))
        description->SetProperty("text_id", "awards\\" + name + "_descr");
    GetSceneManager()->GetSound().PlaySound(kSound, false, 0.0f, 1.0f);
    if (m_pHints)
        m_pHints->HideHint();
    LOG_INFO("The award \"%s\" is presented", name.c_str());
}

void cAwardWindow::OnOkClick(cGameObject*)
{
    cModalForm::Hide();
    m_shown = 0;
    cGameObject* awards = FindChild("awards");
    cGameObject* shown = nullptr;
    if (awards)
        for (cGameObject* award : awards->GetChildren())
            if (!shown && award->IsVisible())
                shown = award;
    if (shown && m_pRoom)
    {
        // Handed over, not shared: an award presented later without a handler must not run this one again.
        if (m_closeHandler)
            m_pRoom->GetEventEntry("on_close") = m_closeHandler;
        m_closeHandler = cFunctorRef();
        m_pRoom->FlyAward(shown);
    }
    m_pHints = nullptr;
    if (!IsBusy())
        OnLanded(nullptr);
}

// What shows now is the room (or the next award's window): the whole-program tests wait for this line.
void cAwardWindow::OnClosed()
{
    LOG_INFO("The award window has gone");
}

// The award on its place: the next waiting one comes.
void cAwardWindow::OnLanded(cGameObject*)
{
    if (m_waiting.empty() || m_shown != 0)
        return;
    const int32_t next = m_waiting.front();
    m_waiting.pop_front();
    Present(next);
}
