#pragma once

#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"
#include "engine/sound/cSoundResource.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class cSoundBackend;
class cSoundImpl;
class cSoundVoice;

// The service through which every sound of the program plays.
//
// Design. The system owns the back end (cSoundImpl: the service thread, the voice-list lock and the output
// library behind cSoundBackend) and every live voice, in two categories: sound and music. Each category has a
// volume bound to the configuration ("sound_volume", "music_volume", floats 0..1); a voice's gain is its own
// volume times its category's. While the application is inactive every voice is paused.
//
// Threads. The main thread creates, starts, stops and releases voices, changes volumes and receives activation
// changes. The service thread calls Update every 200 ms: fades advance and streams refill there, and voices
// whose stream ended stop there.
//
// Locks, always in this order: the voice-list lock (guards both queues), a voice's own lock, then one of the
// volume lock (the four floats below), the back end's channel-pool lock or a reader's lock. The alive flag and
// each voice's paused flag are atomics read without a lock.
//
// Ownership. Voices come from CreateVoice and go back through ReleaseVoice (cSoundManager does that for game
// code); a stopped voice stays listed until then. A voice holds its resource, so the resource's reader
// outlives it.
class cSoundSystem : public cSingleton<cSoundSystem>
{
    friend class cSingleton<cSoundSystem>;

public:
    // How the next instance is built: the back end (default: OpenAL Soft on the default device), the clock in
    // seconds (default: a monotonic clock) and whether the service thread runs (tests step by hand).
    struct sSetup
    {
        std::function<std::unique_ptr<cSoundBackend>()> backend;
        std::function<double()> clock;
        bool serviceThread = true;
    };
    static void Configure(sSetup setup);
    // Opens the default back end on a thread of its own, unless a back end is configured: OpenAL starts its
    // driver and the device while the caller goes on with its own start-up (the window and its OpenGL driver),
    // and the next instance takes the open device, waiting for it if need be.
    static void OpenBackendAhead();

    // A voice of the handle's sound, in the music or the sound category; null for an empty handle or a sound
    // without a reader (it failed to load).
    cSoundVoice* CreateVoice(const cSoundHandle& handle, bool music);
    void ReleaseVoice(cSoundVoice* voice);
    // Called by the voice's destructor: takes it off its queue; false when it was not listed or the system is
    // going away.
    bool RemoveVoice(cSoundVoice* voice);

    float GetVolume(bool music);
    // Percentages are clamped to 0..100.
    void SetSoundVolume(int percent);
    void SetMusicVolume(int percent);
    // The configuration's setters and getters: a new value applies at once when it differs from the current
    // one, rounded to the nearest percent.
    void OnSoundVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);
    float GetSoundVolumeOption();
    float GetMusicVolumeOption();

    // The service step.
    void Update();
    // The application's activation listener: 1 active (voices resume), 0 inactive (voices pause).
    void OnActivate(bool active);

    // False after "cSoundImpl: Error!! Unable Initialize sound device!": the game runs silently.
    bool IsDeviceOpen() const;
    size_t GetVoiceCount();
    cSoundImpl& GetImpl() { return *m_pImpl; }

    static bool IsAlive() { return s_bAlive.load(); }

private:
    cSoundSystem();
    ~cSoundSystem() override;

    void OnStep(int);
    void SetCategoryVolume(bool music, int percent);
    void OnVolumeChanged(bool music, float value);
    void BindVolumeOption(const char* name, float (cSoundSystem::*getter)(), void (cSoundSystem::*setter)(float));
    std::deque<cSoundVoice*>& Queue(bool music) { return music ? m_music : m_sounds; }

    std::deque<cSoundVoice*> m_sounds;
    std::deque<cSoundVoice*> m_music;
    std::unique_ptr<cSoundImpl> m_pImpl;
    std::function<double()> m_clock;
    double m_lastClock = 0.0;
    std::mutex m_volumeLock;
    float m_soundVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_soundOption = 0.7f;
    float m_musicOption = 0.7f;
    cFunctorRef m_activationListener;

    static inline std::atomic<bool> s_bAlive{false};
};
