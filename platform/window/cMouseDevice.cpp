/*
 * Turns SDL mouse and window events into a state that a reader polls. HandleEvent takes m_lock and
 * passes each event to OnMotion, OnButton, OnWheel or OnWindow. These add up relative motion and
 * wheel, latch button presses, and track the cursor point, focus and window size. GetDeviceState
 * hands the totals out and zeroes them, but only between Acquire and Unacquire. m_lock guards the
 * state and m_notifyLock guards the callback; HandleEvent releases the first before taking the
 * second, so the callback may read this device.
 */
#include "platform/window/cMouseDevice.h"

#include <SDL2/SDL.h>

namespace {

// SDL numbers the buttons left 1, middle 2, right 3, then the extra ones; the device order is left, right,
// middle, fourth.
int DeviceButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    // SDL_BUTTON_X2 and any higher button give -1, so OnButton drops them without notifying.
    default:
        return -1;
    }
}

} // namespace

void cMouseDevice::HandleEvent(const SDL_Event& event)
{
    bool notify = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        bool mouseEvent = false;
        switch (event.type)
        {
        case SDL_MOUSEMOTION:
            mouseEvent = OnMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseEvent = OnButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            mouseEvent = OnWheel(event.wheel);
            break;
        // Window events change focus and size but leave mouseEvent false, so the reader is not
        // notified of them.
        case SDL_WINDOWEVENT:
            OnWindow(event.window);
            break;
        default:
            break;
        }
        notify = mouseEvent;
    }
    // Called without the state lock (the reader may read this device from its notification), under the
    // notification lock, so that once SetEventNotification has returned the old notification is never called.
    std::lock_guard<std::mutex> guard(m_notifyLock);
    if (notify && m_notify)
        m_notify();
}

bool cMouseDevice::OnMotion(const SDL_MouseMotionEvent& motion)
{
    // Mouse events that SDL makes from touch input are neither counted nor notified.
    if (motion.which == SDL_TOUCH_MOUSEID)
        return false;
    // Motion adds up until GetDeviceState takes it, acquired or not; for example xrel 3 then -1
    // reads as lX 2.
    m_dx += motion.xrel;
    m_dy += motion.yrel;
    m_x = motion.x;
    m_y = motion.y;
    // Motion arrives only while the window has the mouse (or holds it during a drag).
    m_hasFocus = true;
    // Fetches the size once if no enter or size event has given it yet.
    if (m_width == 0)
        TakeWindowSize(motion.windowID);
    return true;
}

bool cMouseDevice::OnButton(const SDL_MouseButtonEvent& button)
{
    const int index = DeviceButtonIndex(button.button);
    if (button.which == SDL_TOUCH_MOUSEID || index < 0)
        return false;
    const bool down = button.state == SDL_PRESSED;
    // m_down follows the latest event, while the press latch is only set here and only cleared by
    // a read. A down and an up in one batch leave m_down 0 and the latch 0x80, so the next read
    // shows 0x80 and the one after shows 0.
    m_down[index] = down ? 0x80 : 0;
    if (down)
        m_pressedSinceRead[index] = 0x80;
    m_x = button.x;
    m_y = button.y;
    m_hasFocus = true;
    return true;
}

bool cMouseDevice::OnWheel(const SDL_MouseWheelEvent& wheel)
{
    if (wheel.which == SDL_TOUCH_MOUSEID)
        return false;
    // Flipped wheels are negated so that positive stays away from the user; y 1 flipped gives -1
    // notch, so m_dz drops by 120.
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    m_dz += notches * kWheelDelta;
    return true;
}

void cMouseDevice::OnWindow(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_ENTER:
        m_hasFocus = true;
        TakeWindowSize(window.windowID);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_hasFocus = false;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        m_width = window.data1;
        m_height = window.data2;
        break;
    default:
        break;
    }
}

void cMouseDevice::TakeWindowSize(uint32_t windowId)
{
    // Events made up by tests name no real window; the size then comes from their size events.
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr;
    if (window)
        SDL_GetWindowSize(window, &m_width, &m_height);
}

bool cMouseDevice::Acquire()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Only a change from unacquired clears the motion; a repeated Acquire keeps what is pending.
    if (!m_acquired)
        m_dx = m_dy = m_dz = 0;
    m_acquired = true;
    return true;
}

void cMouseDevice::Unacquire()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_acquired = false;
}

bool cMouseDevice::IsAcquired() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_acquired;
}

bool cMouseDevice::GetDeviceState(sMouseDeviceState& out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_acquired)
        return false;
    out.lX = m_dx;
    out.lY = m_dy;
    out.lZ = m_dz;
    // Zeroed under the same lock as the copy, so each unit of motion is read exactly once.
    m_dx = m_dy = m_dz = 0;
    for (int i = 0; i < kButtonCount; ++i)
    {
        // Reads as down when the button is down now or was pressed since the last read.
        out.rgbButtons[i] = m_down[i] | m_pressedSinceRead[i];
        m_pressedSinceRead[i] = 0;
    }
    return true;
}

void cMouseDevice::SetEventNotification(std::function<void()> notify, const void* owner)
{
    std::lock_guard<std::mutex> guard(m_notifyLock);
    m_notify = std::move(notify);
    m_notifyOwner = owner;
}

void cMouseDevice::ClearEventNotification(const void* owner)
{
    std::lock_guard<std::mutex> guard(m_notifyLock);
    // A caller whose notification was already replaced leaves the newer one in place.
    if (m_notifyOwner != owner)
        return;
    m_notify = nullptr;
    m_notifyOwner = nullptr;
}

void cMouseDevice::GetCursorPos(int& x, int& y) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    x = m_x;
    y = m_y;
}

bool cMouseDevice::IsCursorInClientArea() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_hasFocus)
        return false;
    // With no known size, focus alone decides.
    if (m_width <= 0 || m_height <= 0)
        return true;
    // Left and top inclusive, right and bottom exclusive.
    return m_x >= 0 && m_y >= 0 && m_x < m_width && m_y < m_height;
}

void cMouseDevice::Reset()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_dx = m_dy = m_dz = 0;
        for (int i = 0; i < kButtonCount; ++i)
            m_down[i] = m_pressedSinceRead[i] = 0;
        m_x = m_y = 0;
        m_width = m_height = 0;
        m_hasFocus = false;
        m_acquired = false;
    }
    // Takes the notification lock after releasing the state lock, as HandleEvent does, so the two
    // are never held together.
    std::lock_guard<std::mutex> guard(m_notifyLock);
    m_notify = nullptr;
    m_notifyOwner = nullptr;
}
