#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <mutex>

// One read of the mouse: motion since the previous read (wheel in 120 units per notch, positive away from the
// user) and the four buttons (left, right, middle, fourth), 0x80 when down.
struct sMouseDeviceState
{
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t rgbButtons[4] = {};
};

// The mouse as a device that is read: the window's event pump feeds SDL mouse and window events in, a reader
// takes the motion gathered since its previous read. SDL delivers events in batches once per frame, so a button
// that went down and up again inside one batch still reads as down once; otherwise such a click would be lost.
// After each mouse event the notification set by the reader is called, on the thread that pumps the events.
class cMouseDevice
{
public:
    static constexpr int kButtonCount = 4;
    static constexpr int kWheelDelta = 120;

    void HandleEvent(const SDL_Event& event);

    // A device delivers states only while acquired; acquiring starts a fresh motion count.
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const;

    // Motion since the last read and the buttons down now or pressed since the last read; false (and the
    // output untouched) while not acquired.
    bool GetDeviceState(sMouseDeviceState& out);
    // Called after each mouse event; owner identifies the reader, so that a reader going away clears only its
    // own notification and not that of a reader that has replaced it.
    void SetEventNotification(std::function<void()> notify, const void* owner);
    // Once this returns, the owner's notification is not called any more.
    void ClearEventNotification(const void* owner);

    // The last cursor point in client pixels of the window, and whether it lies in its client area.
    void GetCursorPos(int& x, int& y) const;
    bool IsCursorInClientArea() const;

    // Back to no motion, no button, cursor outside, no notification, not acquired.
    void Reset();

private:
    // Each returns true when the event is one the reader is notified of.
    bool OnMotion(const SDL_MouseMotionEvent& motion);
    bool OnButton(const SDL_MouseButtonEvent& button);
    bool OnWheel(const SDL_MouseWheelEvent& wheel);
    void OnWindow(const SDL_WindowEvent& window);
    void TakeWindowSize(uint32_t windowId);

    mutable std::mutex m_lock;
    int32_t m_dx = 0;
    int32_t m_dy = 0;
    int32_t m_dz = 0;
    uint8_t m_down[kButtonCount] = {};
    uint8_t m_pressedSinceRead[kButtonCount] = {};
    int m_x = 0;
    int m_y = 0;
    // 0 while the window's size is not known: then only entering and leaving tell where the cursor is.
    int m_width = 0;
    int m_height = 0;
    bool m_hasFocus = false;
    bool m_acquired = false;
    std::mutex m_notifyLock;
    std::function<void()> m_notify;
    const void* m_notifyOwner = nullptr;
};
