/*
 * Tests movie decoding end to end on Ogg files built in memory from a sMovieDescription. It covers
 * colour conversion in each chroma layout, orientation, clock-driven frame choice with late frames
 * skipped, a manual clock, rewind, alpha companion movies, the sound track's conversion to 44100
 * Hz stereo, and damaged files and lying headers. A cMovieStream holds the file, while each
 * cSoundCursor carries a playback's decoder pair, clock and count of sound bytes delivered.
 * Pictures are decoded through a cMovieFrameTarget into a cDirectXTexture, and every Decode is
 * followed by Unlock before texels are read.
 */
#include "engine/sound/movie/MovieColourTables.h"
#include "engine/sound/movie/cMovieDecoderPair.h"
#include "engine/sound/movie/cTheoraAudioTrack.h"
#include "engine/sound/movie/cTheoraVideoTrack.h"
#include "tests/sound_movie/MovieFixtures.h"
#include "tools/soundwriter/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A movie opened as a player opens it: a rewound cursor, the frame texture and a target in a mode.
struct sPlayback
{
    std::unique_ptr<cMovieStream> movie;
    cSoundCursor cursor;
    std::unique_ptr<cDirectXTexture> texture;
    cMovieFrameTarget target;

    // The default mode writes colour with full alpha. The pair modes let two movies share one
    // texture.
    explicit sPlayback(const std::string& bytes, cMovieFrameTarget::eMode mode = cMovieFrameTarget::MODE_COLOUR)
        : movie(OpenMovie(bytes))
    {
        // Rewind builds the cursor's decoder pair; a cursor never rewound cannot decode.
        movie->Rewind(cursor);
        // Null when the file has no video, as CreateFrameTexture returns for a sound-only file.
        texture.reset(movie->CreateFrameTexture(false));
        target.SetTexture(texture.get());
        target.SetMode(mode);
    }

    // Sets the clock (forward only) and decodes into the texture.
    bool DecodeAt(double clock)
    {
        // The clock moves only forward, so an earlier time here leaves it where it was.
        movie->SyncTo(cursor, clock);
        const bool ready = movie->Decode(cursor, target);
        // Unlocked whether or not a frame was ready, so the texture can be read afterwards.
        target.Unlock();
        return ready;
    }

    // Dereferences the video track, so it is only for movies that have one.
    cTheoraVideoTrack& Video() { return *cursor.decoderPair->GetVideoTrack(); }
    tBgra Texel(uint32_t x, uint32_t y) { return TexelAt(*texture, x, y); }
};

// Every sound byte the cursor delivers, in reads of `chunk` bytes.
std::string ReadAllSound(cMovieStream& movie, cSoundCursor& cursor, uint32_t chunk = 17640)
{
    std::string out;
    std::string buffer(chunk, '\0');
    // Stops on ended, on a read that gives nothing, or after 10000 reads. The default chunk of
    // 17640 bytes is 0.1 s of 44100 Hz 16-bit stereo (44100 * 4 / 10).
    for (int i = 0; i < 10000 && !cursor.ended; ++i)
    {
        const uint32_t got = movie.Read(cursor, buffer.data(), chunk);
        out.append(buffer.data(), got);
        if (got == 0)
            break;
    }
    return out;
}

std::vector<int16_t> Samples(const std::string& pcm)
{
    // Two bytes a sample in host byte order; an odd trailing byte is dropped.
    std::vector<int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return samples;
}

// Within `tolerance` of each other, channel by channel (the alpha exactly).
::testing::AssertionResult Near(const tBgra& got, const tBgra& expected, int tolerance)
{
    // Channel 3 is alpha, compared with no tolerance; blue, green and red may differ by up to
    // `tolerance`.
    for (size_t i = 0; i < 4; ++i)
    {
        if (std::abs(got[i] - expected[i]) > (i == 3 ? 0 : tolerance))
            return ::testing::AssertionFailure() << "got " << got[0] << "," << got[1] << "," << got[2] << ","
                                                 << got[3] << " expected " << expected[0] << "," << expected[1]
                                                 << "," << expected[2] << "," << expected[3];
    }
    return ::testing::AssertionSuccess();
}

