/*
 * Checks that both the normal frame and the paused tick release stopped sounds, leaving the sound
 * manager and the sound system with none.
 */
#include "engine/sound/cSoundManager.h"
#include "game/flow/cGame.h"
#include "tests/sound/SoundSystemFixture.h"

namespace {

// The frame and the paused tick give finished sounds back to the sound system.
TEST_F(SoundSystemTest, GameFrameAndPausedTickCollectFinishedSounds)
{
    Start();
    cSoundManager* manager = cSoundManager::GetInstance();
    const cSoundHandle click = Sound("click", 1.0);
    cGame game;
    // The same sound is played and stopped twice: first collected by a frame, then by the paused
    // tick.
    for (bool paused : {false, true})
    {
        manager->PlaySound(click, true, 0.0f, 1.0f);
        game.Update(0.01f);
        // A frame while the sound plays must not collect it.
        EXPECT_EQ(manager->GetSoundCount(), 1u) << "a playing sound stays";
        manager->StopSound(click, 0.0f);
        if (paused)
            game.PausedTick();
        else
            game.Update(0.01f);
        EXPECT_EQ(manager->GetSoundCount(), 0u) << (paused ? "paused tick" : "frame");
        EXPECT_EQ(cSoundSystem::GetInstance()->GetVoiceCount(), 0u);
    }
}

} // namespace
