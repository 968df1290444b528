#pragma once

#include "engine/forms/boxes/cMessageBoxForm.h"

#include <string>

// The shared text-entry box: a title, a message, a one-line edit field ("edit_box", an "editbox" object) and the
// buttons OK ("on_accept") and cancel ("on_cancel"), and an optional part "choices" that a request shows or hides.
// Every change of the field's text re-checks it: OK is enabled only while the text holds more than blanks, and the
// "on_edit" handler hears of the change. Enter accepts a valid text; Escape cancels.
class cEditMessageBox : public cMessageBoxForm
{
public:
    cEditMessageBox();

    bool OnInput() override;
    // UTF-8 text of the edit field (which reports the change through its "on_change").
    void SetEditText(const std::string& text);
    // The field's text without leading and trailing blanks, as UTF-8.
    std::string GetEditText();
    // The window's optional part "choices", whatever the content offers beside the text; nothing without it.
    void SetChoicesVisible(bool visible);
    bool IsTextValid() const { return m_bTextValid; }

private:
    void OnAccept(cGameObject*);
    void OnCancel(cGameObject*);
    void OnTextChanged(cGameObject*);
    cGameObject* EditField() const;

    cFunctorRef& m_acceptSlot;
    cFunctorRef& m_cancelSlot;
    cFunctorRef& m_editSlot;
    bool m_bTextValid = false;
};