// The grey a luma value shows as (neutral chroma), by the plain studio-range formula.
int GreyOf(int luma)
{
    // Studio range maps luma 16 to 0 and 235 to 255. For example, luma 40 gives 255 * 24 / 219 =
    // 27.9, rounded to 28.
    return std::clamp(static_cast<int>(std::lround(255.0 * (luma - 16) / 219.0)), 0, 255);
}

sYuv Yuv(uint8_t red, uint8_t green, uint8_t blue)
{
    sYuv out{};
    RgbToYuv(red, green, blue, out.y, out.u, out.v);
    return out;
}

// Six flat colours, one per 0.1 s frame, in all three chroma layouts. Each is decoded at mid-frame
// (0.1 * i + 0.05) and checked at both corners and an inner point, in the texture's blue, green,
// red, alpha order.
TEST(MovieDecode, FlatFramesDecodeToTheirColoursInEveryChromaLayout)
{
    struct
    {
        uint8_t r, g, b;
    } const colours[] = {{255, 255, 255}, {0, 0, 0}, {200, 30, 30}, {30, 180, 60}, {40, 60, 220}, {128, 128, 128}};
    std::vector<sYuv> frames;
    for (const auto& c : colours)
        frames.push_back(Yuv(c.r, c.g, c.b));
    for (eMovieChroma chroma : {eMovieChroma::k420, eMovieChroma::k422, eMovieChroma::k444})
    {
        sPlayback playback(OggTheoraFile(FlatClip(frames, 64, 48, chroma)));
        ASSERT_TRUE(playback.texture) << int(chroma);
        EXPECT_EQ(playback.texture->GetWidth(), 64u);
        EXPECT_EQ(playback.texture->GetHeight(), 48u);
        for (size_t i = 0; i < frames.size(); ++i)
        {
            ASSERT_TRUE(playback.DecodeAt(0.1 * i + 0.05)) << i;
            // Codec rounding plus fixed-point conversion: a few levels either way.
            const tBgra expected = {colours[i].b, colours[i].g, colours[i].r, 255};
            for (auto [x, y] : {std::pair{0u, 0u}, {63u, 47u}, {31u, 20u}})
                EXPECT_TRUE(Near(playback.Texel(x, y), expected, 4)) << "frame " << i << " layout " << int(chroma);
        }
    }
}

TEST(MovieDecode, PicturesKeepTheirOrientation)
{
    // A bright top-left quadrant: the texture's first row is the picture's top row, its first column the left.
    sMovieDescription clip = FlatClip({{16, 128, 128}});
    clip.draw = [](int, sMovieImage& image) {
        image.Fill(16, 128, 128);
        // Bright luma only in the first half of the rows and the first half of each row: the
        // top-left quadrant.
        for (int y = 0; y < image.height / 2; ++y)
            std::fill_n(image.y.begin() + y * image.width, image.width / 2, 235);
    };
    sPlayback playback(OggTheoraFile(clip));
    ASSERT_TRUE(playback.DecodeAt(0.0));
    struct
    {
        uint32_t x, y;
        int grey;
    } const probes[] = {{4, 4, 254}, {60, 4, 0}, {4, 44, 0}, {60, 44, 0}};
    for (const auto& probe : probes)
        EXPECT_TRUE(Near(playback.Texel(probe.x, probe.y), {probe.grey, probe.grey, probe.grey, 255}, 4))
            << probe.x << "," << probe.y;
}

