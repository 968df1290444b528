#pragma once

#include "engine/forms/boxes/cMessageBoxForm.h"

// The shared question box: a title, a message, and the buttons yes ("on_yes") and no ("on_no"). Enter says yes,
// Escape says no; either key keeps the box's buttons from seeing that frame's input.
class cYesNoMessageBox : public cMessageBoxForm
{
public:
    cYesNoMessageBox();

    bool OnInput() override;

private:
    void OnYes(cGameObject*);
    void OnNo(cGameObject*);

    cFunctorRef& m_yesSlot;
    cFunctorRef& m_noSlot;
};
