#include "engine/forms/boxes/cEditMessageBox.h"

#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/TextUtils.h"

namespace {

const char* const kEditField = "edit_box";

} // namespace

cEditMessageBox::cEditMessageBox()
    : cMessageBoxForm("Edit Box", "edit_box", "window_profile_small_q")
    , m_acceptSlot(Slot("on_accept"))
    , m_cancelSlot(Slot("on_cancel"))
    , m_editSlot(Slot("on_edit"))
{
    BindButton("ok", &cEditMessageBox::OnAccept);
    BindButton("cancel", &cEditMessageBox::OnCancel);
    SetChildEventHandler(WindowPath(kEditField), "on_change", MakeFunctor(this, &cEditMessageBox::OnTextChanged));
}

bool cEditMessageBox::OnInput()
{
    if (WasEnterPressed() && m_bTextValid)
        Answer(m_acceptSlot);
    else if (WasEscapePressed())
        Answer(m_cancelSlot);
    return false;
}

cGameObject* cEditMessageBox::EditField() const
{
    return FindByPath(WindowPath(kEditField));
}

void cEditMessageBox::SetEditText(const std::string& text)
{
    SetWindowText(kEditField, text);
}

std::string cEditMessageBox::GetEditText()
{
    cGameObject* field = EditField();
    return field ? ToUtf8(TrimBlanks(ToWide(field->GetPropertyString("text")))) : std::string();
}

void cEditMessageBox::SetChoicesVisible(bool visible)
{
    if (cGameObject* choices = FindByPath(WindowPath("choices")))
        choices->SetVisible(visible);
}

void cEditMessageBox::OnTextChanged(cGameObject*)
{
    m_bTextValid = !GetEditText().empty();
    if (cGameObject* ok = FindByPath(WindowPath("ok")))
        ok->SetEnabled(m_bTextValid);
    InvokeFunctor(m_editSlot, 0);
}

void cEditMessageBox::OnAccept(cGameObject*)
{
    Answer(m_acceptSlot);
}

void cEditMessageBox::OnCancel(cGameObject*)
{
    Answer(m_cancelSlot);
}