// At 0.75 s the clock is in frame 7 (0.7 to 0.8), so frames 2 to 6 are passed over. The upload
// count rises only when a new frame is shown, from 1 to 3 over these steps.
TEST(MovieDecode, FramesFollowTheClockAndLateOnesAreSkipped)
{
    // Ten frames at 10 per second, each a grey of its own; a frame lasts until its end time (inclusive).
    std::vector<sYuv> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back({static_cast<uint8_t>(40 + 20 * i), 128, 128});
    sPlayback playback(OggTheoraFile(FlatClip(frames)));
    const int maxLevel = playback.Video().GetPostProcessingLevel();
    struct
    {
        double clock;
        int frame;
        int uploaded;
    } const steps[] = {
        {0.0, 0, 1},    // the first frame whose time is at or after 0
        {0.1, 0, 1},    // still frame 0: its end time is 0.1
        {0.15, 1, 2},
        {0.16, 1, 2},   // no new frame, nothing uploaded
        {0.75, 7, 3},   // frames 2 to 6 are decoded late and never uploaded
    };
    for (const auto& step : steps)
    {
        EXPECT_TRUE(playback.DecodeAt(step.clock)) << step.clock;
        const int grey = GreyOf(40 + 20 * step.frame);
        EXPECT_TRUE(Near(playback.Texel(10, 10), {grey, grey, grey, 255}, 3)) << step.clock;
        EXPECT_EQ(playback.Video().GetFramesUploaded(), step.uploaded) << step.clock;
        EXPECT_TRUE(playback.movie->IsPlaying(playback.cursor));
    }
    EXPECT_EQ(playback.Video().GetFramesDecoded(), 3);
    // Each late frame lowered the post-processing level one step.
    EXPECT_EQ(playback.Video().GetPostProcessingLevel(), std::max(0, maxLevel - 5));

    // Past the last frame: nothing is ready, the track ends, the texture keeps the last frame it got.
    EXPECT_FALSE(playback.DecodeAt(10.0));
    EXPECT_FALSE(playback.movie->IsPlaying(playback.cursor));
    const int grey = GreyOf(40 + 20 * 7);
    EXPECT_TRUE(Near(playback.Texel(10, 10), {grey, grey, grey, 255}, 3));
}

// Three steps of 0.1 s put the clock at 0.3, and SyncTo(0.2) cannot take it back. Another 0.05 s
// lands in frame 3 (0.3 to 0.4), whose grey is GreyOf(190).
TEST(MovieDecode, AManualClockAdvancesByFrameTime)
{
    std::vector<sYuv> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back({static_cast<uint8_t>(40 + 50 * i), 128, 128});
    sPlayback playback(OggTheoraFile(FlatClip(frames)));
    cMovieStream& movie = *playback.movie;
    for (int i = 0; i < 3; ++i)
        movie.AdvanceTime(playback.cursor, 0.1f);
    EXPECT_NEAR(movie.GetTime(playback.cursor), 0.3f, 1e-5f);
    movie.SyncTo(playback.cursor, 0.2);
    EXPECT_NEAR(movie.GetTime(playback.cursor), 0.3f, 1e-5f) << "the clock never goes back";
    movie.AdvanceTime(playback.cursor, 0.05f);
    ASSERT_TRUE(movie.Decode(playback.cursor, playback.target));
    playback.target.Unlock();
    const int grey = GreyOf(40 + 50 * 3);
    EXPECT_TRUE(Near(playback.Texel(0, 0), {grey, grey, grey, 255}, 3));
    movie.ResetTime(playback.cursor);
    EXPECT_EQ(movie.GetTime(playback.cursor), 0.0f);
}

