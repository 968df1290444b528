#pragma once

#include "engine/core/cFunctor.h"

#include <string>

class cGameObject;
class cEditMessageBox;
class cOkMessageBox;
class cYesNoMessageBox;

// The message-box facade: the only way game code asks the player something. There is one shared box of each
// kind; a request fills it, binds the caller's handlers (an empty reference clears the binding) and shows it.
// A request is dropped, and its handlers never called, while that box is appearing or working, and before the
// boxes exist. Every handler is called at most once per request, with a null argument. Texts are UTF-16 and
// reach the scene as UTF-8.
//
// Threads: CreateMessageBoxes runs on the loading thread, every other function on the main thread. The boxes are
// published through atomics, so the main thread sees each box whole once it sees it at all.

// Creates the boxes that do not exist yet (OK, question, then text entry) and queues each once under the scene root, which
// adopts them at its next update.
void CreateMessageBoxes();
// Hides every box that is visible.
void CloseMessageBoxes();
// Whether any box shows: a question waits for the player.
bool IsMessageBoxShown();

// The OK box without a handler.
void ShowMessageBox(const std::u16string& title, const std::u16string& text);
void ShowMessageBoxWithHandler(const std::u16string& title, const std::u16string& text, const cFunctorRef& onOk);
void ShowQuestionBox(const std::u16string& title, const std::u16string& text, const cFunctorRef& onYes,
                     const cFunctorRef& onNo);
// Whether a request of the text-entry box shows the optional part "choices" of its window: what the content offers
// beside the text (a new player's look), which means nothing to some requests (a rename).
enum class eEditBoxChoices
{
    Shown,
    Hidden,
};
// The text-entry box with an initial text (UTF-8). Its handlers are bound before the texts are written, so the
// edit handler of this request (not the previous one) hears of the initial text.
void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                 const cFunctorRef& onAccept, const cFunctorRef& onCancel, const cFunctorRef& onEdit,
                 eEditBoxChoices choices = eEditBoxChoices::Shown);
// The text-entry box's text without leading and trailing blanks (UTF-8); empty before the boxes exist.
std::string GetEditBoxText();

// The shared boxes, null before CreateMessageBoxes and after the scene destroyed them.
cOkMessageBox* GetOkMessageBox();
cYesNoMessageBox* GetQuestionBox();
cEditMessageBox* GetEditBox();
// Called by a box that goes away, so that no request reaches a destroyed box.
void ForgetMessageBox(const cGameObject* box);
