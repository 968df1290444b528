#include "platform/window/cInputSystem.h"

cInputSystem& cInputSystem::Get()
{
    // Never destroyed: services that the process exit tears down may still reach the devices.
    static auto* system = new cInputSystem();
    return *system;
}

void cInputSystem::HandleEvent(const SDL_Event& event)
{
    m_keyboard.HandleEvent(event);
    m_mouse.HandleEvent(event);
}

void cInputSystem::Reset()
{
    m_keyboard.Reset();
    m_mouse.Reset();
}