// Twenty frames, each a luma of 30 + 10 * index, with 2 s of 44100 Hz stereo sound. One second of
// sound is 176400 bytes, which cursor.bytes counts.
TEST(MovieDecode, RewindRestartsPictureAndSoundFromTheBeginning)
{
    sMovieDescription clip = FlatClip({{40, 128, 128}, {120, 128, 128}, {200, 128, 128}});
    clip.frames = 20;
    clip.draw = [](int index, sMovieImage& image) { image.Fill(static_cast<uint8_t>(30 + 10 * index), 128, 128); };
    clip.sound = SineTone(330, 2.0, 2, 44100, 0.5f);
    sPlayback playback(OggTheoraFile(clip));
    ASSERT_TRUE(playback.movie->HasSound());
    std::string first(44100 * 4, '\0');
    ASSERT_EQ(playback.movie->Read(playback.cursor, first.data(), 44100 * 4), 44100u * 4);
    EXPECT_EQ(playback.cursor.bytes, 44100u * 4);
    ASSERT_TRUE(playback.DecodeAt(1.25));

    // Rewind zeroes the byte count and the clock, so the same first second of sound and frame 0
    // (luma 30) come back.
    playback.movie->Rewind(playback.cursor);
    EXPECT_EQ(playback.cursor.bytes, 0u);
    EXPECT_EQ(playback.movie->GetTime(playback.cursor), 0.0f);
    std::string again(44100 * 4, '\0');
    ASSERT_EQ(playback.movie->Read(playback.cursor, again.data(), 44100 * 4), 44100u * 4);
    EXPECT_EQ(again, first);
    ASSERT_TRUE(playback.DecodeAt(0.0));
    const int grey = GreyOf(30);
    EXPECT_TRUE(Near(playback.Texel(5, 5), {grey, grey, grey, 255}, 3));
}

// The colour pass writes colour into the shared texture, and the alpha pass writes the companion's
// luma into its alpha. Luma 16 gives 0, 235 gives 255, and 126 gives 255 * 110 / 219 = 128.
TEST(MovieDecode, AlphaCompanionGivesPerPixelTransparency)
{
    // The colour movie is flat red; the companion has three bands of luma 16, 126 and 235.
    sMovieDescription colour = FlatClip({Yuv(200, 30, 30), Yuv(200, 30, 30)}, 48, 16);
    sMovieDescription alpha = FlatClip({{0, 0, 0}, {0, 0, 0}}, 48, 16);
    alpha.draw = [](int, sMovieImage& image) {
        image.Fill(16, 128, 128);
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 16; x < 48; ++x)
                image.y[static_cast<size_t>(y) * image.width + x] = x < 32 ? 126 : 235;
        }
    };
    sPlayback picture(OggTheoraFile(colour), cMovieFrameTarget::MODE_COLOUR_OF_PAIR);
    const std::unique_ptr<cMovieStream> alphaMovie = OpenMovie(OggTheoraFile(alpha));
    cSoundCursor alphaCursor;
    alphaMovie->Rewind(alphaCursor);
    cMovieFrameTarget alphaTarget;
    alphaTarget.SetTexture(picture.texture.get());
    alphaTarget.SetMode(cMovieFrameTarget::MODE_ALPHA_OF_PAIR);

    picture.movie->AdvanceTime(picture.cursor, 0.05f);
    // FollowClock copies the picture cursor's time, so both movies decode the same frame.
    alphaMovie->FollowClock(alphaCursor, picture.cursor);
    EXPECT_EQ(alphaMovie->GetTime(alphaCursor), picture.movie->GetTime(picture.cursor));
    // Both passes decode into the one texture before either target is unlocked.
    ASSERT_TRUE(picture.movie->Decode(picture.cursor, picture.target));
    ASSERT_TRUE(alphaMovie->Decode(alphaCursor, alphaTarget));
    alphaTarget.Unlock();
    picture.target.Unlock();
    struct
    {
        uint32_t x;
        int alpha;
    } const bands[] = {{8, 0}, {24, 128}, {40, 255}};
    for (const auto& band : bands)
    {
        const tBgra texel = picture.Texel(band.x, 8);
        EXPECT_NEAR(texel[3], band.alpha, 2) << band.x;
        // The red stays 30, 30, 200 in blue, green, red order, whatever the alpha.
        EXPECT_TRUE(Near({texel[0], texel[1], texel[2], 0}, {30, 30, 200, 0}, 4)) << band.x;
    }
}

