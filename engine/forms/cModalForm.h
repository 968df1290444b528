#pragma once

#include "engine/forms/cGameForm.h"

// A form that sits on top of the scene's modal stack from Show to Hide, so that input reaches only it and its
// subtree. It gives the input back as soon as its disappear animation starts. It is layered: while it shows, it
// draws above the modal forms shown before it, as it takes their input.
class cModalForm : public cGameForm
{
public:
    explicit cModalForm(std::string name, cGameObject* parent = nullptr);

    void Show() override;
    void Hide() override;
};
