#pragma once

#include "engine/core/cEvent.h"
#include "engine/core/cThread.h"
#include "platform/window/cMouseDevice.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class cApplication;

// Gathers the mouse between frames: on every mouse notification it accumulates the motion and latches every
// button seen down, so a click that starts and ends between two frames still shows as one frame with the
// button down. The input manager collects and resets the gathered state once per frame under the same lock.
// Created suspended; Resume starts it.
class cMouseThread : public cThread
{
public:
    // The wait for a mouse notification; the stop request also ends it at once.
    static constexpr uint32_t kWaitMilliseconds = 200;

    // handled: set after each handled notification (the input manager's "mouse changed" signal). While the
    // application (when given) is inactive, nothing is read.
    cMouseThread(std::atomic<bool>& handled, cMouseDevice& mouse, const cApplication* application = nullptr);
    ~cMouseThread() override;

    // One notification of the device: read it when the cursor is in the window, else remember that it was not.
    void HandleNotification();
    // False while the application is inactive or the thread is paused; true when clipping is off; else whether
    // the cursor lies in the window's client area.
    bool IsCursorInWindow() const;
    // Reads the device once: adds its motion to the accumulation and latches the buttons down in it.
    void ReadState();

    bool IsApplicationActive() const;
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    void SetClip(bool clip) { m_Clip = clip; }

    // The lock guarding everything below; the input manager takes it (recursively) while it collects.
    std::recursive_mutex& Lock() { return m_Lock; }
    // Clears the latches and the accumulation (the input manager, once per frame, under the lock).
    void ClearGathered();

    uint8_t m_Latched[cMouseDevice::kButtonCount] = {};
    float m_AccumX = 0.0f;
    float m_AccumY = 0.0f;
    float m_AccumWheel = 0.0f;
    bool m_Outside = false;

protected:
    void OnStopRequest() override;
    bool Step() override;

private:
    // Signalled by the device after each mouse event.
    cEvent m_DeviceEvent{false, true};
    std::atomic<bool>& m_Handled;
    cMouseDevice& m_Mouse;
    const cApplication* m_pApplication;
    std::recursive_mutex m_Lock;
    // Written by the activation listener on the main thread, read by the mouse thread.
    std::atomic<bool> m_Paused{false};
    bool m_Clip = true;
};
