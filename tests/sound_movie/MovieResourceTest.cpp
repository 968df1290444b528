/*
 * Checks the "ogv" resource kind: MakeResource builds a resource over in-memory bytes and
 * registers its name, after which cMovieHandle, cSoundHandle and FindMovieResource find it by that
 * name. A movie exposes its decoded stream as video source, and as sound reader only when it has a
 * sound track, so the sound system can play the track through an ordinary voice. Each fixture
 * clears the singletons and registers the sound and movie kinds before a test.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/sound/cSoundResource.h"
#include "engine/sound/movie/cMovieResource.h"
#include "tests/sound/SoundSystemFixture.h"
#include "tests/sound_movie/MovieFixtures.h"
#include "tools/soundwriter/SoundSynth.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A resource of the kind over the bytes in memory, registered under its name.
std::unique_ptr<cResource> MakeResource(const char* kind, const std::string& name, const std::string& bytes)
{
    cResourceInfo info;
    // The stream is released into the resource info, which takes it over.
    info.SetStream(OwnedStream(bytes).release());
    std::unique_ptr<cResource> made(cResourceManager::GetInstance()->CreateResource(kind, name, info));
    // Without registering, no handle could find the resource by name.
    made->RegisterName();
    return made;
}

class MovieResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        RegisterSoundResourceKind(*cResourceManager::GetInstance());
        RegisterMovieResourceKind(*cResourceManager::GetInstance());
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(MovieResourceTest, TheKindOgvAnswersUnderBothNames)
{
    EXPECT_EQ(cResourceManager::GetInstance()->GetTypeByExtension("ogv"), "ogv");
    const auto movie = MakeResource("ogv", "intro", ClipWithSound(100, 0.5));
    EXPECT_STREQ(movie->GetTypeName(), "ogv");

    cMovieHandle handle("intro");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.Get(), movie.get());
    ASSERT_NE(handle->GetMovieStream(), nullptr);
    // The stream serves as the video source too.
    EXPECT_EQ(handle->GetVideoSource(), handle->GetMovieStream());
    EXPECT_EQ(handle->GetMovieStream()->GetFrameWidth(), 64u);

    // A sound handle of the same name finds the movie, whose reader is its stream.
    cSoundHandle sound("intro");
    // A sound handle of the movie's name resolves to the movie resource itself.
    EXPECT_EQ(sound.Get(), movie.get());
    EXPECT_EQ(sound->GetReader(), handle->GetMovieStream());

    cMovieResource* found = FindMovieResource("intro");
    EXPECT_EQ(found, movie.get());
    // Each find is paired with a release; an empty name finds nothing.
    ReleaseResource(found);
    EXPECT_EQ(FindMovieResource(""), nullptr);

    movie->UnregisterName();
    EXPECT_FALSE(cMovieHandle("intro"));
    // Once the name is unregistered, neither kind of handle finds it.
    EXPECT_FALSE(cSoundHandle("intro"));
}

TEST_F(MovieResourceTest, AMovieWithoutSoundHasNoReaderAndUnloadDropsTheStream)
{
    const auto movie = MakeResource("ogv", "silent", OggTheoraFile(FlatClip({{100, 128, 128}})));
    {
        cMovieHandle handle("silent");
        ASSERT_NE(handle->GetMovieStream(), nullptr);
        EXPECT_EQ(handle->GetReader(), nullptr);
        EXPECT_NE(handle->GetVideoSource(), nullptr);
    }
    // With the last handle gone the movie unloads, and its video source is dropped with the
    // stream.
    EXPECT_EQ(static_cast<cMovieResource*>(movie.get())->GetVideoSource(), nullptr);
}

TEST_F(MovieResourceTest, OfASoundAndAMovieOfOneNameTheLaterAnswersAsTheSound)
{
    const auto sound = MakeResource("sound", "theme", OggVorbisFile(SineTone(440, 0.2, 1, 22050, 0.5f)));
    CaptureStderr();
    const auto movie = MakeResource("ogv", "theme", ClipWithSound(100, 0.5));
    // Registering the second resource under a taken name writes a "Duplicated" warning, and the
    // later one then answers sound handles.
    EXPECT_NE(GetCapturedStderr().find("Duplicated"), std::string::npos);
    EXPECT_EQ(cSoundHandle("theme").Get(), movie.get());

    CaptureStderr();
    sound->RegisterName();
    EXPECT_NE(GetCapturedStderr().find("Duplicated"), std::string::npos);
    // Registering the sound again makes it the sound again, while the movie handle still finds the
    // movie.
    EXPECT_EQ(cSoundHandle("theme").Get(), sound.get());
    EXPECT_EQ(cMovieHandle("theme").Get(), movie.get());
}

TEST_F(MovieResourceTest, DataThatIsNoMovieLoadsAsAMovieWithNothingInIt)
{
    CaptureStderr();
    const auto movie = MakeResource("ogv", "broken", "not a movie at all");
    cMovieHandle handle("broken");
    EXPECT_NE(GetCapturedStderr().find("no Theora video stream"), std::string::npos);
    ASSERT_TRUE(handle);
    // Unreadable data still loads, logging the lack of a Theora video stream, but its stream has
    // no video and it offers no sound reader.
    EXPECT_FALSE(handle->GetMovieStream()->HasVideo());
    EXPECT_EQ(handle->GetReader(), nullptr);
}

// The sound system plays a movie's sound track through an ordinary voice.
class MovieVoiceTest : public SoundSystemTest
{
protected:
    void SetUp() override
    {
        SoundSystemTest::SetUp();
        RegisterSoundResourceKind(*cResourceManager::GetInstance());
        RegisterMovieResourceKind(*cResourceManager::GetInstance());
    }
};

TEST_F(MovieVoiceTest, AVoicePlaysTheSoundTrackAt44100HzStereoToItsEnd)
{
    cSoundSystem* system = Start();
    const auto movie = MakeResource("ogv", "clip", ClipWithSound(100, 1.5));
    cSoundVoice* voice = system->CreateVoice(cSoundHandle("clip"), false);
    ASSERT_NE(voice, nullptr);
    voice->PlayFromStart(0.0f);
    cRecordingChannel* channel = BusyChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->format.samplesPerSec, 44100u);
    EXPECT_EQ(channel->format.channels, 2);
    // At most 20 rounds, each playing out every buffer and advancing a second, stopping once the
    // voice ends.
    for (int i = 0; i < 20 && voice->IsPlaying(); ++i)
    {
        channel->PlayOut(cSoundChannel::kBufferCount);
        Advance(1.0);
    }
    EXPECT_FALSE(voice->IsPlaying());
    size_t bytes = 0;
    for (const auto& upload : channel->uploaded)
        bytes += upload.size();
    // Four bytes per stereo frame: 1.5 s at 44100 Hz is 66150 frames, within 441 of the total.
    EXPECT_NEAR(static_cast<double>(bytes) / 4.0, 1.5 * 44100.0, 44100.0 * 0.01);
    system->ReleaseVoice(voice);
}

TEST_F(MovieVoiceTest, AMovieWithoutSoundGetsNoVoice)
{
    cSoundSystem* system = Start();
    const auto movie = MakeResource("ogv", "mute", OggTheoraFile(FlatClip({{100, 128, 128}})));
    // Without a sound track there is no reader, so no voice is made.
    EXPECT_EQ(system->CreateVoice(cSoundHandle("mute"), false), nullptr);
}

} // namespace
