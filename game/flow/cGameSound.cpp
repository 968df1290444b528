/*
 * Serves the sound service through the sound system's device state and the sound manager, making a
 * handle from the resource name on each call.
 */
#include "game/flow/cGameSound.h"

#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"

bool cGameSound::IsDeviceOpen() const
{
    return cSoundSystem::GetInstance()->IsDeviceOpen();
}

void cGameSound::PlaySound(const std::string& sound, bool loop, float fadeInSeconds, float volume)
{
    cSoundManager::GetInstance()->PlaySound(cSoundHandle(sound), loop, fadeInSeconds, volume);
}

void cGameSound::PlayMusic(const std::string& sound, float fadeSeconds, float volume)
{
    // Music names are resolved through FindMusic rather than turned into a plain handle.
    cSoundManager::GetInstance()->PlayMusic(FindMusic(sound), fadeSeconds, volume);
}

bool cGameSound::IsSoundPlaying(const std::string& sound) const
{
    return cSoundManager::GetInstance()->IsSoundPlaying(cSoundHandle(sound));
}

void cGameSound::CollectFinished()
{
    cSoundManager::GetInstance()->CollectFinished();
}
