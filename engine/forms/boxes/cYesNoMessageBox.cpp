/*
 * Answers the yes or no slot from its two buttons, or from Enter and Escape. Enter is checked
 * first, so a frame with both keys answers yes.
 */
#include "engine/forms/boxes/cYesNoMessageBox.h"

cYesNoMessageBox::cYesNoMessageBox()
    : cMessageBoxForm("Message Box (Yes/No )", "mb_yn", "window_profile_small")
    , m_yesSlot(Slot("on_yes"))
    , m_noSlot(Slot("on_no"))
{
    BindButton("yes", &cYesNoMessageBox::OnYes);
    BindButton("no", &cYesNoMessageBox::OnNo);
}

bool cYesNoMessageBox::OnInput()
{
    if (WasEnterPressed())
    {
        Answer(m_yesSlot);
        return true;
    }
    if (WasEscapePressed())
    {
        Answer(m_noSlot);
        return true;
    }
    return false;
}

void cYesNoMessageBox::OnYes(cGameObject*)
{
    Answer(m_yesSlot);
}

void cYesNoMessageBox::OnNo(cGameObject*)
{
    Answer(m_noSlot);
}
