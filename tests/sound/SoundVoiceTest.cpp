/*
 * Tests a voice's life on the recording back end: creation, the three-buffer prefill, fades in and
 * out, stops, pausing with the application, stream refill, looping, running out of channels and
 * release. Each test builds the system with Start, makes a tone with Sound, then steps the manual
 * clock with Advance. It checks the gain, queue and playing flag that the voice's channel
 * recorded, and finds that channel with BusyChannel. Expected gains are the product of the
 * category volume, the voice volume and the fade level. PlayOut(n) marks n queued buffers as
 * played; they stay queued until the next Update takes them back and refills.
 */
#include "tests/sound/SoundSystemFixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr float kDefaultCategoryVolume = 0.7f; // the configuration's default "0.7"

// At 16000 bytes a second, a 2.5 s tone fills the prefill exactly: 16000 + 16000 + 8000 bytes,
// with the last buffer holding the remaining half second.
TEST_F(SoundSystemTest, PlayFromStartPrefillsThreeBuffersAndStarts)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 2.5), false);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_NEW);
    // A fade of 0 starts at full level, so the gain is the category volume times the default voice
    // volume.
    voice->PlayFromStart(0.0f);
    cRecordingChannel* channel = BusyChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->queue.size(), 3u);
    EXPECT_EQ(channel->queue[0].bytes.size(), kSecondBytes);
    EXPECT_EQ(channel->queue[1].bytes.size(), kSecondBytes);
    EXPECT_EQ(channel->queue[2].bytes.size(), kSecondBytes / 2);
    EXPECT_EQ(channel->format.samplesPerSec, static_cast<uint32_t>(kRate));
    EXPECT_TRUE(channel->playing);
    EXPECT_FLOAT_EQ(channel->gain, kDefaultCategoryVolume);
    EXPECT_TRUE(voice->IsPlaying());
}

// During a fade in, the gain is category volume * voice volume * elapsed / fade. After 0.25 s of a
// 1 s fade that is 0.7 * 0.5 * 0.25 = 0.0875.
TEST_F(SoundSystemTest, FadeInRisesLinearlyThenPlays)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 5.0), false);
    voice->SetVolume(0.5f);
    voice->PlayFromStart(1.0f);
    cRecordingChannel* channel = BusyChannel();
    EXPECT_FLOAT_EQ(channel->gain, 0.0f);
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_FADING_IN);
    Advance(0.25);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f * 0.25f, 1e-6);
    // 0.25 + 0.75 s reaches the full 1 s, so the fade level is 1.
    Advance(0.75);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6);
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_FADING_IN) << "the step that reaches the end still fades";
    // Only the step after the fade has ended switches the state to playing, and the gain stays at
    // full.
    Advance(0.2);
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_PLAYING);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6);
}

// A fade out falls linearly from full level: 0.5 s into a 1 s fade gives 0.7 * 0.5 = 0.35, and 1 s
// gives silence. The following step stops the voice, and its emptied channel brings the free count
// back to all 8.
TEST_F(SoundSystemTest, StopWithAFadeFallsToSilenceThenStops)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 5.0), false);
    voice->PlayFromStart(0.0f);
    cRecordingChannel* channel = BusyChannel();
    voice->Stop(1.0f);
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_FADING_OUT);
    EXPECT_TRUE(voice->IsPlaying()) << "fading out counts as playing";
    Advance(0.5);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6);
    Advance(0.5);
    EXPECT_NEAR(channel->gain, 0.0f, 1e-6);
    Advance(0.2);
    EXPECT_TRUE(voice->IsStopped());
    EXPECT_FALSE(channel->playing);
    EXPECT_TRUE(channel->queue.empty()) << "the channel went back to the pool emptied";
    EXPECT_EQ(m_pBackend->GetFreeChannelCount(), 8u);
}

// The fade out starts from the level the fade in reached (0.5) and falls at the rate of the 2 s
// fade from full, 0.5 per second. So 0.5 drops to 0.25 after 0.5 s and to 0 after 1 s, not 2 s.
TEST_F(SoundSystemTest, StopDuringAFadeInTurnsBackFromTheLevelReached)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 5.0), false);
    voice->PlayFromStart(1.0f);
    cRecordingChannel* channel = BusyChannel();
    Advance(0.5);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6);
    voice->Stop(2.0f);
    Advance(0.5);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.25f, 1e-6) << "half volume falling at the rate of a 2 s fade";
    Advance(0.5);
    EXPECT_NEAR(channel->gain, 0.0f, 1e-6) << "silent 1 s after the stop";
    Advance(0.2);
    EXPECT_TRUE(voice->IsStopped());
}

