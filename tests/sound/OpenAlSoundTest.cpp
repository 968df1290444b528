// The OpenAL Soft back end, on its loopback device (ALC_SOFT_loopback: the mix is read back here, nothing
// reaches a sound card), on the null output and without any device.
#include "engine/sound/cOpenAlBackend.h"
#include "engine/sound/cSoundManager.h"
#include "tests/sound/SoundSystemFixture.h"

#include <cmath>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Render sizes its buffer from this rate: 0.25 s is 11025 frames, or 22050 int16 values in stereo.
constexpr int kMixRate = 44100;

class OpenAlSoundTest : public SoundSystemTest
{
protected:
    // The sound system on a loopback device at 44.1 kHz, stepped by hand.
    cSoundSystem* StartLoopback()
    {
        // The factory stores a raw pointer to the loopback back end before handing ownership to
        // the system, so tests can pull mixed samples from it; the clock lambda gives the system
        // the fixture's m_now.
        cSoundSystem::Configure({[this] {
                                     auto backend = cOpenAlBackend::CreateLoopback(kMixRate);
                                     m_pLoopback = backend.get();
                                     return std::unique_ptr<cSoundBackend>(std::move(backend));
                                 },
                                 [this] { return m_now; }, false});
        cSoundSystem* system = cSoundSystem::GetInstance();
        // m_pLoopback stays null if the factory never ran or loopback creation failed; the failure
        // is recorded but the system is still returned, so each test stops at its own ASSERT.
        if (!m_pLoopback)
            ADD_FAILURE() << "OpenAL Soft offers no loopback device";
        return system;
    }

    // A stereo 16-bit tone at the mix rate, so the mix carries it sample for sample.
    cSoundHandle StereoTone(const std::string& name, double seconds, float amplitude)
    {
        // The resource is kept in m_resources so it stays alive for as long as the returned handle
        // is used.
        m_resources[name] = MakeSoundResource(name, WavFile(SineTone(1000, seconds, 2, kMixRate, amplitude), 16));
        return cSoundHandle(name);
    }

    // Mixes `seconds` of output and returns its RMS level (full scale 1), after one service step.
    double Render(double seconds)
    {
        // Two int16 values per stereo frame; RenderSamples takes a frame count, hence the halving.
        std::vector<int16_t> mix(static_cast<size_t>(seconds * kMixRate) * 2);
        m_pLoopback->RenderSamples(mix.data(), static_cast<int>(mix.size() / 2));
        // The clock advances by the span just mixed, so the system's service step sees the same
        // time the mixer consumed.
        Advance(seconds);
        double sum = 0.0;
        for (int16_t sample : mix)
            sum += static_cast<double>(sample) * sample;
        return mix.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(mix.size())) / 32768.0;
    }

    cOpenAlBackend* m_pLoopback = nullptr;
};

TEST_F(OpenAlSoundTest, LoopbackMixCarriesTheToneAtTheCategoryVolume)
{
    cConfig::GetInstance()->SetText("sound_volume", "1");
    cSoundSystem* system = StartLoopback();
    ASSERT_TRUE(m_pLoopback);
    EXPECT_TRUE(system->IsDeviceOpen());
    EXPECT_GT(m_pLoopback->GetChannelCount(), 0u);
    EXPECT_LE(m_pLoopback->GetChannelCount(), cSoundBackend::kMaxChannels);
    cSoundManager::GetInstance()->PlaySound(StereoTone("tone", 3.0, 0.5f), true, 0.0f, 1.0f);
    const double full = Render(0.25);
    // 0.5 / sqrt(2) is about 0.354.
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.03) << "a sine of amplitude 0.5 at gain 1";
    system->SetSoundVolume(50);
    // This short render is discarded: it lets the new gain reach the mixer before the level is
    // measured.
    Render(0.05); // the gain change reaches the mixer
    // A volume of 50 halves the gain, so about 0.177 is expected.
    EXPECT_NEAR(Render(0.25), full / 2.0, 0.02);
    system->SetSoundVolume(0);
    Render(0.05);
    EXPECT_LT(Render(0.25), 0.001);
}

TEST_F(OpenAlSoundTest, PositionFollowsTheFramesMixed)
{
    cSoundSystem* system = StartLoopback();
    ASSERT_TRUE(m_pLoopback);
    cSoundVoice* voice = system->CreateVoice(StereoTone("tone", 3.0, 0.5f), false);
    voice->PlayFromStart(0.0f);
    Render(0.5);
    EXPECT_NEAR(voice->GetPosition(), 0.5f, 0.03f);
    // 0.5 s plus 0.9 s gives the expected 1.4 s.
    Render(0.9); // past the first one-second buffer: it is taken off and refilled
    EXPECT_NEAR(voice->GetPosition(), 1.4f, 0.03f);
    voice->StopNow();
    EXPECT_NEAR(voice->GetPosition(), 1.4f, 0.03f) << "kept when the channel goes back";
}

