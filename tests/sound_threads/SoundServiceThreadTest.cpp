// The service thread steps the sound system on its own (every 200 ms, real clock) while the main thread mixes
// the loopback device and starts, stops and changes voices.
#include "engine/core/SingletoneBase.h"
#include "engine/core/cConfig.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/sound/cOpenAlBackend.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cSoundVoice.h"
#include "tests/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Rate of the loopback device and of every test tone; one 0.1 s slice is 2205 frames, which is
// 4410 int16 samples for two channels.
constexpr int kMixRate = 22050;

class SoundServiceThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Singletons left by an earlier test in the same program are destroyed first, so each test
        // starts from fresh managers, config and sound system.
        SingletoneBase::DestroyAll();
        cResourceManager::GetInstance();
        cConfig::GetInstance();
        // The factory builds the loopback backend and keeps its raw pointer in m_pLoopback, while
        // the returned unique_ptr owns it; the pointer is only set if the factory runs, which the
        // assertion below checks after GetInstance.
        cSoundSystem::Configure({[this] {
                                     auto backend = cOpenAlBackend::CreateLoopback(kMixRate);
                                     m_pLoopback = backend.get();
                                     return std::unique_ptr<cSoundBackend>(std::move(backend));
                                 },
                                 nullptr, true});
        m_pSystem = cSoundSystem::GetInstance();
        ASSERT_NE(m_pLoopback, nullptr) << "OpenAL Soft offers no loopback device";
    }
    void TearDown() override
    {
        // The singletons go before m_resources is cleared, so the tone resources outlive the sound
        // system; Configure({}) then resets the configuration for the next test.
        SingletoneBase::DestroyAll();
        cSoundSystem::Configure({});
        m_resources.clear();
    }

    cSoundHandle Tone(const std::string& name, double seconds)
    {
        // A second tone with the same name replaces the earlier resource; the handle refers to it
        // by name only.
        m_resources[name] = MakeSoundResource(name, WavFile(SineTone(500, seconds, 2, kMixRate, 0.3f), 16));
        return cSoundHandle(name);
    }

    // Mixes `seconds` of output in slices of 0.1 s, giving the service thread time between slices.
    void Mix(double seconds, int pauseMilliseconds = 30)
    {
        std::vector<int16_t> slice(kMixRate / 10 * 2);
        // The 1e-9 margin keeps float sums from adding a slice: for 0.5 s, done reaches about
        // 0.4999999 after five slices and the loop still stops there.
        for (double done = 0.0; done < seconds - 1e-9; done += 0.1)
        {
            m_pLoopback->RenderSamples(slice.data(), kMixRate / 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
        }
    }

    // Waits up to `seconds` of wall time for the condition.
    template <class F>
    static bool Eventually(F condition, double seconds = 5.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is checked before the deadline, so one that already holds returns true
        // without sleeping.
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    cOpenAlBackend* m_pLoopback = nullptr;
    cSoundSystem* m_pSystem = nullptr;
    std::map<std::string, std::unique_ptr<cResource>> m_resources;
};

TEST_F(SoundServiceThreadTest, FadesAdvanceAndStreamsRefillOnTheServiceThread)
{
    cSoundVoice* voice = m_pSystem->CreateVoice(Tone("loop", 1.0), false);
    voice->SetLoop(true);
    voice->PlayFromStart(0.3f);
    // Right after the call the voice is still fading in; it only reaches STATE_PLAYING once the
    // service thread has stepped the 0.3 s fade.
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_FADING_IN);
    EXPECT_TRUE(Eventually([&] { return voice->GetState() == cSoundVoice::STATE_PLAYING; }));
    // Five seconds of a one-second loop: far more than the three buffers of the prefill hold.
    Mix(5.0);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_GT(voice->GetPosition(), 4.0f);
}

TEST_F(SoundServiceThreadTest, EndedStreamIsStoppedByTheServiceThreadAndCollected)
{
    cSoundManager* manager = cSoundManager::GetInstance();
    const cSoundHandle blip = Tone("blip", 0.2);
    manager->PlaySound(blip, false, 0.0f, 1.0f);
    // With no pause, 0.5 s of output covers the whole 0.2 s tone at once; stopping the ended
    // stream is left to the service thread.
    Mix(0.5, 0);
    EXPECT_TRUE(Eventually([&] { return !manager->IsSoundPlaying(blip); }));
    manager->CollectFinished();
    EXPECT_EQ(manager->GetSoundCount(), 0u);
    EXPECT_EQ(m_pSystem->GetVoiceCount(), 0u);
}

TEST_F(SoundServiceThreadTest, MainThreadChangesWhileTheServiceThreadSteps)
{
    cSoundManager* manager = cSoundManager::GetInstance();
    const cSoundHandle a = Tone("a", 0.5);
    const cSoundHandle b = Tone("b", 2.0);
    PlayMusic(b);
    for (int round = 0; round < 40; ++round)
    {
        // The loop flag is true every third round, and the fade cycles through 0, 0.05, 0.1 and
        // 0.15 s; for example, round 6 gives true with 0.1.
        manager->PlaySound(a, round % 3 == 0, 0.05f * static_cast<float>(round % 4), 1.0f);
        if (round % 5 == 0)
            manager->StopSound(a, 0.1f);
        // The volume stays within 0..100; for example, round 15 gives 105 % 101 = 4.
        m_pSystem->SetSoundVolume(round * 7 % 101);
        // The system is deactivated on rounds 0, 7, 14, 21, 28 and 35.
        m_pSystem->OnActivate(round % 7 != 0);
        cConfig::GetInstance()->SetText("music_volume", round % 2 ? "0.5" : "0.8");
        Mix(0.1, 5);
        manager->CollectFinished();
    }
    // Reactivating, then stopping with zero fades, leaves nothing still fading, so one
    // CollectFinished empties every count and frees every loopback channel.
    m_pSystem->OnActivate(true);
    manager->StopSound(a, 0.0f);
    StopMusic(0.0f);
    manager->CollectFinished();
    EXPECT_EQ(manager->GetSoundCount(), 0u);
    EXPECT_EQ(manager->GetMusicCount(), 0u);
    EXPECT_EQ(m_pSystem->GetVoiceCount(), 0u);
    EXPECT_EQ(m_pLoopback->GetFreeChannelCount(), m_pLoopback->GetChannelCount());
}

} // namespace