// Three ways to stop at once: a fade no longer than kMinFade, a second Stop during a fade out, and
// Stop on a voice that never played.
TEST_F(SoundSystemTest, ShortFadesAndSecondStopsStopAtOnce)
{
    cSoundSystem* system = Start();
    const cSoundHandle tone = Sound("tone", 5.0);
    cSoundVoice* voice = system->CreateVoice(tone, false);
    voice->PlayFromStart(0.0f);
    voice->Stop(cSoundVoice::kMinFade);
    EXPECT_TRUE(voice->IsStopped()) << "fades of 0.0001 s or less are none";

    // A stopped voice can be started again and faded out again.
    voice->PlayFromStart(0.0f);
    voice->Stop(1.0f);
    EXPECT_EQ(voice->GetState(), cSoundVoice::STATE_FADING_OUT);
    voice->Stop(1.0f);
    EXPECT_TRUE(voice->IsStopped()) << "a voice fading out stops at once when stopped again";

    cSoundVoice* fresh = system->CreateVoice(tone, false);
    fresh->Stop(1.0f);
    EXPECT_TRUE(fresh->IsStopped()) << "a new voice has nothing to fade";
}

// SetVolume during a fade is stored but leaves the gain alone until the next step. That step
// multiplies the new volume by the fade level: 0.7 * 0.2 * 0.75 = 0.105.
TEST_F(SoundSystemTest, VolumeSetDuringAFadeIsUsedFromTheNextStep)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 5.0), false);
    voice->PlayFromStart(1.0f);
    cRecordingChannel* channel = BusyChannel();
    Advance(0.5);
    voice->SetVolume(0.2f);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6) << "the fade owns the gain";
    EXPECT_FLOAT_EQ(voice->GetVolume(), 0.2f);
    Advance(0.25);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.2f * 0.75f, 1e-6);
}

// OnActivate(false) pauses the voice and stops its channel. While paused, a 3 s clock step neither
// moves the fade nor takes back the buffer PlayOut marked as played.
TEST_F(SoundSystemTest, InactiveApplicationPausesFadesAndRefills)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 10.0), false);
    voice->PlayFromStart(1.0f);
    cRecordingChannel* channel = BusyChannel();
    Advance(0.5);
    system->OnActivate(false);
    EXPECT_TRUE(voice->IsPaused());
    EXPECT_FALSE(channel->playing);
    channel->PlayOut(1);
    Advance(3.0);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6) << "the fade does not advance";
    EXPECT_EQ(channel->queue.size(), 3u) << "no refill while paused";
    // On reactivation the fade goes on from 0.5, so 0.25 s later the level is 0.75. The uploads
    // are then 4: the three prefill buffers plus the one refill held back during the pause.
    system->OnActivate(true);
    EXPECT_TRUE(channel->playing);
    Advance(0.25);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.75f, 1e-6) << "it goes on where it was";
    EXPECT_EQ(channel->uploaded.size(), 4u);
}

// The clock goes 100.5 to 100.1 to 100.2. The backward step counts as 0, so the fade stays at 0.5.
// The next step is measured from 100.1, so it counts 0.1 and brings the fade to 0.6.
TEST_F(SoundSystemTest, NegativeClockStepCountsAsZero)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 5.0), false);
    voice->PlayFromStart(1.0f);
    cRecordingChannel* channel = BusyChannel();
    Advance(0.5);
    Advance(-0.4);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.5f, 1e-6);
    Advance(0.1);
    EXPECT_NEAR(channel->gain, kDefaultCategoryVolume * 0.6f, 1e-6);
}

// A 4.5 s tone with 3 s prefilled. After one buffer plays, the refill queues the fourth full
// second, and the position counts the 1 s that played.
TEST_F(SoundSystemTest, StreamRefillsWhatPlayedAndEndsWhenTheLastBufferHasPlayed)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 4.5), false);
    voice->PlayFromStart(0.0f);
    cRecordingChannel* channel = BusyChannel();
    channel->PlayOut(1);
    Advance(0.2);
    ASSERT_EQ(channel->queue.size(), 3u) << "the played buffer comes back with the next second";
    EXPECT_EQ(channel->queue.back().bytes.size(), kSecondBytes);
    EXPECT_NEAR(voice->GetPosition(), 1.0f, 1e-6);

    // All three buffers played, so the source stopped. The refill queues only the last 8000 bytes
    // and restarts the source.
    channel->PlayOut(3); // ran dry: the source stopped
    Advance(0.2);
    EXPECT_TRUE(channel->playing) << "a source that ran dry starts again on the refilled buffers";
    ASSERT_EQ(channel->queue.size(), 1u) << "only half a second was left";
    EXPECT_EQ(channel->queue[0].bytes.size(), kSecondBytes / 2);
    EXPECT_TRUE(voice->IsPlaying());

    // Once the last buffer has played and nothing is left to read, the voice stops. Its position
    // is 36000 frames / 8000 = 4.5 s.
    channel->PlayOut(1);
    Advance(0.2);
    EXPECT_TRUE(voice->IsStopped());
    EXPECT_NEAR(voice->GetPosition(), 4.5f, 1e-6) << "the position counts the frames the buffers held";
}

