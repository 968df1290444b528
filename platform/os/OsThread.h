#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A system thread that is created held at a gate and runs its body only after the first Resume.
class cOsThread
{
public:
    cOsThread() = default;
    // A thread still held at the gate is released without running its body; a running one is joined, or
    // detached when the destructor runs on that thread itself.
    ~cOsThread();
    cOsThread(const cOsThread&) = delete;
    cOsThread& operator=(const cOsThread&) = delete;

    // False when the system could not create the thread.
    bool Create(std::function<void()> body);
    // Lets the body run; later calls do nothing.
    void Resume();
    // Releases a thread that was never resumed without running its body; false when it had been resumed.
    bool Cancel();
    // Waits for the thread to end; nothing when called on the thread itself or when it was joined already.
    void Join();
    bool IsCurrent() const;

private:
    struct Gate
    {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
        bool cancelled = false;
    };

    std::shared_ptr<Gate> m_gate;
    std::thread m_thread;
};

// An event object: manual-reset events stay signalled until Reset; auto-reset events release one waiter and
// reset themselves.
class cOsEvent
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;

    cOsEvent(bool initiallySignalled, bool autoReset);
    cOsEvent(const cOsEvent&) = delete;
    cOsEvent& operator=(const cOsEvent&) = delete;

    void Set();
    void Reset();
    // True when signalled within the time (milliseconds, kInfinite for no limit), false on time-out.
    bool Wait(uint32_t milliseconds);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled;
    const bool m_autoReset;
};
