/*
 * Checks cGameSound as the scene manager's sound service. Named sounds are played through the
 * sound manager, an unknown name adds nothing, and music is counted apart from effects. Stopping a
 * sound and collecting the finished ones brings the count back to zero. With no device started,
 * the service reports its device closed.
 */
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/cGameSound.h"
#include "tests/sound/SoundSystemFixture.h"

namespace {

// Installed in the scene manager, the game's sound service plays named sounds through the sound manager.
TEST_F(SoundSystemTest, TheScenesSoundServicePlaysNamedSoundsThroughTheSoundManager)
{
    Start();
    Sound("click", 1.0);
    Sound("theme", 1.0);
    cGameSound sound;
    GetSceneManager()->SetSound(&sound);
    cSoundService& service = GetSceneManager()->GetSound();
    EXPECT_TRUE(service.IsDeviceOpen());
    service.PlaySound("click", false, 0.0f, 1.0f);
    // An unknown name adds no sound, so the count below stays at 1.
    service.PlaySound("no_such_sound", false, 0.0f, 1.0f);
    service.PlayMusic("theme");
    EXPECT_TRUE(service.IsSoundPlaying("click"));
    EXPECT_FALSE(service.IsSoundPlaying("theme")) << "music is not an effect";
    EXPECT_EQ(cSoundManager::GetInstance()->GetSoundCount(), 1u);
    EXPECT_EQ(cSoundManager::GetInstance()->GetMusicCount(), 1u);
    cSoundManager::GetInstance()->StopSound(cSoundHandle("click"), 0.0f);
    // StopSound only stops the sound; CollectFinished removes it from the count.
    service.CollectFinished();
    EXPECT_EQ(cSoundManager::GetInstance()->GetSoundCount(), 0u);
    // The local service is detached before it goes out of scope.
    GetSceneManager()->SetSound(nullptr);
}

TEST_F(SoundSystemTest, WithoutADeviceTheScenesSoundServiceSaysSo)
{
    // Start(0) opens no device.
    Start(0);
    cGameSound sound;
    EXPECT_FALSE(sound.IsDeviceOpen());
}

} // namespace
