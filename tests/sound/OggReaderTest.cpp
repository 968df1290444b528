/*
 * Checks the Ogg Vorbis format reader against files encoded in memory from synthetic sine tones
 * and noise. It covers the reported format, the decoded length, cursor positions in sample frames,
 * looping, seeking, independent cursors, refusal of files it cannot play, and data cut short.
 * Every read goes through a cSoundCursor that the reader rewinds or positions; an empty read marks
 * the end. Decoded PCM is 16-bit, so a byte count divided by channels times two gives frames.
 */
#include "tests/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A one-second stereo tone at this rate decodes to 44100 frames, or 176400 bytes.
constexpr int kRate = 44100;

// One encoded tone shared by the tests of this file (encoding takes a moment under the sanitizers).
const std::string& OneSecondTone()
{
    // A function-local static, so the tone is encoded on the first call and every later test
    // reuses the same bytes.
    static const std::string bytes = OggVorbisFile(SineTone(440, 1.0, 2, kRate, 0.5f));
    return bytes;
}

std::string ReadAllFrom(cSoundFormatReader& reader, cSoundCursor& cursor, uint32_t chunk)
{
    std::string out;
    // Only an empty read stops the loop, so short reads from the reader are appended and reading
    // goes on.
    for (std::string got; !(got = ReadBytes(reader, cursor, chunk)).empty();)
        out += got;
    return out;
}

// Everything a fresh cursor reads from the start, without loop.
std::string DecodedOnce(cSoundFormatReader& reader)
{
    cSoundCursor cursor;
    reader.Rewind(cursor);
    return ReadAllFrom(reader, cursor, 65536);
}

// Root mean square of 16-bit samples.
double Rms(const std::string& pcm)
{
    const size_t samples = pcm.size() / 2;
    double sum = 0.0;
    for (size_t i = 0; i < samples; ++i)
    {
        // Each sample is built little-endian, low byte first, and cast to int16_t for its sign;
        // for example, bytes 0x00 and 0x80 give -32768.
        const auto value = static_cast<int16_t>(static_cast<uint8_t>(pcm[2 * i]) | static_cast<uint8_t>(pcm[2 * i + 1]) << 8);
        sum += static_cast<double>(value) * value;
    }
    // Dividing by 32768 makes full scale 1; empty PCM returns 0 instead of dividing by zero.
    return samples ? std::sqrt(sum / samples) / 32768.0 : 0.0;
}

TEST(OggReader, ToneReadsBackWithItsLengthAndPosition)
{
    auto reader = OpenOgg(OneSecondTone());
    ASSERT_TRUE(reader);
    const sSoundFormat& format = reader->GetFormat();
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, static_cast<uint32_t>(kRate));
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.avgBytesPerSec, 4u * kRate);
    EXPECT_EQ(format.extraSize, 18);
    EXPECT_TRUE(format.extra.empty());
    EXPECT_NEAR(reader->GetDuration(), 1.0f, 1e-3);
    EXPECT_EQ(reader->GetDataSize(), 4u * kRate);

    cSoundCursor cursor;
    reader->Rewind(cursor);
    EXPECT_EQ(ReadBytes(*reader, cursor, 4000).size(), 4000u);
    // 4000 bytes at 4 bytes per stereo 16-bit frame is 1000 frames.
    EXPECT_EQ(cursor.position, 1000) << "the position counts sample frames";
    const std::string rest = ReadAllFrom(*reader, cursor, 65536);
    EXPECT_EQ(rest.size() + 4000, reader->GetDataSize());
    EXPECT_TRUE(cursor.ended);
    EXPECT_EQ(cursor.position, kRate);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2); lossy coding keeps it close.
    EXPECT_NEAR(Rms(rest), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(OggReader, LoopingReadWrapsToTheStart)
{
    auto reader = OpenOgg(OneSecondTone());
    ASSERT_TRUE(reader);
    const std::string once = DecodedOnce(*reader);

    cSoundCursor looping;
    looping.loop = true;
    reader->Rewind(looping);
    // With once at 176400 bytes this asks for 264600: the whole tone, then its first 88200 bytes
    // again, which leaves the position at 22050 frames.
    const uint32_t oneAndAHalf = static_cast<uint32_t>(once.size() * 3 / 2);
    const std::string got = ReadBytes(*reader, looping, oneAndAHalf);
    ASSERT_EQ(got.size(), oneAndAHalf);
    EXPECT_EQ(got.substr(0, once.size()), once);
    EXPECT_EQ(got.substr(once.size()), once.substr(0, once.size() / 2));
    EXPECT_FALSE(looping.ended);
    EXPECT_EQ(looping.position, kRate / 2);
}

TEST(OggReader, SeekingToAFrameReadsWhatAPlainReadFindsThere)
{
    auto reader = OpenOgg(OneSecondTone());
    ASSERT_TRUE(reader);
    const std::string once = DecodedOnce(*reader);
    cSoundCursor seeking;
    // ended is set beforehand so the test shows that SetPosition clears it.
    seeking.ended = true;
    reader->SetPosition(seeking, 30000);
    EXPECT_FALSE(seeking.ended);
    // Frame 30000 times 4 bytes is byte 120000 of the plain decode; reading 4000 bytes moves the
    // cursor 1000 frames, to 31000.
    EXPECT_EQ(ReadBytes(*reader, seeking, 4000), once.substr(30000 * 4, 4000));
    EXPECT_EQ(seeking.position, 31000);
}

TEST(OggReader, TwoCursorsStartedApartKeepIndependentPositions)
{
    auto reader = OpenOgg(OneSecondTone());
    ASSERT_TRUE(reader);
    const std::string once = DecodedOnce(*reader);

    cSoundCursor first, second;
    reader->Rewind(first);
    // The first cursor starts 80000 bytes (20000 frames) ahead; alternating reads on one reader
    // must not disturb either cursor's data or position.
    std::string firstGot = ReadBytes(*reader, first, 80000);
    reader->Rewind(second);
    std::string secondGot;
    for (int i = 0; i < 4; ++i)
    {
        secondGot += ReadBytes(*reader, second, 8192);
        firstGot += ReadBytes(*reader, first, 8192);
    }
    EXPECT_EQ(firstGot, once.substr(0, firstGot.size()));
    EXPECT_EQ(secondGot, once.substr(0, secondGot.size()));
    EXPECT_EQ(first.position, static_cast<int64_t>(firstGot.size() / 4));
    EXPECT_EQ(second.position, static_cast<int64_t>(secondGot.size() / 4));
}

TEST(OggReader, MonoEightKilohertzKeepsItsLayout)
{
    auto reader = OpenOgg(OggVorbisFile(SineTone(300, 0.25, 1, 8000, 0.5f)));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetFormat().channels, 1);
    EXPECT_EQ(reader->GetFormat().samplesPerSec, 8000u);
    // 0.25 s at 8000 Hz is 2000 mono frames of 2 bytes each.
    EXPECT_EQ(reader->GetDataSize(), 2u * 2000);
}

