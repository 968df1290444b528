#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/forms/boxes/cMessageBoxForm.h"

#include <string>
#include <utility>
#include <vector>

// The shared text-entry box: a title, a message, a one-line edit field ("edit_box", an "editbox" object) and the
// buttons OK ("on_accept") and cancel ("on_cancel"), and an optional part "choices" that a request shows or hides.
// Every change of the field's text re-checks it: OK is enabled only while the text holds more than blanks, and the
// "on_edit" handler hears of the change. Enter accepts a valid text; Escape cancels.
//
// The choices are a row across the window (the part's own place gives its height on the screen). Without them the
// window closes up: the rows below take their place, the panel ("frame" and "back") loses the same height from its
// bottom, and the window moves down by half of it so that it stays where it stood in the middle.
class cEditMessageBox : public cMessageBoxForm
{
public:
    cEditMessageBox();

    bool OnInput() override;
    // UTF-8 text of the edit field (which reports the change through its "on_change").
    void SetEditText(const std::string& text);
    // The field's text without leading and trailing blanks, as UTF-8.
    std::string GetEditText();
    // The window's optional part "choices", whatever the content offers beside the text, and the window fitted
    // around what it shows; nothing without the part.
    void SetChoicesVisible(bool visible);
    bool IsTextValid() const { return m_bTextValid; }

private:
    void OnAccept(cGameObject*);
    void OnCancel(cGameObject*);
    void OnTextChanged(cGameObject*);
    cGameObject* EditField() const;
    // The scene's places of the window and its parts, and how far the rows below the choices move up to take
    // their place.
    void NoteLayout();
    void FitWindow(bool choicesShown);

    // The window's own place and each part's, by name, as the scene gives them.
    cMatrix m_windowPlace;
    std::vector<std::pair<std::string, cMatrix>> m_partPlaces;
    float m_choicesRow = 0.0f;
    float m_choicesBand = 0.0f;
    cFunctorRef& m_acceptSlot;
    cFunctorRef& m_cancelSlot;
    cFunctorRef& m_editSlot;
    bool m_bTextValid = false;
};
