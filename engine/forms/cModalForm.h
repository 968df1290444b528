#pragma once

#include "engine/forms/cGameForm.h"

// A form that sits on top of the scene's modal stack from Show to Hide, so that input reaches only it and its
// subtree. It gives the input back as soon as its disappear animation starts.
class cModalForm : public cGameForm
{
public:
    using cGameForm::cGameForm;

    void Show() override;
    void Hide() override;
};