// A 64x32 colour frame with a 32x16 fully bright alpha companion. Alpha is 255 only inside the
// companion's area; texels just right of it or just below it have alpha 0.
TEST(MovieDecode, AnAlphaCompanionOfAnotherSizeIsClippedToTheSmallerFrame)
{
    sPlayback picture(OggTheoraFile(FlatClip({Yuv(200, 30, 30)}, 64, 32)), cMovieFrameTarget::MODE_COLOUR_OF_PAIR);
    sPlayback alpha(OggTheoraFile(FlatClip({{235, 128, 128}}, 32, 16)), cMovieFrameTarget::MODE_ALPHA_OF_PAIR);
    alpha.target.SetTexture(picture.texture.get());
    ASSERT_TRUE(picture.DecodeAt(0.0));
    ASSERT_TRUE(alpha.DecodeAt(0.0));
    EXPECT_EQ(picture.Texel(31, 15)[3], 255);
    EXPECT_EQ(picture.Texel(32, 15)[3], 0);
    EXPECT_EQ(picture.Texel(0, 16)[3], 0);
}

// Whatever the source layout, the reader delivers 16-bit stereo at 44100 Hz: 4 bytes a frame,
// 176400 bytes a second. One second of sound must come out as 44100 frames within 0.5 percent.
TEST(MovieDecode, SoundTrackIsDeliveredAs44100HzStereo)
{
    // One second of a 441 Hz tone in several layouts: the length and the pitch survive the conversion.
    struct
    {
        int channels, rate;
    } const layouts[] = {{1, 22050}, {2, 44100}, {2, 11025}, {1, 48000}};
    for (const auto& layout : layouts)
    {
        sMovieDescription clip = FlatClip({{100, 128, 128}});
        clip.sound = SineTone(441, 1.0, layout.channels, layout.rate, 0.5f);
        const std::unique_ptr<cMovieStream> movie = OpenMovie(OggTheoraFile(clip));
        ASSERT_TRUE(movie->HasSound()) << layout.rate;
        const sSoundFormat& format = movie->GetFormat();
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.samplesPerSec, 44100u);
        EXPECT_EQ(format.avgBytesPerSec, 176400u);
        EXPECT_EQ(format.blockAlign, 4);
        EXPECT_EQ(format.bitsPerSample, 16);

        cSoundCursor cursor;
        movie->Rewind(cursor);
        const std::string pcm = ReadAllSound(*movie, cursor);
        EXPECT_TRUE(cursor.ended);
        EXPECT_EQ(cursor.bytes, pcm.size());
        const std::vector<int16_t> samples = Samples(pcm);
        const size_t frames = samples.size() / 2;
        EXPECT_NEAR(static_cast<double>(frames), 44100.0, 44100.0 * 0.005) << layout.rate;
        // Rising zero crossings of the left channel over the middle half second.
        int crossings = 0;
        // Over half a second (22050 frames) a 441 Hz tone has 220.5 rising crossings, so 220
        // within 3 shows the pitch survived resampling.
        for (size_t f = frames / 4 + 1; f < frames / 4 + 22050; ++f)
            crossings += samples[2 * (f - 1)] < 0 && samples[2 * f] >= 0;
        EXPECT_NEAR(crossings, 220, 3) << layout.rate;
        if (layout.channels == 1)
        {
            EXPECT_EQ(samples[2 * (frames / 2)], samples[2 * (frames / 2) + 1]) << "both sides carry the mono track";
        }
        char after[4096];
        // Once ended, a read gives no bytes.
        EXPECT_EQ(movie->Read(cursor, after, sizeof(after)), 0u);
    }
}

