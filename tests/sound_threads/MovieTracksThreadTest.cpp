#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/sound/cSoundCursor.h"
#include "engine/sound/movie/cMovieDecoderPair.h"
#include "engine/sound/movie/cMovieFrameTarget.h"
#include "engine/sound/movie/cMovieStream.h"
#include "engine/sound/movie/cTheoraVideoTrack.h"
#include "tests/sound/SoundFixtures.h"
#include "tools/moviewriter/MovieWriter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The sound service thread reads a movie's sound track while the main thread decodes its picture from the same
// cursor's decoder pair: both read the one file, each chunk under the movie's read lock.
TEST(MovieTracksThread, SoundAndPictureDecodeTogetherFromOneFile)
{
    sMovieDescription clip;
    clip.frames = 40;
    clip.draw = [](int index, sMovieImage& image) { image.Fill(static_cast<uint8_t>(30 + 4 * index), 128, 128); };
    clip.sound = SineTone(441, 4.0, 2, 44100, 0.5f);
    cMovieStream movie(OwnedStream(OggTheoraFile(clip)));
    cSoundCursor cursor;
    movie.Rewind(cursor);
    std::unique_ptr<cDirectXTexture> texture(movie.CreateFrameTexture(false));
    cMovieFrameTarget target;
    target.SetTexture(texture.get());

    uint64_t soundBytes = 0;
    std::thread service([&] {
        std::string buffer(4410 * 4, '\0');
        while (!cursor.ended)
            soundBytes += movie.Read(cursor, buffer.data(), static_cast<uint32_t>(buffer.size()));
    });
    int frames = 0;
    for (int step = 0; step < 80; ++step)
    {
        movie.AdvanceTime(cursor, 0.05f);
        frames += movie.Decode(cursor, target) ? 1 : 0;
        target.Unlock();
    }
    service.join();
    EXPECT_NEAR(static_cast<double>(soundBytes), 4.0 * 176400, 176400 * 0.01);
    EXPECT_EQ(cursor.decoderPair->GetVideoTrack()->GetFramesUploaded(), 40);
    EXPECT_GE(frames, 70);
    EXPECT_FALSE(cursor.decoderPair->GetVideoTrack()->IsRunning());
}

} // namespace
