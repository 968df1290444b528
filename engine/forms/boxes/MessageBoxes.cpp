/*
 * Keeps one pointer per box kind in an atomic slot. CreateMessageBoxes fills the empty slots and
 * queues each new box under the scene root. Each Show function fetches its box only when the box
 * is not busy, fills it, binds the handlers and presents it. ForgetMessageBox clears the slot of a
 * box being destroyed, and every other function reads the slots and treats a null one as no box.
 */
#include "engine/forms/boxes/MessageBoxes.h"

#include "engine/core/text/StringEncoding.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "engine/scene/cSceneManager.h"

#include <algorithm>
#include <atomic>

namespace {

// Null until CreateMessageBoxes stores a new box, and null again once ForgetMessageBox is told
// that box is going away.
std::atomic<cOkMessageBox*> g_pOkBox{nullptr};
std::atomic<cYesNoMessageBox*> g_pQuestionBox{nullptr};
std::atomic<cEditMessageBox*> g_pEditBox{nullptr};

// Creates the box when it does not exist and hands it to the scene root's queue, once.
template <class Box>
void CreateBox(std::atomic<Box*>& slot)
{
    if (slot.load())
        return;
    Box* box = new Box();
    // The slot is stored before the reparent is queued, so the getters return the box even before
    // the scene root adopts it.
    slot.store(box);
    cSceneManager* scene = GetSceneManager();
    scene->QueueReparent(box, &scene->GetRoot());
}

// The box when it exists and takes a request.
template <class Box>
Box* Ready(const std::atomic<Box*>& slot)
{
    // A box that is appearing or working counts as absent, so the new request is dropped instead
    // of overwriting the texts and handlers of the request it shows.
    Box* box = slot.load();
    return box && !box->IsBusy() ? box : nullptr;
}

void Fill(cMessageBoxForm& box, const std::u16string& title, const std::u16string& text)
{
    box.SetTitle(ToUtf8(title));
    box.SetText(ToUtf8(text));
}

template <class Box>
void Forget(std::atomic<Box*>& slot, const cGameObject* box)
{
    // Only a slot that holds this very object is cleared. The compare-exchange leaves a slot alone
    // if it changed after the load.
    Box* current = slot.load();
    if (current && static_cast<const cGameObject*>(current) == box)
        slot.compare_exchange_strong(current, nullptr);
}

void HideIfVisible(cMessageBoxForm* box)
{
    if (box && box->IsVisible())
        box->Hide();
}

} // namespace

void CreateMessageBoxes()
{
    CreateBox(g_pOkBox);
    CreateBox(g_pQuestionBox);
    CreateBox(g_pEditBox);
}

void CloseMessageBoxes()
{
    HideIfVisible(g_pOkBox.load());
    HideIfVisible(g_pQuestionBox.load());
    HideIfVisible(g_pEditBox.load());
}

bool IsMessageBoxShown()
{
    const cMessageBoxForm* boxes[] = {g_pOkBox.load(), g_pQuestionBox.load(), g_pEditBox.load()};
    return std::any_of(std::begin(boxes), std::end(boxes),
                       [](const cMessageBoxForm* box) { return box && box->IsVisible(); });
}

void ShowMessageBox(const std::u16string& title, const std::u16string& text)
{
    ShowMessageBoxWithHandler(title, text, cFunctorRef());
}

void ShowMessageBoxWithHandler(const std::u16string& title, const std::u16string& text, const cFunctorRef& onOk)
{
    cOkMessageBox* box = Ready(g_pOkBox);
    if (!box)
        return;
    Fill(*box, title, text);
    // Rebinding on every request keeps an earlier request's handler from answering this one.
    box->SetEventHandler("on_ok", onOk);
    box->Present();
}

void ShowQuestionBox(const std::u16string& title, const std::u16string& text, const cFunctorRef& onYes,
                     const cFunctorRef& onNo)
{
    cYesNoMessageBox* box = Ready(g_pQuestionBox);
    if (!box)
        return;
    Fill(*box, title, text);
    box->SetEventHandler("on_yes", onYes);
    box->SetEventHandler("on_no", onNo);
    box->Present();
}

void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                 const cFunctorRef& onAccept, const cFunctorRef& onCancel, const cFunctorRef& onEdit,
                 eEditBoxChoices choices)
{
    cEditMessageBox* box = Ready(g_pEditBox);
    if (!box)
        return;
    box->SetEventHandler("on_accept", onAccept);
    box->SetEventHandler("on_cancel", onCancel);
    box->SetEventHandler("on_edit", onEdit);
    Fill(*box, title, text);
    box->SetEditText(initialText);
    // Hiding also refits the window, so the rows below the choices close up.
    box->SetChoicesVisible(choices == eEditBoxChoices::Shown);
    box->Present();
}

std::string GetEditBoxText()
{
    cEditMessageBox* box = g_pEditBox.load();
    return box ? box->GetEditText() : std::string();
}

cOkMessageBox* GetOkMessageBox()
{
    return g_pOkBox.load();
}

cYesNoMessageBox* GetQuestionBox()
{
    return g_pQuestionBox.load();
}

cEditMessageBox* GetEditBox()
{
    return g_pEditBox.load();
}

// Every slot is tested, because the caller passes only its base object and not which kind of box
// it is.
void ForgetMessageBox(const cGameObject* box)
{
    Forget(g_pOkBox, box);
    Forget(g_pQuestionBox, box);
    Forget(g_pEditBox, box);
}
