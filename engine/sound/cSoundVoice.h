#pragma once

#include "engine/sound/cSoundCursor.h"

#include <atomic>
#include <mutex>

class cSoundChannel;
class cSoundFormatReader;
class cSoundResource;
class cSoundSystem;

// One playing of a sound resource through one channel of the back end: the playback state machine with
// linear fades, the voice's own volume (times its category's volume on the channel), the loop flag and the
// play position. Made and destroyed only by cSoundSystem; game code goes through cSoundManager.
//
// Threads: the main thread starts, stops and releases voices; the service thread calls Update. Every public
// operation takes the voice lock (re-entrant); the channel side below runs with it held. Lock order: the voice
// list, then a voice, then the volume, channel-pool or reader lock.
class cSoundVoice
{
public:
    enum eState
    {
        STATE_NEW,
        STATE_FADING_IN,
        STATE_PLAYING,
        STATE_FADING_OUT,
        STATE_STOPPED,
    };

    // Fades of this length or shorter are no fades.
    static constexpr float kMinFade = 0.0001f;

    cSoundVoice(cSoundSystem& system, cSoundResource& resource, bool music);
    ~cSoundVoice();
    cSoundVoice(const cSoundVoice&) = delete;
    cSoundVoice& operator=(const cSoundVoice&) = delete;

    // Fading in, playing or fading out.
    bool IsPlaying();
    bool IsStopped();
    eState GetState();
    float GetVolume();
    // Takes effect at once unless the voice is fading; a fade uses the new volume from its next step.
    void SetVolume(float volume);
    void SetLoop(bool loop);
    // Restarts from the beginning on a fresh channel (there may be none: the voice then stops at its first
    // update), fading in over `fade` seconds.
    void PlayFromStart(float fade);
    // Fades out over `fade` seconds: from the level a fade-in had reached, at the rate of a full fade. Stops at
    // once for short fades, and for a voice that is new, stopped or already fading out.
    void Stop(float fade);
    void StopNow() { Stop(0.0f); }
    // While paused the voice neither fades nor refills; state, fade and position are kept.
    void Pause();
    void Resume();
    // The service step.
    void Update(float dt);
    // Seconds played.
    float GetPosition();

    bool IsMusic() const { return m_bMusic; }
    bool IsPaused() const { return m_bPaused.load(); }
    cSoundResource& GetResource() const { return m_resource; }
    // The voice's read position. The movie player decodes a movie's pictures through the decoder pair its sound
    // track is read through (main thread; the service thread only reads the pair's sound track, under the lock).
    cSoundCursor& GetCursor() { return m_cursor; }

private:
    // The channel side.
    void ApplyGain(float gain);
    void SetSourceGain(float gain);
    void PlaySource();
    void PauseSource();
    void RunSourceSilently(void (cSoundChannel::*action)());
    void ReleaseChannel();
    void ReacquireChannel();
    void RefillBuffers(bool prefill);
    void FillBuffer(int index);
    // The stream ended or there is no channel.
    void OnFinished() { StopNow(); }

    cSoundSystem& m_system;
    cSoundResource& m_resource;
    cSoundFormatReader* m_pReader;
    cSoundCursor m_cursor;
    std::recursive_mutex m_lock;
    eState m_state = STATE_NEW;
    float m_volume = 1.0f;
    const bool m_bMusic;
    std::atomic<bool> m_bPaused{false};
    float m_fadeRemaining = 0.0f;
    float m_fadeTime = 0.0f;

    cSoundChannel* m_pChannel = nullptr;
    float m_lastGain = 1.0f;
    int m_queued = 0;
    // Frames played from buffers already taken off the source's queue.
    uint64_t m_position = 0;
};
