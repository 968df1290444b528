#pragma once

#include "engine/app/cInputManager.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// Scripts the input manager's snapshot the way its Update leaves it: every Frame makes the current state the
// previous one and writes the new one, so presses and releases show up as edges to the scene's kinds.
class cFakeInput
{
public:
    cFakeInput() : m_pInput(cInputManager::GetInstance()) {}

    // One input update with the left mouse button down or up and the keys in `keysDown` held.
    void Frame(bool leftDown, std::initializer_list<uint8_t> keysDown = {})
    {
        cKeyStateBuffer& mouse = m_pInput->m_KeyStates[cInputManager::DEVICE_MOUSE];
        mouse.Swap();
        std::fill(mouse.m_pCurrent, mouse.m_pCurrent + cKeyStateBuffer::kEntryCount, uint8_t(0));
        mouse.m_pCurrent[cInputManager::MOUSE_LEFT] = leftDown ? 0x80 : 0;
        cKeyStateBuffer& keyboard = m_pInput->m_KeyStates[cInputManager::DEVICE_KEYBOARD];
        keyboard.Swap();
        std::fill(keyboard.m_pCurrent, keyboard.m_pCurrent + cKeyStateBuffer::kEntryCount, uint8_t(0));
        for (uint8_t key : keysDown)
            keyboard.m_pCurrent[key] = 0x80;
    }
    void SetMouse(float x, float y)
    {
        m_pInput->m_Positions[cInputManager::DEVICE_MOUSE][0] = x;
        m_pInput->m_Positions[cInputManager::DEVICE_MOUSE][1] = y;
    }

private:
    cInputManager* m_pInput;
};
