#include "engine/app/shell/cApplication.h"

#include "engine/app/shell/cGameInterface.h"

#include <algorithm>

namespace {

constexpr float kMaxStep = 0.1f; // a stall gives one step of this, never a catch-up

} // namespace

int cApplication::RunGame(cGameInterface* handler)
{
    m_bRunning = true;
    m_pFrameHandler = handler;
    m_bActive = true;
    const int result = Run();
    m_listeners.clear();
    m_pFrameHandler = nullptr;
    return result;
}

bool cApplication::Quit()
{
    RequestQuit();
    return true;
}

void cApplication::RequestQuit()
{
    m_bQuitRequested = true;
    m_listeners.clear();
}

void cApplication::Tick()
{
    if (!m_pFrameHandler)
    {
        RequestQuit();
        return;
    }
    double now = GetTime();
    if (m_bFirstTick)
    {
        m_bFirstTick = false;
        m_lastTime = now;
        m_carry = 0.0;
    }
    const double exact = now - m_lastTime + m_carry;
    float step = static_cast<float>(exact);
    if (step >= kMaxStep)
    {
        step = kMaxStep;
        m_carry = 0.0;
    }
    else if (step < 0.0f)
    {
        // A clock that went back gives no step; the old reference time and the carry stay.
        step = 0.0f;
        now = m_lastTime;
    }
    else
    {
        // What the rounding to float lost goes into the next step, so the steps add up to the clock.
        m_carry = exact - static_cast<double>(step);
    }
    m_lastTime = now;
    m_totalTime += step;
    if (!m_pFrameHandler->Update(step))
        RequestQuit();
    m_pFrameHandler->Render();
}

void cApplication::PausedTick()
{
    if (!m_pFrameHandler)
    {
        RequestQuit();
        return;
    }
    m_pFrameHandler->PausedTick();
    if (m_pFrameHandler->CanRender())
        m_pFrameHandler->Render();
}

void cApplication::SetActive(bool active)
{
    if (active == m_bActive)
        return;
    m_bActive = active;
    OnActivateChanged();
    if (!m_bRunning)
        return;
    NotifyListeners(active);
    m_bFirstTick = true;
}

void cApplication::BroadcastActive(bool active)
{
    m_bActive = active;
    NotifyListeners(active);
}

void cApplication::NotifyListeners(bool active)
{
    // A listener may add or remove listeners while it is told; the copy keeps this pass well defined.
    const std::vector<cFunctorRef> listeners = m_listeners;
    for (const auto& listener : listeners)
        InvokeFunctor(listener, active ? 1 : 0);
}

void cApplication::AddActivationListener(const cFunctorRef& listener)
{
    const auto same = [&](const cFunctorRef& entry) { return IsSameBinding(entry, listener); };
    if (std::none_of(m_listeners.begin(), m_listeners.end(), same))
        m_listeners.push_back(listener);
}

void cApplication::RemoveActivationListener(const cFunctorRef& listener)
{
    const auto same = [&](const cFunctorRef& entry) { return IsSameBinding(entry, listener); };
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(), same);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

bool cApplication::CanRender() const
{
    return m_pFrameHandler && m_pFrameHandler->CanRender();
}
