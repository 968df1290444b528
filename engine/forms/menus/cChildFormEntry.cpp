/*
 * Holds the pointer to one child form made on demand: Create builds it once through the maker and
 * queues it under the parent, Attach links the form's deletion back to the entry, and
 * BringUpAndShow raises it.
 */
#include "engine/forms/menus/cChildFormEntry.h"

#include "engine/forms/cGameForm.h"
#include "engine/scene/cSceneManager.h"

cChildFormEntry::cChildFormEntry(std::string name, cGameObject* parent)
    : m_onFormDeleted(MakeFunctor(this, &cChildFormEntry::OnFormDeleted))
    , m_pParent(parent)
    , m_name(std::move(name))
{
}

cChildFormEntry::~cChildFormEntry()
{
    if (!m_pForm)
        return;
    // Unhooked first, so deleting the form below cannot fire "on_delete" into an entry that is
    // being destroyed.
    m_pForm->SetEventHandler("on_delete", cFunctorRef());
    if (m_pForm->GetParent())
        m_pForm->RequestDelete();
    else
        delete m_pForm;
}

void cChildFormEntry::Create(tMaker make)
{
    // A second Create, whether a form exists or the maker is still running, does nothing.
    if (m_pForm || m_bCreating)
        return;
    m_bCreating = true;
    Attach(make(m_name));
    if (m_pParent)
        GetSceneManager()->QueueReparent(m_pForm, m_pParent);
}

void cChildFormEntry::Attach(cGameForm* form)
{
    m_bCreating = false;
    m_pForm = form;
    form->SetEventHandler("on_delete", m_onFormDeleted);
    form->SetDeleteWhenClosed(m_bDeleteWhenClosed);
}

void cChildFormEntry::OnFormDeleted(cGameObject*)
{
    m_pForm = nullptr;
}

bool cChildFormEntry::BringUpAndShow()
{
    if (!m_pForm)
        return false;
    m_pForm->MoveWithinParent(false);
    m_pForm->Show();
    return true;
}
