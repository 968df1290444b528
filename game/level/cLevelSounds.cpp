/*
 * Maps the level's sound keys to loaded sound handles. Fill loads each table entry once and keeps
 * only those that loaded. Play and Stop look a key up and pass its handle to the sound manager,
 * and do nothing for a key that Fill left out. Fill must run before Play or Stop can find
 * anything.
 */
#include "game/level/cLevelSounds.h"

#include "engine/core/cLogger.h"
#include "engine/sound/cSoundManager.h"

namespace {

struct sSoundEntry
{
    const char* key;
    const char* sound;
};
// Each entry holds a key and then a sound resource. Several keys name a resource with a different
// name, such as "money", which plays "financial_operation".
const sSoundEntry kSoundTable[] = {
    {"place_building", "place_building"},     {"building_process", "building_process"},
    {"demolish_process", "demolish_process"}, {"upgrade_process", "upgrade_process"},
    {"money", "financial_operation"},         {"drown", "drown_tourist"},
    {"break", "breakdown"},                   {"goal_complete", "goal_complete"},
    {"level_complete", "level_complete"},     {"process_done", "process_done"},
    {"insert_tourist", "moving_tourist"},     {"save_tourist", "save_tourist"},
    {"helicopter", "helicopter"},             {"music", "track02game"},
};

} // namespace

void cLevelSounds::Fill()
{
    for (const sSoundEntry& entry : kSoundTable)
    {
        cSoundHandle sound(entry.sound);
        if (sound)
            m_sounds[entry.key] = sound;
        else
            LOG_INFO("The level's sound \"%s\" is missing: \"%s\" plays nothing", entry.sound, entry.key);
    }
}

void cLevelSounds::Play(const std::string& key) const
{
    const auto it = m_sounds.find(key);
    if (it != m_sounds.end())
        cSoundManager::GetInstance()->PlaySound(it->second, false, 0.0f, 1.0f);
}

void cLevelSounds::Stop(const std::string& key) const
{
    const auto it = m_sounds.find(key);
    if (it != m_sounds.end())
        cSoundManager::GetInstance()->StopSound(it->second, 0.0f);
}
