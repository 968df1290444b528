#include "engine/forms/cModalForm.h"

void cModalForm::Show()
{
    cGameForm::Show();
    SetModal(true);
}

void cModalForm::Hide()
{
    cGameForm::Hide();
    SetModal(false);
}
