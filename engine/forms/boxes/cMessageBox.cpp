/*
 * Forwards each static call unchanged to the message-box free functions. ShowText first looks up
 * both keys through the text manager singleton. Edit passes no choices argument, so its text-entry
 * box always shows the optional choices part.
 */
#include "engine/forms/boxes/cMessageBox.h"

#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"

void cMessageBox::ShowText(const std::string& titleId, const std::string& textId)
{
    const cTextManager* texts = cTextManager::GetInstance();
    ShowMessageBox(texts->GetText(titleId), texts->GetText(textId));
}

void cMessageBox::Show(const std::u16string& title, const std::u16string& text, const cFunctorRef& onOk)
{
    ShowMessageBoxWithHandler(title, text, onOk);
}

void cMessageBox::Ask(const std::u16string& title, const std::u16string& text, const cFunctorRef& onYes,
                      const cFunctorRef& onNo)
{
    ShowQuestionBox(title, text, onYes, onNo);
}

void cMessageBox::Edit(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                       const cFunctorRef& onAccept, const cFunctorRef& onCancel, const cFunctorRef& onEdit)
{
    ShowEditBox(title, text, initialText, onAccept, onCancel, onEdit);
}
