/*
 * Drives cSoundManager over the recording back end, where a channel changes state only when the
 * test plays its buffers out and time moves only through Advance. Effects are checked for gain,
 * for collection once they end, and for fading stops. Music is checked for cutting the previous
 * track, a one-second fade-in, not restarting the same track, stopping twice, and following the
 * configured volume. Gains are read straight from the recording channels, so each expected value
 * is the category volume times the requested volume times the current fade.
 */
#include "engine/sound/cSoundManager.h"
#include "tests/sound/SoundSystemFixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr float kCategory = 0.7f;

class SoundManagerTest : public SoundSystemTest
{
protected:
    void SetUp() override
    {
        SoundSystemTest::SetUp();
        Start();
        m_pManager = cSoundManager::GetInstance();
    }

    // The channels that are playing, in creation order.
    std::vector<cRecordingChannel*> Playing()
    {
        std::vector<cRecordingChannel*> playing;
        // A recording channel stops counting as playing after Pause or once every queued buffer
        // has been played out.
        for (cRecordingChannel* channel : m_pBackend->made)
        {
            if (channel->playing)
                playing.push_back(channel);
        }
        return playing;
    }

    cSoundManager* m_pManager = nullptr;
};

TEST_F(SoundManagerTest, EffectsPlayOnceAndAreCollectedWhenTheyEnd)
{
    const cSoundHandle click = Sound("click", 0.5);
    m_pManager->PlaySound(click, false, 0.0f, 0.5f);
    // An empty handle is ignored, so only the click is counted.
    m_pManager->PlaySound(cSoundHandle(), false, 0.0f, 1.0f);
    ASSERT_EQ(m_pManager->GetSoundCount(), 1u) << "an empty handle plays nothing";
    cRecordingChannel* channel = BusyChannel();
    EXPECT_FLOAT_EQ(channel->gain, kCategory * 0.5f);
    EXPECT_TRUE(m_pManager->IsSoundPlaying(click));

    // Collecting before the buffer plays out must keep the click, because it is still playing.
    m_pManager->CollectFinished();
    EXPECT_EQ(m_pManager->GetSoundCount(), 1u);
    // Playing out the only queued buffer stops the channel; the clock step lets the voice notice
    // that.
    channel->PlayOut(1);
    Advance(0.2);
    EXPECT_FALSE(m_pManager->IsSoundPlaying(click));
    m_pManager->CollectFinished();
    EXPECT_EQ(m_pManager->GetSoundCount(), 0u);
    EXPECT_EQ(cSoundSystem::GetInstance()->GetVoiceCount(), 0u);
}

TEST_F(SoundManagerTest, StopSoundStopsEveryVoiceOfTheResourceAfterItsFade)
{
    const cSoundHandle wind = Sound("wind", 3.0);
    const cSoundHandle other = Sound("other", 3.0);
    m_pManager->PlaySound(wind, true, 0.0f, 1.0f);
    m_pManager->PlaySound(wind, true, 0.0f, 1.0f);
    m_pManager->PlaySound(other, true, 0.0f, 1.0f);
    // A one-second fade: the voice still counts as playing at 0.5 s, and is gone only after the
    // full second plus one more step, while "other" keeps playing.
    m_pManager->StopSound(wind, 1.0f);
    EXPECT_TRUE(m_pManager->IsSoundPlaying(wind)) << "still fading out";
    Advance(0.5);
    EXPECT_TRUE(m_pManager->IsSoundPlaying(wind));
    Advance(0.5);
    Advance(0.2);
    EXPECT_FALSE(m_pManager->IsSoundPlaying(wind));
    EXPECT_TRUE(m_pManager->IsSoundPlaying(other));
    m_pManager->CollectFinished();
    EXPECT_EQ(m_pManager->GetSoundCount(), 1u);
}

