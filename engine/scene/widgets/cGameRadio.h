#pragma once

#include "engine/scene/widgets/cGameCheckbox.h"

// The object kind "radio": a check box of a group, the group being its parent's children. A click checks it
// (a checked radio ignores the mouse); checking one sets "radio" to "false" on every sibling, so the radio that
// was checked unchecks and fires its "on_click" before this one fires its own. "checked" and "radio" both read
// and set the state.
class cGameRadio : public cGameCheckbox
{
public:
    explicit cGameRadio(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "radio"; }
    void SetChecked(const bool& checked) override { ChangeChecked(checked, "radio"); }

protected:
    bool TakesClicks() const override { return !IsChecked(); }
};