// A looping 1.5 s tone wraps its reads to the start, so every refill is a full second and the
// queue stays at 3. The position counts played time (5 buffers, 5 s), not the place in the file.
TEST_F(SoundSystemTest, LoopingStreamGoesOnFromTheStart)
{
    cSoundSystem* system = Start();
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 1.5), false);
    voice->SetLoop(true);
    voice->PlayFromStart(0.0f);
    cRecordingChannel* channel = BusyChannel();
    for (int i = 0; i < 5; ++i)
    {
        channel->PlayOut(1);
        Advance(0.2);
        ASSERT_EQ(channel->queue.size(), 3u);
    }
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->GetPosition(), 5.0f, 1e-6);
}

// Two channels and three voices: the third reports playing after PlayFromStart, and only its first
// Update finds it has no channel and stops it at position 0.
TEST_F(SoundSystemTest, VoiceWithoutAChannelStopsAtItsFirstUpdate)
{
    cSoundSystem* system = Start(2);
    const cSoundHandle tone = Sound("tone", 5.0);
    cSoundVoice* voices[3];
    for (auto*& voice : voices)
    {
        voice = system->CreateVoice(tone, false);
        voice->PlayFromStart(0.0f);
    }
    EXPECT_TRUE(voices[2]->IsPlaying()) << "started all the same";
    Advance(0.2);
    EXPECT_TRUE(voices[0]->IsPlaying());
    EXPECT_TRUE(voices[1]->IsPlaying());
    EXPECT_TRUE(voices[2]->IsStopped());
    EXPECT_FLOAT_EQ(voices[2]->GetPosition(), 0.0f);
}

// Asking for 1000 channels gives a pool capped at cSoundBackend::kMaxChannels.
TEST_F(SoundSystemTest, PoolHoldsAtMost256Channels)
{
    Start(1000);
    EXPECT_EQ(m_pBackend->GetChannelCount(), cSoundBackend::kMaxChannels);
}

// Start(0) builds a back end with no channels and no open device. A voice is still created, even
// with a fade in, and its first Update stops it.
TEST_F(SoundSystemTest, WithoutADeviceEveryVoiceStopsAtItsFirstUpdate)
{
    cSoundSystem* system = Start(0);
    EXPECT_FALSE(system->IsDeviceOpen());
    cSoundVoice* voice = system->CreateVoice(Sound("tone", 1.0), false);
    ASSERT_NE(voice, nullptr);
    voice->PlayFromStart(0.5f);
    Advance(0.2);
    EXPECT_TRUE(voice->IsStopped());
}

// An empty handle gives no voice.
TEST_F(SoundSystemTest, NoVoiceForAnEmptyHandleOrASoundThatDidNotLoad)
{
    cSoundSystem* system = Start();
    EXPECT_EQ(system->CreateVoice(cSoundHandle(), false), nullptr);
    // The resource's bytes are not a sound. The handle is still non-empty, but CreateVoice refuses
    // it and adds nothing to the voice count; the log line from making the handle is captured and
    // dropped.
    std::unique_ptr<cResource> broken = MakeSoundResource("broken", "not a sound");
    CaptureStderr();
    const cSoundHandle handle("broken");
    GetCapturedStderr();
    ASSERT_TRUE(handle);
    EXPECT_EQ(system->CreateVoice(handle, false), nullptr);
    EXPECT_EQ(system->GetVoiceCount(), 0u);
    // Handed to m_resources so that it is destroyed in TearDown with the others.
    m_resources["broken"] = std::move(broken);
}

// A voice holds one reference to its resource (1 to 2). ReleaseVoice, even while the voice is
// playing, removes it, drops the reference back to 1 and returns its channel to the pool.
TEST_F(SoundSystemTest, ReleasedVoicesLeaveTheirQueueAndTheirResource)
{
    cSoundSystem* system = Start();
    const cSoundHandle tone = Sound("tone", 1.0);
    cSoundVoice* voice = system->CreateVoice(tone, true);
    EXPECT_TRUE(voice->IsMusic());
    EXPECT_EQ(tone->GetRefCount(), 2);
    voice->PlayFromStart(0.0f);
    system->ReleaseVoice(voice);
    EXPECT_EQ(system->GetVoiceCount(), 0u);
    EXPECT_EQ(tone->GetRefCount(), 1);
    EXPECT_EQ(m_pBackend->GetFreeChannelCount(), 8u);
}

} // namespace
