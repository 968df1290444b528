#pragma once

#include "engine/core/cFunctor.h"
#include "engine/forms/cModalForm.h"

#include <string>
#include <string_view>

// What the three shared message boxes have in common: a modal form built once from its own scene, with a title
// and a message text in a window object of that scene, answered by its buttons or keys.
//
// A box answers only while it is appearing or working: a click or key that reaches it while it disappears (it is
// still visible then, and no longer modal) calls nobody, so every request is answered at most once. Answering
// hides the box before the caller's handler runs, so a handler may ask the same box again and is shown, not
// dropped as a request to a busy box.
class cMessageBoxForm : public cModalForm
{
public:
    // The shared box that goes away is forgotten by the facade (MessageBoxes.h).
    ~cMessageBoxForm() override;

    // Appearing or working: a request to a busy box is dropped.
    bool IsBusy() const;
    // UTF-8 texts of the window's "text_title" and "text_window" objects; nothing when the object is missing.
    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    // The last step of every request: the box moves to the end of its parent's children (drawn and walked last)
    // and is shown.
    void Present();

protected:
    // Builds the box from its scene; a missing scene leaves an empty box (logged) that only keys answer.
    cMessageBoxForm(std::string name, const std::string& sceneName, std::string windowPath);

    // The handler entry of one of the box's own events, for the life of the box.
    cFunctorRef& Slot(std::string_view event) { return GetEventEntry(event); }
    // While busy: hides the box, then calls the handler with a null argument. False when the box was not busy.
    bool Answer(const cFunctorRef& handler);
    // Binds the "on_click" of the window's child `button` to a method of the box.
    template <class Box>
    void BindButton(const char* button, void (Box::*method)(cGameObject*))
    {
        SetChildEventHandler(WindowPath(button), "on_click", MakeFunctor(static_cast<Box*>(this), method));
    }
    // The path of a child of the box's window object.
    std::string WindowPath(std::string_view child) const;
    // The window object; null when the scene has none.
    cGameObject* FindWindow() const { return FindByPath(m_windowPath); }
    void SetWindowText(std::string_view child, const std::string& text);

    // Key edges of this frame (down now, up at the previous input update).
    static bool WasEnterPressed();
    static bool WasEscapePressed();

private:
    std::string m_windowPath;
    // For the log lines of its showing and its answer, which tell a player's log (and the whole-program tests)
    // which box it was.
    std::string m_title;
};
