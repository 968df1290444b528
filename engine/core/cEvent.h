#pragma once

#include <cstdint>
#include <memory>

class cOsEvent;

// An event: an auto-reset event releases one waiter and resets itself; a manual-reset one stays signalled until
// Reset. Names are accepted for the callers' sake; events here are never shared between processes.
class cEvent
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;

    cEvent(bool initiallySignalled, bool autoReset, const char* name = nullptr);
    ~cEvent();
    cEvent(const cEvent&) = delete;
    cEvent& operator=(const cEvent&) = delete;

    void Set();
    void Reset();
    // True when signalled within `milliseconds` (kInfinite: no limit), false on time-out.
    bool Wait(uint32_t milliseconds = kInfinite);

private:
    std::unique_ptr<cOsEvent> m_handle;
};
