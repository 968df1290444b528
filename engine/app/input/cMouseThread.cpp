#include "engine/app/input/cMouseThread.h"

#include "engine/app/input/DeviceRead.h"
#include "engine/app/shell/cApplication.h"

cMouseThread::cMouseThread(std::atomic<bool>& handled, cMouseDevice& mouse, const cApplication* application)
    : m_Handled(handled), m_Mouse(mouse), m_pApplication(application)
{
    m_Mouse.SetEventNotification([this] { m_DeviceEvent.Set(); }, this);
}

cMouseThread::~cMouseThread()
{
    // The device must not signal an event that is about to go, and Step must end before the members do.
    m_Mouse.ClearEventNotification(this);
    Stop();
}

void cMouseThread::OnStopRequest()
{
    m_DeviceEvent.Set();
}

bool cMouseThread::Step()
{
    if (m_DeviceEvent.Wait(kWaitMilliseconds) && !IsStopRequested())
        HandleNotification();
    return true;
}

bool cMouseThread::IsApplicationActive() const
{
    return !m_pApplication || m_pApplication->IsActive();
}

void cMouseThread::HandleNotification()
{
    if (m_Paused || !IsApplicationActive())
        return;
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (IsCursorInWindow())
        ReadState();
    else
        m_Outside = true;
    m_Handled = true;
}

bool cMouseThread::IsCursorInWindow() const
{
    if (m_Paused || !IsApplicationActive())
        return false;
    if (!m_Clip)
        return true;
    return m_Mouse.IsCursorInClientArea();
}

void cMouseThread::ReadState()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Outside = false;
    sMouseDeviceState state;
    if (!ReadDeviceState(m_Mouse, state))
        return;
    m_AccumX += static_cast<float>(state.lX);
    m_AccumY += static_cast<float>(state.lY);
    m_AccumWheel += static_cast<float>(state.lZ);
    // A latch is only ever set here; the input manager clears it once it has taken it into a frame.
    for (int i = 0; i < cMouseDevice::kButtonCount; ++i)
        if (state.rgbButtons[i] != 0)
            m_Latched[i] = state.rgbButtons[i];
}

void cMouseThread::ClearGathered()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    for (auto& latch : m_Latched)
        latch = 0;
    m_AccumX = m_AccumY = m_AccumWheel = 0.0f;
}
