/*
 * A layered form that turns modality on after it starts showing and off after it starts hiding.
 */
#include "engine/forms/cModalForm.h"

cModalForm::cModalForm(std::string name, cGameObject* parent) : cGameForm(std::move(name), parent)
{
    SetLayered(true);
}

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
