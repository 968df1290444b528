#pragma once

#include "platform/window/cKeyboardDevice.h"
#include "platform/window/cMouseDevice.h"

// The process's keyboard and mouse. The window's event pump hands every SDL event to HandleEvent; the input
// manager reads the two devices.
class cInputSystem
{
public:
    static cInputSystem& Get();

    void HandleEvent(const SDL_Event& event);

    cKeyboardDevice& Keyboard() { return m_keyboard; }
    cMouseDevice& Mouse() { return m_mouse; }

    // Both devices back to their start state (no key or button, not acquired).
    void Reset();

private:
    cKeyboardDevice m_keyboard;
    cMouseDevice m_mouse;
};