TEST_F(SoundManagerTest, NewMusicCutsTheOldAndFadesInOverOneSecond)
{
    const cSoundHandle menu = Sound("menu", 10.0);
    const cSoundHandle game = Sound("game", 10.0);
    PlayMusic(menu);
    Advance(1.2);
    ASSERT_EQ(Playing().size(), 1u);
    cRecordingChannel* menuChannel = Playing()[0];
    EXPECT_NEAR(menuChannel->gain, kCategory, 1e-6);

    const int pauses = menuChannel->pauses;
    // The old track is paused at once, but its voice stays counted until CollectFinished removes
    // it.
    PlayMusic(game);
    EXPECT_GT(menuChannel->pauses, pauses) << "the old track is cut at once";
    EXPECT_EQ(cSoundSystem::GetInstance()->GetVoiceCount(), 2u) << "the cut track waits to be collected";
    ASSERT_EQ(Playing().size(), 1u);
    cRecordingChannel* gameChannel = Playing()[0];
    EXPECT_FLOAT_EQ(gameChannel->gain, 0.0f);
    Advance(0.5);
    // Half of the one-second fade-in: 0.5 × 0.7 = 0.35.
    EXPECT_NEAR(gameChannel->gain, kCategory * 0.5f, 1e-6) << "1 s, whatever fade the caller passed";
    m_pManager->CollectFinished();
    EXPECT_EQ(m_pManager->GetMusicCount(), 1u);
    EXPECT_EQ(cSoundSystem::GetInstance()->GetVoiceCount(), 1u);
}

TEST_F(SoundManagerTest, SameTrackIsNotRestarted)
{
    const cSoundHandle menu = Sound("menu", 10.0);
    PlayMusic(menu);
    Advance(1.2);
    cRecordingChannel* channel = Playing().at(0);
    const size_t uploads = channel->uploaded.size();
    CaptureStderr();
    // The same handle asked for again with other arguments must change nothing: no log line, no
    // new upload and no new gain.
    cSoundManager::GetInstance()->PlayMusic(menu, 1.1f, 0.3f);
    EXPECT_EQ(GetCapturedStderr(), "") << "the track goes on: nothing new for the log";
    EXPECT_EQ(channel->uploaded.size(), uploads);
    EXPECT_NEAR(channel->gain, kCategory, 1e-6) << "nor its volume changed";
    EXPECT_EQ(m_pManager->GetMusicCount(), 1u);
}

TEST_F(SoundManagerTest, TrackFadingOutCountsAsPlayingAndEnds)
{
    const cSoundHandle menu = Sound("menu", 10.0);
    PlayMusic(menu);
    Advance(1.2);
    StopMusic(2.0f);
    // Asked for while it fades out, the same track counts as playing and is not restarted, so its
    // fade carries on to the end.
    PlayMusic(menu);
    EXPECT_EQ(m_pManager->GetMusicCount(), 1u) << "not restarted";
    Advance(1.0);
    Advance(1.0);
    Advance(0.2);
    m_pManager->CollectFinished();
    EXPECT_EQ(m_pManager->GetMusicCount(), 0u) << "the track faded out and ended";
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundManagerTest, SecondStopMusicStopsAtOnceAndStopWithoutMusicDoesNothing)
{
    StopMusic(1.0f);
    EXPECT_EQ(m_pManager->GetMusicCount(), 0u);
    PlayMusic(Sound("menu", 10.0));
    Advance(1.2);
    StopMusic(3.0f);
    EXPECT_EQ(Playing().size(), 1u);
    // A second stop while the first fade runs silences the track at once.
    StopMusic(3.0f);
    EXPECT_TRUE(Playing().empty());
    m_pManager->CollectFinished();
    EXPECT_EQ(m_pManager->GetMusicCount(), 0u);
}

TEST_F(SoundManagerTest, MusicVolumeFollowsTheConfiguration)
{
    PlayMusic(Sound("menu", 10.0));
    Advance(1.0);
    Advance(0.2); // the fade-in has ended
    cRecordingChannel* channel = Playing().at(0);
    // Changing music_volume sets the gain of the playing track at once, replacing 0.7 with 0.25;
    // changing sound_volume afterwards leaves it alone.
    cConfig::GetInstance()->SetText("music_volume", "0.25");
    EXPECT_NEAR(channel->gain, 0.25f, 1e-6);
    m_pManager->PlaySound(Sound("click", 1.0), false, 0.0f, 1.0f);
    cConfig::GetInstance()->SetText("sound_volume", "1");
    EXPECT_NEAR(channel->gain, 0.25f, 1e-6) << "the music category keeps its volume";
}

} // namespace
