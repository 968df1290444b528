/*
 * Each frame Update counts the timer down and calls Choose when it runs out or the current entry
 * has stopped; Choose draws an entry from the cosmetic stream, resets the timer to that entry's
 * delay, and starts the entry as music or as a one-shot sound.
 */
#include "game/level/cLevelAmbience.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/Random.h"
#include "engine/sound/cSoundManager.h"

namespace {

bool IsForeground()
{
    return !cWin32Application::IsCreated() || cWin32Application::GetInstance()->IsForeground();
}

} // namespace

void cLevelAmbience::Update(float dt)
{
    m_timer -= dt;
    // A restart empties the list the current entry was taken from.
    if (size_t(m_index) >= m_sounds.size())
        m_index = -1;
    const cAmbientSound* current = m_index < 0 ? nullptr : &m_sounds[size_t(m_index)];
    // A music entry never counts as stopped, so it changes only when its delay runs out.
    const bool stopped =
        !current || (!current->music && !cSoundManager::GetInstance()->IsSoundPlaying(current->sound));
    if (m_timer < 0.0f || stopped)
        Choose();
}

void cLevelAmbience::Choose()
{
    // Returning here leaves the timer below zero, so Update tries again every frame until the
    // window is in front or sounds are added.
    if (m_sounds.empty() || !IsForeground())
        return;
    m_index = int32_t(size_t(CosmeticRandom()) % m_sounds.size());
    const cAmbientSound& entry = m_sounds[size_t(m_index)];
    m_timer = entry.delay;
    if (entry.music)
        PlayMusic(entry.sound);
    else
        cSoundManager::GetInstance()->PlaySound(entry.sound, false, 0.0f, 1.0f);
}
