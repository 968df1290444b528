/*
 * Shows a page from its scene and binds "back/ok" to Hide. A press that misses the page also hides
 * it. Show makes the manager busy, Hide clears it and calls the script back, and the destructor
 * drops the window from the manager's open list.
 */
#include "game/flow/dialogs/cDocumentWindow.h"

#include "engine/scene/input/InputEdges.h"
#include "engine/scene/picking/cCollisionModel.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/flow/dialogs/cDialogManager.h"

cDocumentWindow::cDocumentWindow(const std::string& name, cScriptCallback callback, cGameObject* parent)
    : cModalForm(name, parent), m_callback(std::move(callback))
{
    LoadFormScene(*this, name);
    m_pBack = FindChild("back");
    SetChildEventHandler("back/ok", "on_click", MakeFunctor(this, &cDocumentWindow::OnOk));
}

cDocumentWindow::~cDocumentWindow()
{
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->ForgetWindow(this);
}

bool cDocumentWindow::IsClickBesideThePage()
{
    if (!InputEdges::WasMousePressed(0))
        return false;
    // The pick ray in back's local space is tested against its collision model. A press only
    // counts as beside the page when the ray misses, or when there is no back.
    return !m_pBack || !m_pBack->GetNode().GetCollisionModel().IntersectRay(m_pBack->GetLocalPickRay());
}

bool cDocumentWindow::OnInput()
{
    if (IsClickBesideThePage())
        Hide();
    return cModalForm::OnInput();
}

void cDocumentWindow::Show()
{
    cModalForm::Show();
    cDialogManager::GetInstance()->SetBusy(true);
}

void cDocumentWindow::Hide()
{
    // Any other state returns early, so the script is called back at most once per showing.
    if (GetState() != STATE_APPEAR && GetState() != STATE_WORKING)
        return;
    cModalForm::Hide();
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->SetBusy(false);
    m_callback.Call();
}
