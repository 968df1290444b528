#pragma once

#include "engine/sound/cSoundResource.h"

#include <map>
#include <string>

// The level's sound table: key to sound handle ("place_building", "drown", "level_complete", the music, ...). A
// sound the content lacks is left out, logged once, and its key plays nothing. Main thread only.
class cLevelSounds
{
public:
    void Fill();
    // The key's sound once at volume 1; nothing for a key without a sound.
    void Play(const std::string& key) const;
    // Every voice of the key's sound stops.
    void Stop(const std::string& key) const;
    const std::map<std::string, cSoundHandle>& GetTable() const { return m_sounds; }

private:
    std::map<std::string, cSoundHandle> m_sounds;
};