// The sound stream's pages come before the video's, and both tracks are still found and played.
TEST(MovieDecode, SoundMayComeFirstAndAMovieWithoutSoundHasNoReaderTrack)
{
    sMovieDescription clip = FlatClip({{100, 128, 128}, {150, 128, 128}});
    clip.sound = SineTone(441, 0.5, 1, 22050, 0.5f);
    clip.soundFirst = true;
    sPlayback both(OggTheoraFile(clip));
    EXPECT_TRUE(both.movie->HasSound());
    EXPECT_TRUE(both.movie->HasVideo());
    EXPECT_TRUE(both.DecodeAt(0.0));
    EXPECT_FALSE(ReadAllSound(*both.movie, both.cursor).empty());

    // A movie without sound ends its sound cursor on the first read, yet keeps playing its picture
    // until Stop.
    sPlayback silent(OggTheoraFile(FlatClip({{100, 128, 128}})));
    EXPECT_FALSE(silent.movie->HasSound());
    char buffer[64];
    EXPECT_EQ(silent.movie->Read(silent.cursor, buffer, sizeof(buffer)), 0u);
    EXPECT_TRUE(silent.cursor.ended);
    EXPECT_TRUE(silent.movie->IsPlaying(silent.cursor)) << "the picture runs on its own clock";
    silent.movie->Stop(silent.cursor);
    EXPECT_FALSE(silent.movie->IsPlaying(silent.cursor));
}

// A Vorbis-only file logs the missing video, gives no texture, and never decodes a picture,
// rewound or not. Its sound is still readable.
TEST(MovieDecode, AFileWithoutVideoShowsNothingAndSaysSo)
{
    CaptureStderr();
    const std::unique_ptr<cMovieStream> movie = OpenMovie(OggVorbisFile(SineTone(441, 0.5, 1, 22050, 0.5f)));
    EXPECT_NE(GetCapturedStderr().find("no Theora video stream"), std::string::npos);
    EXPECT_TRUE(movie->HasSound());
    EXPECT_FALSE(movie->HasVideo());
    EXPECT_EQ(movie->CreateFrameTexture(false), nullptr);
    cSoundCursor cursor;
    cMovieFrameTarget target;
    EXPECT_FALSE(movie->Decode(cursor, target)) << "a cursor never rewound has no decoders";
    movie->Rewind(cursor);
    EXPECT_FALSE(movie->Decode(cursor, target));
    // No sound device here: the sound track starts inactive, so nothing is playing.
    EXPECT_FALSE(movie->IsPlaying(cursor));
    EXPECT_FALSE(ReadAllSound(*movie, cursor).empty());
}

// Plays a movie to its end as a player would (the clock in steps of 1/20 s), reading its sound as it goes; false
// when it had not ended after `steps` steps.
bool PlaysToTheEnd(sPlayback& playback, int steps = 400)
{
    // 8820 bytes is 1/20 s of 44100 Hz stereo 16-bit, matching each 0.05 s clock step.
    std::string buffer(8820, '\0');
    for (int i = 0; i < steps; ++i)
    {
        playback.movie->AdvanceTime(playback.cursor, 0.05f);
        playback.movie->Decode(playback.cursor, playback.target);
        playback.target.Unlock();
        playback.movie->Read(playback.cursor, buffer.data(), static_cast<uint32_t>(buffer.size()));
        // The video is done when there is no video track or it has stopped running.
        const bool videoDone = !playback.cursor.decoderPair->GetVideoTrack() ||
                                !playback.cursor.decoderPair->GetVideoTrack()->IsRunning();
        // The movie has ended only when the video is done and the sound has ended or there is
        // none.
        if (videoDone && (playback.cursor.ended || !playback.movie->HasSound()))
            return true;
    }
    return false;
}

