#pragma once

#include "engine/sound/cSoundResource.h"

#include <cstdint>
#include <vector>

// The level's ambient sounds, which its script adds ("set_sound_effect"): one entry plays at a time, a new one is
// chosen when its delay runs out or its sound ends, and none while the window is in the background. Looks only:
// the choice draws on the cosmetic stream, so the window's focus never changes what the simulation draws. Runs on
// the frame's own step. Main thread only.
class cLevelAmbience
{
public:
    struct cAmbientSound
    {
        cSoundHandle sound;
        bool music = false;
        float delay = 0.0f;
    };

    // A restart's start sequence: the script adds its sounds again.
    void Clear() { m_sounds.clear(); }
    void Add(cAmbientSound entry) { m_sounds.push_back(std::move(entry)); }
    void Update(float dt);

private:
    void Choose();

    std::vector<cAmbientSound> m_sounds;
    float m_timer = -1.0f;
    // The entry playing (an index into m_sounds), or -1.
    int32_t m_index = -1;
};
