#pragma once

#include "engine/forms/cGameForm.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <cstdint>

// Frames until the form is in the state; false when it never gets there within the limit.
inline bool StepUntilState(cGameLogicKit& kit, const cGameForm& form, uint32_t state, int frameLimit = 600)
{
    for (int frame = 0; frame < frameLimit && form.GetState() != state; ++frame)
        kit.Step();
    return form.GetState() == state;
}

// Frames until the form has closed and no longer shows (a closed form is no longer updated, so it stays closed).
inline bool StepUntilGone(cGameLogicKit& kit, const cGameForm& form, int frameLimit = 600)
{
    for (int frame = 0; frame < frameLimit && form.IsVisible(); ++frame)
        kit.Step();
    return !form.IsVisible();
}
