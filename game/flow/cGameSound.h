#pragma once

#include "engine/scene/neighbours/cSoundService.h"

// The sound service of the scene, the forms and the game flow, played through the sound system and the sound
// manager. Sounds are looked up by resource name at each call. GameMain installs one in the scene manager.
class cGameSound : public cSoundService
{
public:
    bool IsDeviceOpen() const override;
    void PlaySound(const std::string& sound, bool loop, float fadeInSeconds, float volume) override;
    void PlayMusic(const std::string& sound, float fadeSeconds, float volume) override;
    using cSoundService::PlayMusic;
    bool IsSoundPlaying(const std::string& sound) const override;
    void CollectFinished() override;
};
