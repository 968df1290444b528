/*
 * Tests the two category volumes. It covers how the "sound_volume" and "music_volume" texts are
 * read, kept to the nearest percent and written back, and how percent setters clamp and reach only
 * voices of their own category. It also checks that the system stops reacting to the configuration
 * and to application activation once the singletons are destroyed. Each test starts from the
 * fixture's fresh singletons and sets configuration text before or after Start.
 */
#include "tests/sound/SoundSystemFixture.h"

#include "engine/app/shell/cWin32Application.h"

namespace {

// "0.7" is kept to the nearest percent, so it reads back as exactly 0.7f and is written back with
// six decimals. The second half rebuilds the singletons and reads that written text again, getting
// the same 0.7.
TEST_F(SoundSystemTest, StoredVolumesAreKeptToTheNearestPercent)
{
    cConfig::GetInstance()->SetText("sound_volume", "0.7");
    cConfig::GetInstance()->SetText("music_volume", "0.33");
    cSoundSystem* system = Start();
    EXPECT_FLOAT_EQ(system->GetVolume(false), 0.7f) << "0.7 stays 70 percent, run after run";
    EXPECT_FLOAT_EQ(system->GetVolume(true), 0.33f);
    EXPECT_EQ(cConfig::GetInstance()->GetText("sound_volume"), "0.700000");
    SingletoneBase::DestroyAll();
    cResourceManager::GetInstance();
    cConfig::GetInstance()->SetText("sound_volume", "0.700000");
    EXPECT_FLOAT_EQ(Start()->GetVolume(false), 0.7f);
}

TEST_F(SoundSystemTest, VolumesAreClampedAndApplyToTheirCategoryOnly)
{
    cSoundSystem* system = Start();
    cSoundVoice* effect = system->CreateVoice(Sound("click", 5.0), false);
    effect->SetVolume(0.5f);
    effect->PlayFromStart(0.0f);
    cRecordingChannel* channel = BusyChannel();
    // 40 percent makes the category 0.4; times the voice volume 0.5 the gain is 0.2. Changing the
    // music volume leaves this effect voice untouched.
    system->SetSoundVolume(40);
    EXPECT_NEAR(channel->gain, 0.2f, 1e-6);
    system->SetMusicVolume(10);
    EXPECT_NEAR(channel->gain, 0.2f, 1e-6);
    // Percents outside 0 to 100 are clamped: 150 gives 1.0 and -20 gives 0.0, in both the volume
    // and the option value.
    system->SetSoundVolume(150);
    EXPECT_FLOAT_EQ(system->GetVolume(false), 1.0f);
    system->SetSoundVolume(-20);
    EXPECT_FLOAT_EQ(system->GetVolume(false), 0.0f);
    EXPECT_FLOAT_EQ(system->GetSoundVolumeOption(), 0.0f);
}

// A key written after Start is applied at once and rewritten as six-decimal text. "2.5" is clamped
// to 1.0 for the music volume and its option.
TEST_F(SoundSystemTest, ConfigurationKeysApplyANewValueAtOnce)
{
    cSoundSystem* system = Start();
    cConfig::GetInstance()->SetText("sound_volume", "0.25");
    EXPECT_FLOAT_EQ(system->GetVolume(false), 0.25f);
    EXPECT_EQ(cConfig::GetInstance()->GetText("sound_volume"), "0.250000");
    cConfig::GetInstance()->SetText("music_volume", "2.5");
    EXPECT_FLOAT_EQ(system->GetVolume(true), 1.0f);
    EXPECT_FLOAT_EQ(system->GetMusicVolumeOption(), 1.0f);
}

// A service made before the sound system, so it dies after it, and touches the configuration and the
// application's activation on its way out (as services that save at exit do).
class cLaterService : public cSingleton<cLaterService>
{
    friend class cSingleton<cLaterService>;

public:
    static inline std::string musicAtExit;
    static inline std::string musicAfterWrite;

private:
    cLaterService() = default;
    // Runs after the sound system is gone: it reads and writes the music key and broadcasts
    // deactivation. Neither may reach the destroyed system.
    ~cLaterService() override
    {
        musicAtExit = cConfig::GetInstance()->GetText("music_volume");
        cConfig::GetInstance()->SetText("music_volume", "0.9");
        musicAfterWrite = cConfig::GetInstance()->GetText("music_volume");
        cWin32Application::GetInstance()->BroadcastActive(false);
    }
};

// The application and cLaterService are made before Start, so DestroyAll destroys the sound system
// before them. Start registers exactly one activation listener, which the pause and resume checks
// exercise.
TEST_F(SoundSystemTest, ServicesThatOutliveTheSystemNeverReachIt)
{
    cWin32Application* application = cWin32Application::GetInstance();
    cLaterService::GetInstance();
    const size_t before = application->GetActivationListenerCount();
    cSoundSystem* system = Start();
    EXPECT_EQ(application->GetActivationListenerCount(), before + 1);
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 5.0), false);
    voice->PlayFromStart(0.0f);
    application->BroadcastActive(false);
    EXPECT_TRUE(voice->IsPaused());
    application->BroadcastActive(true);
    EXPECT_FALSE(voice->IsPaused());
    cConfig::GetInstance()->SetText("music_volume", "0.4");

    // After teardown, the key holds the last text the system wrote, and new text is stored as
    // given, not rewritten to six decimals.
    SingletoneBase::DestroyAll();
    EXPECT_EQ(cLaterService::musicAtExit, "0.400000") << "the key keeps the system's last value";
    EXPECT_EQ(cLaterService::musicAfterWrite, "0.9") << "and takes new text without the system";
}

} // namespace
