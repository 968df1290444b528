#pragma once

#include <string>

// What the scene, the forms and the game flow ask of the sound and video subsystem, until its sound manager
// implements this. Sounds are named by their resource name. The scene manager holds the installed service; a
// silent one (no device, plays nothing) stands in while none is installed.
class cSoundService
{
public:
    // The music fade of the short PlayMusic form, in seconds.
    static constexpr float kMusicFade = 1.1f;

    virtual ~cSoundService() = default;

    // Whether the audio device opened (the main menu warns when it did not).
    virtual bool IsDeviceOpen() const = 0;
    // Plays the sound from its start on a free voice; nothing for an empty name or when no voice is free.
    // Buttons and menus play without loop, with fade-in 0 and volume 1.
    virtual void PlaySound(const std::string& sound, bool loop, float fadeInSeconds, float volume) = 0;
    // Starts a music track unless it already plays, stopping other music; nothing for an empty name.
    virtual void PlayMusic(const std::string& sound, float fadeSeconds, float volume) = 0;
    void PlayMusic(const std::string& sound) { PlayMusic(sound, kMusicFade, 1.0f); }
    // True while a voice of the sound fades in, plays or fades out.
    virtual bool IsSoundPlaying(const std::string& sound) const = 0;
    // Releases finished sounds; once per frame and once per paused tick.
    virtual void CollectFinished() = 0;
};
