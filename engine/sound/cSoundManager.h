#pragma once

#include "engine/core/cSingleton.h"
#include "engine/sound/cSoundResource.h"

#include <atomic>
#include <list>
#include <string>

class cSoundVoice;

// The one way game code plays sound: one-shot and looping effects, and background music of which exactly one
// track is audible (a new track fades in over 1 s while the old one is cut). It remembers the voices it
// started and releases them once they have finished. Main thread only; the voices belong to the sound system.
class cSoundManager : public cSingleton<cSoundManager>
{
    friend class cSingleton<cSoundManager>;

public:
    // The fade the global PlayMusic passes (it has no effect: new music always fades in over 1 s).
    static constexpr float kMusicFadeTime = 1.1f;
    static constexpr float kMusicFadeIn = 1.0f;

    // Starts an effect; nothing for an empty handle or a sound that did not load.
    void PlaySound(const cSoundHandle& handle, bool loop, float fadeIn, float volume);
    // Stops every listed effect voice of the handle's resource.
    void StopSound(const cSoundHandle& handle, float fade);
    // An effect voice of the handle's resource fades in, plays or fades out.
    bool IsSoundPlaying(const cSoundHandle& handle);
    // Starts a music track unless it already plays (a track fading out counts as playing); other music is cut.
    void PlayMusic(const cSoundHandle& handle, float fade, float volume);
    // Fades out the newest music track.
    void StopMusic(float fade);
    // Releases finished voices; called once per frame and once per paused tick.
    void CollectFinished();
    // Releases every effect voice; music is left to the sound system.
    void StopAllSounds();

    size_t GetSoundCount() const { return m_sounds.size(); }
    size_t GetMusicCount() const { return m_music.size(); }

private:
    struct sMusicEntry
    {
        cSoundVoice* voice;
        bool stopping;
    };

    cSoundManager();
    ~cSoundManager() override;

    std::list<cSoundVoice*> m_sounds;
    std::list<sMusicEntry> m_music;
    // The track the log last named.
    std::string m_loggedMusic;
    static inline std::atomic<bool> s_bShuttingDown{false};
};

// cSoundManager::PlayMusic(handle, the music fade time, 1.0) on the manager.
void PlayMusic(const cSoundHandle& handle);
// The sound of that name for music. A name that is not there is logged, once per name: without the line the
// player would only notice a silent menu.
cSoundHandle FindMusic(const std::string& name);
// cSoundManager::StopMusic(fade) on the manager.
void StopMusic(float fade);
