#pragma once

#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"

// The invisible object "cheat_manager" that lives under the scene root while cheat mode is on: each frame it asks
// the cheat manager for a finished drag and fires "on_multy_touch" (Ctrl was held) and "on_slide_left",
// "on_slide_right", "on_slide_up" or "on_slide_down". It queues itself under the scene root when made.
class cCheatGestureObject : public cGameObject
{
public:
    cCheatGestureObject();
    ~cCheatGestureObject() override;

    void Update(float dt) override;

private:
    cFunctorRef& m_onMultyTouch;
    cFunctorRef* m_slides[4];
};