TEST_F(OpenAlSoundTest, StreamThatEndsPlaysOutAndStops)
{
    cSoundSystem* system = StartLoopback();
    ASSERT_TRUE(m_pLoopback);
    cSoundVoice* voice = system->CreateVoice(StereoTone("short", 0.3, 0.5f), false);
    voice->PlayFromStart(0.0f);
    EXPECT_GT(Render(0.2), 0.2) << "still sounding";
    EXPECT_TRUE(voice->IsPlaying());
    Render(0.2);
    // By now 0.4 s has been mixed, past the 0.3 s tone; one more step of time passes before the
    // voice is expected to be stopped.
    Advance(0.2);
    EXPECT_TRUE(voice->IsStopped());
    EXPECT_LT(Render(0.1), 0.001);
    // Once the voice has stopped, its channel is back in the pool.
    EXPECT_EQ(m_pLoopback->GetFreeChannelCount(), m_pLoopback->GetChannelCount());
}

TEST_F(OpenAlSoundTest, EveryChannelLentMeansTheNextVoiceStops)
{
    cSoundSystem* system = StartLoopback();
    ASSERT_TRUE(m_pLoopback);
    // The low amplitude keeps the many overlapping voices quiet.
    const cSoundHandle tone = StereoTone("tone", 1.0, 0.01f);
    std::vector<cSoundVoice*> voices;
    // The `<=` makes one voice more than there are channels; the last voice finds no channel free
    // and is expected to be stopped, while the first keeps playing.
    for (size_t i = 0; i <= m_pLoopback->GetChannelCount(); ++i)
    {
        voices.push_back(system->CreateVoice(tone, false));
        voices.back()->PlayFromStart(0.0f);
    }
    Advance(0.2);
    EXPECT_TRUE(voices.front()->IsPlaying());
    EXPECT_TRUE(voices.back()->IsStopped());
}

TEST_F(OpenAlSoundTest, WithoutADeviceTheGameRunsSilently)
{
    CaptureStderr();
    // A back end opened on a device name that does not exist; the system must log the error,
    // report no device and still accept and collect sounds.
    cSoundSystem::Configure({[] { return std::make_unique<cOpenAlBackend>("no such sound device"); },
                             [this] { return m_now; }, false});
    cSoundSystem* system = cSoundSystem::GetInstance();
    EXPECT_NE(GetCapturedStderr().find("cSoundImpl: Error!! Unable Initialize sound device!"), std::string::npos);
    EXPECT_FALSE(system->IsDeviceOpen());
    cSoundManager::GetInstance()->PlaySound(Sound("click", 1.0), false, 0.0f, 1.0f);
    Advance(0.2);
    cSoundManager::GetInstance()->CollectFinished();
    EXPECT_EQ(cSoundManager::GetInstance()->GetSoundCount(), 0u);
}

TEST_F(OpenAlSoundTest, NullOutputOpensAsTheDefaultDevice)
{
    // The test environment sets ALSOFT_DRIVERS=null.
    cSoundSystem::Configure({nullptr, [this] { return m_now; }, false});
    cSoundSystem* system = cSoundSystem::GetInstance();
    EXPECT_TRUE(system->IsDeviceOpen());
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 1.0), false);
    voice->PlayFromStart(0.0f);
    EXPECT_TRUE(voice->IsPlaying());
}

TEST_F(OpenAlSoundTest, DeviceOpenedAheadServesTheNextSystemAndTheOneAfterOpensItsOwn)
{
    // The test environment sets ALSOFT_DRIVERS=null.
    cSoundSystem::Configure({nullptr, [this] { return m_now; }, false});
    // Opened before the first GetInstance, so the system created next takes over this back end.
    cSoundSystem::OpenBackendAhead();
    cSoundSystem* system = cSoundSystem::GetInstance();
    EXPECT_TRUE(system->IsDeviceOpen());
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 1.0), false);
    voice->PlayFromStart(0.0f);
    EXPECT_TRUE(voice->IsPlaying());

    // After every singleton is destroyed, the next sound system cannot reuse the back end opened
    // ahead and must open its own device, which must still succeed.
    SingletoneBase::DestroyAll();
    cResourceManager::GetInstance();
    EXPECT_TRUE(cSoundSystem::GetInstance()->IsDeviceOpen()) << "the device opened ahead serves one system only";
}

TEST_F(OpenAlSoundTest, AConfiguredBackEndIsNotOpenedAhead)
{
    CaptureStderr();
    cSoundSystem::Configure({[] { return std::make_unique<cOpenAlBackend>("no such sound device"); },
                             [this] { return m_now; }, false});
    // With a factory configured, OpenBackendAhead must not open the default back end: the failing
    // back end from the factory is the one used, so the device stays closed and the error is
    // logged.
    cSoundSystem::OpenBackendAhead();
    EXPECT_FALSE(cSoundSystem::GetInstance()->IsDeviceOpen()) << "the configured back end is the one used";
    EXPECT_NE(GetCapturedStderr().find("Unable Initialize sound device"), std::string::npos);
}

} // namespace
