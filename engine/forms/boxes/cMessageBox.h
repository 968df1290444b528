#pragma once

#include "engine/core/cFunctor.h"

#include <string>

// The message-box facade reached through an object, for callers that hold one: stateless, every call goes to the
// free functions of MessageBoxes.h.
class cMessageBox
{
public:
    // The OK box with the texts of two text keys ("chapter/section/phrase"), without a handler.
    static void ShowText(const std::string& titleId, const std::string& textId);
    static void Show(const std::u16string& title, const std::u16string& text, const cFunctorRef& onOk);
    static void Ask(const std::u16string& title, const std::u16string& text, const cFunctorRef& onYes,
                    const cFunctorRef& onNo);
    static void Edit(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                     const cFunctorRef& onAccept, const cFunctorRef& onCancel, const cFunctorRef& onEdit);
};
