#pragma once

#include "engine/core/cFunctor.h"

#include <atomic>
#include <vector>

class cGameInterface;

// The platform-neutral part of the application: the frame handler, the frame clock with its carried remainder,
// the active state with its listeners, and the quit request. Everything here runs on the main thread, except
// IsActive, which the mouse thread may read.
class cApplication
{
public:
    cApplication() = default;
    virtual ~cApplication() = default;
    cApplication(const cApplication&) = delete;
    cApplication& operator=(const cApplication&) = delete;

    // Seconds on the application's clock.
    virtual double GetTime() = 0;
    // Called after the active state changed.
    virtual void OnActivateChanged() {}
    // The message loop; returns when the application ends.
    virtual int Run() = 0;

    // Drives the handler until the loop ends; the handler is not owned.
    int RunGame(cGameInterface* handler);
    // Ends the loop before it handles another event or frame, and forgets the activation listeners.
    bool Quit();
    // One frame: a clamped time step, then Update and Render.
    void Tick();
    // One pass while inactive.
    void PausedTick();

    // Stores a changed active state and, while the loop runs, tells the listeners (argument 1 active, 0 not)
    // and restarts the frame clock.
    void SetActive(bool active);
    // Stores the state and tells every listener, whether or not it changed (used to retry device recovery).
    void BroadcastActive(bool active);
    // Adds a listener unless the same binding is already listed.
    void AddActivationListener(const cFunctorRef& listener);
    // Removes the first listener with the same binding.
    void RemoveActivationListener(const cFunctorRef& listener);

    bool IsActive() const { return m_bActive; }
    bool IsQuitRequested() const { return m_bQuitRequested; }
    float GetTotalTime() const { return m_totalTime; }
    // The rounding remainder the next frame step will include.
    double GetCarry() const { return m_carry; }
    bool CanRender() const;
    int GetDeviceParam() const { return m_deviceParam; }
    size_t GetActivationListenerCount() const { return m_listeners.size(); }

private:
    void RequestQuit();
    void NotifyListeners(bool active);

    cGameInterface* m_pFrameHandler = nullptr;
    std::vector<cFunctorRef> m_listeners;
    std::atomic<bool> m_bActive{false}; // the mouse thread reads it
    double m_lastTime = 0.0;
    double m_carry = 0.0;
    bool m_bQuitRequested = false;
    bool m_bRunning = false;
    bool m_bFirstTick = true;
    float m_totalTime = 0.0f;
    int m_deviceParam = 0;
};
