#pragma once

#include "engine/app/input/cInputManager.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// Scripts the input manager's snapshot the way its Update leaves it: every Frame makes the current state the
// previous one and writes the new one, so presses and releases show up as edges to the scene's kinds. It reaches
// the input manager at every call, so it may be made before the test's singletons.
class cFakeInput
{
public:
    // One input update with the left mouse button down or up and the keys in `keysDown` held (scan codes; the
    // modifier entries follow them).
    void Frame(bool leftDown, std::initializer_list<uint8_t> keysDown = {})
    {
        cInputManager* input = cInputManager::GetInstance();
        cKeyStateBuffer& mouse = input->m_KeyStates[cInputManager::DEVICE_MOUSE];
        mouse.Swap();
        std::fill(mouse.m_pCurrent, mouse.m_pCurrent + cKeyStateBuffer::kEntryCount, uint8_t(0));
        mouse.m_pCurrent[cInputManager::MOUSE_LEFT] = leftDown ? 0x80 : 0;
        cKeyStateBuffer& keyboard = input->m_KeyStates[cInputManager::DEVICE_KEYBOARD];
        keyboard.Swap();
        std::fill(keyboard.m_pCurrent, keyboard.m_pCurrent + cKeyStateBuffer::kEntryCount, uint8_t(0));
        for (uint8_t key : keysDown)
            keyboard.m_pCurrent[key] = 0x80;
        // The modifier entries follow their two keys each, as the input manager derives them.
        cKeyStateBuffer& modifiers = input->m_KeyStates[cInputManager::DEVICE_MODIFIERS];
        modifiers.Swap();
        const uint8_t pairs[][3] = {{cInputManager::MODIFIER_ENTER, 0x1C, 0x9C},
                                    {cInputManager::MODIFIER_ALT, 0x38, 0xB8},
                                    {cInputManager::MODIFIER_CTRL, 0x1D, 0x9D},
                                    {cInputManager::MODIFIER_SHIFT, 0x2A, 0x36}};
        for (const auto& pair : pairs)
            modifiers.m_pCurrent[pair[0]] = (keyboard.m_pCurrent[pair[1]] || keyboard.m_pCurrent[pair[2]]) ? 1 : 0;
    }
    void SetMouse(float x, float y)
    {
        cInputManager* input = cInputManager::GetInstance();
        input->m_Positions[cInputManager::DEVICE_MOUSE][0] = x;
        input->m_Positions[cInputManager::DEVICE_MOUSE][1] = y;
    }
};