TEST(OggReader, RefusesWhatItCannotPlay)
{
    CaptureStderr();
    // Only a real Ogg Vorbis file that cannot be played is logged as refused; the WAV, the empty
    // input and the 5000 'O' bytes below return null without that line.
    EXPECT_EQ(OpenOgg(OggVorbisFile(SineTone(440, 0.1, 3, kRate, 0.5f))), nullptr);
    EXPECT_NE(GetCapturedStderr().find("Ogg Vorbis sound refused"), std::string::npos) << "three channels";

    CaptureStderr();
    EXPECT_EQ(OpenOgg(Wav8(CountingBytes(100))), nullptr);
    EXPECT_EQ(OpenOgg(""), nullptr);
    EXPECT_EQ(OpenOgg(std::string(5000, 'O')), nullptr);
    EXPECT_EQ(GetCapturedStderr().find("refused"), std::string::npos) << "other kinds of file are not logged here";

    auto stream = OwnedStream(Wav8(CountingBytes(100)));
    // The stream is moved to position 7 first; ASSERT_TRUE(stream) checks that refusal leaves the
    // stream with the caller, and Tell checks that it is back at 7.
    stream->Seek(7, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(CreateOggFormatReader(stream), nullptr);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Tell(), 7u) << "a refused stream is back at its position";
}

// Audio cut off ends a plain read early; a file without audio ends a looping read at once instead of spinning.
TEST(OggReader, DataThatEndsEarlyEndsTheRead)
{
    // Noise keeps the encoder busy, so the file has many pages and the cut leaves some of them whole.
    sSampleBuffer noise;
    noise.rate = 22050;
    // A fixed seed and the same integer step give identical noise on every run; the upper bits are
    // scaled to roughly -0.5 to 0.5.
    uint32_t seed = 1;
    for (int i = 0; i < 4 * 22050; ++i)
    {
        seed = seed * 214013u + 2531011u;
        noise.samples.push_back(static_cast<float>((seed >> 16) & 0x7FFF) / 32768.0f - 0.5f);
    }
    const std::string full = OggVorbisFile(noise);
    // Keeps three quarters of the encoded bytes; the bounds expect more than one second of 2-byte
    // frames and less than the full four seconds.
    auto cut = OpenOgg(full.substr(0, full.size() * 3 / 4));
    ASSERT_TRUE(cut);
    cSoundCursor cursor;
    cut->Rewind(cursor);
    const std::string got = ReadAllFrom(*cut, cursor, 65536);
    EXPECT_GT(got.size(), 2u * 22050);
    EXPECT_LT(got.size(), 2u * 22050 * 4);
    EXPECT_TRUE(cursor.ended);

    sSampleBuffer silence;
    silence.channels = 2;
    // The silence buffer holds no samples, so a looping read must return nothing and end the
    // cursor instead of wrapping forever.
    auto empty = OpenOgg(OggVorbisFile(silence));
    ASSERT_TRUE(empty);
    cSoundCursor looping;
    looping.loop = true;
    empty->Rewind(looping);
    EXPECT_EQ(ReadBytes(*empty, looping, 65536), "");
    EXPECT_TRUE(looping.ended);
}

} // namespace
