/*
 * Plays effects and music through voices of the sound system and keeps every voice it started in
 * one of two lists so it can release it later. PlaySound and PlayMusic create a voice and append
 * it. StopSound and StopMusic only stop it or fade it out. CollectFinished, called regularly,
 * releases effect voices that no longer play and music entries that are marked stopping and fully
 * stopped. Each PlayMusic call that starts a track first cuts every listed track.
 */
#include "engine/sound/cSoundManager.h"

#include "engine/core/ReportOnce.h"
#include "engine/core/cLogger.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cSoundVoice.h"

namespace {

// The system outlives the manager (the manager makes it first), so its voices are still there to release.
void Release(cSoundVoice* voice)
{
    // When the system singleton no longer exists, the voice is left alone.
    if (cSoundSystem::IsCreated())
        cSoundSystem::GetInstance()->ReleaseVoice(voice);
}

} // namespace

cSoundManager::cSoundManager()
{
    // Singletons die newest first: the system, made here at the latest, dies after the manager.
    cSoundSystem::GetInstance();
    // The flag is static and outlives instances, so a manager made after an earlier one was
    // destroyed must clear it, or StopAllSounds would do nothing.
    s_bShuttingDown.store(false);
}

cSoundManager::~cSoundManager()
{
    // StopAllSounds returns early once the flag is set, so it has to run before the store. Music
    // entries are not released here.
    StopAllSounds();
    s_bShuttingDown.store(true);
}

void cSoundManager::PlaySound(const cSoundHandle& handle, bool loop, float fadeIn, float volume)
{
    if (!handle)
        return;
    // Null for a sound without a reader; nothing is then listed.
    cSoundVoice* voice = cSoundSystem::GetInstance()->CreateVoice(handle, false);
    if (!voice)
        return;
    voice->SetLoop(loop);
    voice->SetVolume(volume);
    voice->PlayFromStart(fadeIn);
    // Listed until CollectFinished finds it no longer fading in, playing or fading out.
    m_sounds.push_back(voice);
}

void cSoundManager::StopSound(const cSoundHandle& handle, float fade)
{
    if (!handle)
        return;
    for (cSoundVoice* voice : m_sounds)
    {
        // Matched by resource identity, so every effect voice of the same sound stops. The voices
        // stay listed until CollectFinished.
        if (&voice->GetResource() == handle.Get())
            voice->Stop(fade);
    }
}

bool cSoundManager::IsSoundPlaying(const cSoundHandle& handle)
{
    if (!handle)
        return false;
    for (cSoundVoice* voice : m_sounds)
    {
        if (&voice->GetResource() == handle.Get() && voice->IsPlaying())
            return true;
    }
    return false;
}

void cSoundManager::PlayMusic(const cSoundHandle& handle, float /*fade*/, float volume)
{
    if (!handle)
        return;
    // Every screen asks for its music as it shows; only a change of track is news for the log (also when there is
    // no sound device and nothing plays).
    if (handle->GetName() != m_loggedMusic)
    {
        m_loggedMusic = handle->GetName();
        LOG_INFO("cSoundManager::PlayMusic %s", m_loggedMusic.c_str());
    }
    CollectFinished();
    // A voice of this track still fading in, playing or fading out, for example after StopMusic
    // with a fade, counts as playing, so the call ends without a restart.
    for (const sMusicEntry& entry : m_music)
    {
        if (&entry.voice->GetResource() == handle.Get() && entry.voice->IsPlaying())
            return;
    }
    for (sMusicEntry& entry : m_music)
    {
        // Cut at once with no fade, and marked so the next CollectFinished releases it once
        // stopped.
        entry.voice->Stop(0.0f);
        entry.stopping = true;
    }
    cSoundVoice* voice = cSoundSystem::GetInstance()->CreateVoice(handle, true);
    if (!voice)
        return;
    voice->SetLoop(true);
    voice->SetVolume(volume);
    // Always kMusicFadeIn; the fade argument is not used.
    voice->PlayFromStart(kMusicFadeIn);
    voice->SetVolume(volume);
    m_music.push_back({voice, false});
}

void cSoundManager::StopMusic(float fade)
{
    if (m_music.empty())
        return;
    // Only the newest entry, because the older ones were stopped when it was added.
    m_music.back().voice->Stop(fade);
    m_music.back().stopping = true;
}

void cSoundManager::CollectFinished()
{
    for (auto it = m_sounds.begin(); it != m_sounds.end();)
    {
        if ((*it)->IsPlaying())
        {
            ++it;
            continue;
        }
        Release(*it);
        it = m_sounds.erase(it);
    }
    for (auto it = m_music.begin(); it != m_music.end();)
    {
        // Music is kept unless it is marked stopping and in the stopped state. A track fading out
        // after StopMusic is released once its fade has ended.
        if (!it->stopping || !it->voice->IsStopped())
        {
            ++it;
            continue;
        }
        Release(it->voice);
        it = m_music.erase(it);
    }
}

void cSoundManager::StopAllSounds()
{
    // After the destructor has run, further calls do nothing.
    if (s_bShuttingDown.load())
        return;
    for (cSoundVoice* voice : m_sounds)
        Release(voice);
    m_sounds.clear();
}

cSoundHandle FindMusic(const std::string& name)
{
    cSoundHandle handle(name);
    // IsFirstReport is keyed by "music:" plus the name, which limits the warning to one per
    // missing name.
    if (!handle && IsFirstReport("music:" + name))
        LOG_WARNING("Music %s (.ogg) is missing; the game plays on without it", name.c_str());
    return handle;
}

void PlayMusic(const cSoundHandle& handle)
{
    // 1.0 is the voice's own volume; the music category volume multiplies it in the system.
    cSoundManager::GetInstance()->PlayMusic(handle, cSoundManager::kMusicFadeTime, 1.0f);
}

void StopMusic(float fade)
{
    cSoundManager::GetInstance()->StopMusic(fade);
}
