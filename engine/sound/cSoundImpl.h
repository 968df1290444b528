#pragma once

#include "engine/core/cEvent.h"
#include "engine/core/cFunctor.h"
#include "engine/core/cThread.h"

#include <memory>
#include <mutex>

class cSoundBackend;

// The sound service thread with the back end it drives. Every 200 ms the thread invokes the step callback
// (the sound system's Update: fades, refills, ended voices). It also holds the voice-list lock, which guards
// the sound system's voice queues and is always taken before any voice lock.
class cSoundImpl : public cThread
{
public:
    static constexpr uint32_t kStepMilliseconds = 200;

    explicit cSoundImpl(std::unique_ptr<cSoundBackend> backend);
    ~cSoundImpl() override;

    // Set on the main thread before the thread is resumed, released after it has stopped.
    void SetStepCallback(const cFunctorRef& callback) { m_stepCallback = callback; }
    cSoundBackend& GetBackend() { return *m_pBackend; }

    std::recursive_mutex& GetVoiceListLock() { return m_voiceListLock; }

protected:
    bool Step() override;
    void OnStopRequest() override { m_wake.Set(); }

private:
    std::unique_ptr<cSoundBackend> m_pBackend;
    cFunctorRef m_stepCallback;
    std::recursive_mutex m_voiceListLock;
    // The pause between steps; a stop request sets it, so the thread ends at once rather than after 200 ms.
    cEvent m_wake;
};
