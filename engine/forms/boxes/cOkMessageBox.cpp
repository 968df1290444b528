/*
 * Answers the "on_ok" slot when its "ok" button is clicked or Enter is pressed, and leaves Escape
 * alone.
 */
#include "engine/forms/boxes/cOkMessageBox.h"

cOkMessageBox::cOkMessageBox()
    : cMessageBoxForm("Message Box ( Ok )", "mb_ok", "window_profile_small")
    , m_okSlot(Slot("on_ok"))
{
    BindButton("ok", &cOkMessageBox::OnOk);
}

bool cOkMessageBox::OnInput()
{
    if (WasEnterPressed())
        Answer(m_okSlot);
    return false;
}

void cOkMessageBox::OnOk(cGameObject*)
{
    Answer(m_okSlot);
}
