#pragma once

#include "engine/forms/boxes/cMessageBoxForm.h"

// The shared OK box: a title, a message and one button. The button or Enter calls the "on_ok" handler once;
// Escape does nothing.
class cOkMessageBox : public cMessageBoxForm
{
public:
    cOkMessageBox();

    // Enter answers; the box's children still see the frame's input.
    bool OnInput() override;

private:
    void OnOk(cGameObject*);

    cFunctorRef& m_okSlot;
};
