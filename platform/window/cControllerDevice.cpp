/*
 * Wraps an SDL joystick. Each device pairs its open with one joystick-subsystem init and its close
 * with one quit. It reads axes 0 and 1 through ScaleAxis and fills the button array from the
 * device's own buttons.
 */
#include "platform/window/cControllerDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

cControllerDevice::cControllerDevice(int deviceIndex)
{
    // Each open controller holds its own share of SDL's joystick layer.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return;
    m_pJoystick = SDL_JoystickOpen(deviceIndex);
    if (!m_pJoystick)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

cControllerDevice::~cControllerDevice()
{
    if (!m_pJoystick)
        return;
    SDL_JoystickClose(m_pJoystick);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::vector<std::unique_ptr<cControllerDevice>> cControllerDevice::OpenAttached(int maxCount)
{
    std::vector<std::unique_ptr<cControllerDevice>> devices;
    // The layer must be up for devices to be counted. Each opened device adds its own init, so the
    // quit at the end leaves the layer running while any of them lives.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return devices;
    const int attached = SDL_NumJoysticks();
    for (int index = 0; index < attached && static_cast<int>(devices.size()) < maxCount; ++index)
    {
        auto device = std::make_unique<cControllerDevice>(index);
        if (device->IsOpen())
            devices.push_back(std::move(device));
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return devices;
}

bool cControllerDevice::Poll()
{
    if (!m_pJoystick)
        return false;
    SDL_JoystickUpdate();
    return SDL_JoystickGetAttached(m_pJoystick) == SDL_TRUE;
}

bool cControllerDevice::Acquire()
{
    return m_pJoystick && SDL_JoystickGetAttached(m_pJoystick) == SDL_TRUE;
}

bool cControllerDevice::GetDeviceState(sControllerDeviceState& out) const
{
    if (!m_pJoystick)
        return false;
    out.lX = ScaleAxis(SDL_JoystickGetAxis(m_pJoystick, 0));
    out.lY = ScaleAxis(SDL_JoystickGetAxis(m_pJoystick, 1));
    const int buttons = std::min(SDL_JoystickNumButtons(m_pJoystick), kButtonCount);
    // Buttons past the device's own count read as up.
    for (int i = 0; i < kButtonCount; ++i)
        out.rgbButtons[i] = (i < buttons && SDL_JoystickGetButton(m_pJoystick, i)) ? 0x80 : 0;
    return true;
}

int32_t cControllerDevice::ScaleAxis(int16_t value)
{
    const double travel = std::clamp(value / 32767.0, -1.0, 1.0);
    const double deadZone = kDeadZone / 10000.0;
    const double magnitude = std::fabs(travel);
    if (magnitude <= deadZone)
        return 0;
    // Travel past the dead zone is stretched over the full range. For example, 16384 gives 0.5,
    // and (0.5 - 0.1) / 0.9 * 10 ≈ 4.44 rounds to 4; -32768 clamps to -1 and gives -10.
    const double scaled = (magnitude - deadZone) / (1.0 - deadZone) * kAxisRange;
    return static_cast<int32_t>(std::lround(std::copysign(scaled, travel)));
}