// 30 frames, each with its own luma and one bright pixel, plus 3 s of stereo sound. A file over
// 12000 bytes needs several reads, so a cut or damage in the middle meets a running track.
TEST(MovieDecode, DamagedAndCutFilesEndTheMovieWithALogLine)
{
    sMovieDescription clip = FlatClip({});
    clip.frames = 30;
    clip.draw = [](int index, sMovieImage& image) {
        image.Fill(static_cast<uint8_t>(30 + 5 * index), 100, 160);
        image.y[static_cast<size_t>(index)] = 235;
    };
    clip.sound = SineTone(441, 3.0, 2, 44100, 0.5f);
    const std::string whole = OggTheoraFile(clip);
    // Several chunks, so that a cut or damage in the middle meets a track between two reads.
    ASSERT_GT(whole.size(), 12000u);
    struct
    {
        const char* what;
        std::string bytes;
        bool video;
        const char* logged;
    } const cases[] = {
        {"empty", "", false, "no Theora video stream"},
        {"cut inside the first page", whole.substr(0, 30), false, "ends inside an Ogg page"},
        {"cut inside the headers", whole.substr(0, 300), false, "no Theora video stream"},
        {"cut in the middle", whole.substr(0, whole.size() / 2), true, "ends inside an Ogg page"},
        {"garbage in the middle",
         whole.substr(0, whole.size() / 2) + std::string(5000, '\x5a') + whole.substr(whole.size() / 2), true,
         "damaged near byte"},
        {"not an Ogg file", std::string(20000, '\x01'), false, "damaged near byte"},
    };
    // Files whose video headers survive must still play to the end within 400 steps (20 s of
    // clock), and every case must log its line.
    for (const auto& c : cases)
    {
        CaptureStderr();
        sPlayback playback(c.bytes);
        EXPECT_EQ(playback.movie->HasVideo(), c.video) << c.what;
        if (c.video)
        {
            EXPECT_TRUE(PlaysToTheEnd(playback)) << c.what;
        }
        EXPECT_NE(GetCapturedStderr().find(c.logged), std::string::npos) << c.what;
    }
}

// Each case overwrites bytes at `offset` in the identification header named by its first seven
// bytes. A refused video track leaves the sound, and a refused sound track leaves the video.
TEST(MovieDecode, HeadersThatLieDropTheirTrackWithALogLine)
{
    sMovieDescription clip = FlatClip({{100, 128, 128}, {150, 128, 128}});
    clip.sound = SineTone(441, 0.5, 1, 22050, 0.5f);
    const std::string whole = OggTheoraFile(clip);
    struct
    {
        const char* what;
        const char* packet;
        size_t offset;
        std::vector<uint8_t> bytes;
        bool video, sound;
        const char* logged;
    } const cases[] = {
        // Theora identification header: the frame width in macroblocks (16 bits, big-endian) at byte 10.
        {"frames 8192 samples wide", "\x80theora", 10, {0x02, 0x00}, false, true, "Movie video refused"},
        // Vorbis identification header: the rate (32 bits, little-endian) at byte 12.
        {"sound at 4000 Hz", "\x01vorbis", 12, {0xA0, 0x0F, 0x00, 0x00}, true, false, "Movie sound refused"},
    };
    for (const auto& c : cases)
    {
        std::string bytes = whole;
        // Only page bodies of at least 30 bytes that start with the packet's seven bytes are
        // edited.
        EditOggPages(bytes, [&](int, unsigned char* body, size_t size) {
            if (size >= 30 && std::memcmp(body, c.packet, 7) == 0)
                std::memcpy(body + c.offset, c.bytes.data(), c.bytes.size());
        });
        CaptureStderr();
        sPlayback playback(bytes);
        EXPECT_NE(GetCapturedStderr().find(c.logged), std::string::npos) << c.what;
        EXPECT_EQ(playback.movie->HasVideo(), c.video) << c.what;
        EXPECT_EQ(playback.movie->HasSound(), c.sound) << c.what;
        // Without video, DecodeAt has no track to decode, so it returns false.
        EXPECT_EQ(playback.DecodeAt(0.0), c.video) << c.what;
    }
}

} // namespace
