#pragma once

#include <utility>

// A timer that fires once every period of the time it is given. The time past the moment it fired is carried into
// the next period, and a period is met as the time reaches it, so a game played at 10 or at 60 frames a second
// fires as often: dropping the overshoot made a 0.2 s period last a whole frame more at every firing.
//
// A step that leaves more than a whole period over (a stall, a breakpoint) fires once and starts the period again,
// so a long frame never makes a burst of firings in the frames after it.
class cPeriodicTimer
{
public:
    explicit cPeriodicTimer(float period = 0.0f, float elapsed = 0.0f) : m_period(period), m_elapsed(elapsed) {}
    // A timer whose first firing comes at the first step (see MakeDue).
    static cPeriodicTimer Due(float period)
    {
        cPeriodicTimer timer(period);
        timer.MakeDue();
        return timer;
    }

    // Adds the step and fires when the period is met; true when it fired. A period of 0 or less fires at every
    // step.
    bool Advance(float dt)
    {
        Add(dt);
        if (!IsDue())
            return false;
        Fire();
        return true;
    }

    // For a firing that waits on more than the time (a walker that needs a free room): the time goes on, the
    // caller fires once it may.
    void Add(float dt) { m_elapsed += dt; }
    bool IsDue() const { return m_elapsed >= m_period; }
    void Fire()
    {
        // A firing asked for ahead of its time starts the period at this step; it has no overshoot to carry.
        if (std::exchange(m_madeDue, false))
        {
            m_elapsed = 0.0f;
            return;
        }
        m_elapsed = m_period > 0.0f ? m_elapsed - m_period : 0.0f;
        if (m_elapsed >= m_period)
            m_elapsed = 0.0f;
    }

    // Starts counting again from the given time already gone.
    void Restart(float elapsed = 0.0f)
    {
        m_elapsed = elapsed;
        m_madeDue = false;
    }
    // The next step fires, and the period starts again from there.
    void MakeDue()
    {
        m_elapsed = m_period;
        m_madeDue = true;
    }
    void SetPeriod(float period) { m_period = period; }

    float GetPeriod() const { return m_period; }
    float GetElapsed() const { return m_elapsed; }
    // Time until the next firing.
    float GetRemaining() const { return m_period - m_elapsed; }

private:
    float m_period;
    float m_elapsed;
    bool m_madeDue = false;
};
