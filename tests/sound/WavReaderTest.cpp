/*
 * Tests the WAV format reader through OpenWav and CreateWavFormatReader. It covers which RIFF
 * headers are accepted and with what data size, that a refused stream keeps its position, the
 * format record, and reading data through cursors with and without looping. A cSoundCursor keeps
 * its own byte position, counted from the file start so data begins at GetDataStart, and its own
 * ended flag. One reader can therefore serve several cursors.
 */
#include "tests/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A mono 8-bit 8000 Hz format chunk, shared by the hand-built files below.
const std::string kFmt16 = WavChunk("fmt ", WavFormatBytes(1, 8000, 8));

// One header case: what it tests, whether the reader takes it, and the data size expected only
// when it does.
struct WavCase
{
    const char* rule;
    std::string bytes;
    bool accepted;
    uint32_t dataSize;
};

TEST(WavReader, HeaderRules)
{
    const std::string data = CountingBytes(100);
    // 16-bit stereo at 8000 Hz for 0.01 s is 80 frames of 4 bytes, so 320 data bytes. A data chunk
    // declared as 5000 bytes with 100 present reports 100.
    const std::vector<WavCase> cases = {
        {"a plain 8-bit mono file", Wav8(data), true, 100},
        {"16-bit stereo", WavFile(SineTone(440, 0.01, 2, 8000, 0.5f), 16), true, 80 * 4},
        // Chunks are found only on 4-byte steps from the "WAVE" word: a 6-byte LIST chunk puts "data" off-step.
        {"a 6-byte LIST chunk hides the data", RiffWave({kFmt16, WavChunk("LIST", "abcdef"), WavChunk("data", data)}),
         true, 0},
        {"an 8-byte LIST chunk keeps it on step",
         RiffWave({kFmt16, WavChunk("LIST", "abcdefgh"), WavChunk("data", data)}), true, 100},
        {"an empty data chunk", Wav8(""), true, 0},
        {"a data size beyond the end is cut to the bytes present",
         RiffWave({kFmt16, WavChunk("data", data, 5000)}), true, 100},
        {"an 18-byte PCM format chunk is refused",
         RiffWave({WavChunk("fmt ", WavFormatBytes(1, 8000, 8, 1, 0)), WavChunk("data", data)}), false, 0},
        {"a format chunk cut short", RiffWave({WavChunk("fmt ", WavFormatBytes(1, 8000, 8).substr(0, 10), 16)}),
         false, 0},
        {"no format chunk", RiffWave({WavChunk("data", data)}), false, 0},
        {"not RIFF", "RIFX" + Wav8(data).substr(4), false, 0},
        {"not WAVE", Wav8(data).substr(0, 8) + "AVI " + Wav8(data).substr(12), false, 0},
        {"three channels", RiffWave({WavChunk("fmt ", WavFormatBytes(3, 8000, 16)), WavChunk("data", data)}), false, 0},
        {"24 bits", RiffWave({WavChunk("fmt ", WavFormatBytes(2, 8000, 24)), WavChunk("data", data)}), false, 0},
        {"a rate of 0", RiffWave({WavChunk("fmt ", WavFormatBytes(1, 0, 8)), WavChunk("data", data)}), false, 0},
        {"eight bytes", "RIFF\x04\0\0\0", false, 0},
    };
    for (const auto& c : cases)
    {
        // Each case's log is captured separately, so a refusal message is checked against the case
        // that wrote it.
        CaptureStderr();
        auto reader = OpenWav(c.bytes);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(reader != nullptr, c.accepted) << c.rule;
        if (reader)
        {
            EXPECT_EQ(reader->GetDataSize(), c.dataSize) << c.rule;
        }
        // A RIFF WAVE file the game cannot play says why; other kinds of file are left to the next reader quietly.
        const bool riffWave = c.bytes.size() >= 12 && c.bytes.compare(0, 4, "RIFF") == 0 &&
                              c.bytes.compare(8, 4, "WAVE") == 0;
        // Only refused files that still begin as RIFF WAVE must log the refusal.
        if (!c.accepted && riffWave)
        {
            EXPECT_NE(log.find("WAV sound refused"), std::string::npos) << c.rule;
        }
    }
}

// Three bytes of padding and then 20 bytes of a WAV file, which end inside the format chunk. The
// stream is placed at the file's start and refused, and Tell must still give 3.
TEST(WavReader, RefusedStreamIsLeftWhereItWas)
{
    auto stream = OwnedStream("xyz" + Wav8("abc").substr(0, 20));
    stream->Seek(3, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(CreateWavFormatReader(stream), nullptr);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Tell(), 3u);
}

// 22050 Hz stereo 16-bit: each frame is 4 bytes, so the average rate is 88200 bytes a second. The
// canonical 44-byte header puts data at 44, and 0.5 s of frames gives a 0.5 s duration.
TEST(WavReader, FormatRecordAndDuration)
{
    auto reader = OpenWav(WavFile(SineTone(440, 0.5, 2, 22050, 0.5f), 16));
    ASSERT_TRUE(reader);
    const sSoundFormat& format = reader->GetFormat();
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, 22050u);
    EXPECT_EQ(format.avgBytesPerSec, 22050u * 4);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.extraSize, 0);
    EXPECT_EQ(reader->GetDataStart(), 44);
    EXPECT_FLOAT_EQ(reader->GetDuration(), 0.5f);
}

// 1000 bytes read 600 at a time: the second read gets only the last 400 and sets ended, and a
// third read gets nothing. Rewind clears ended and starts again at the first byte.
TEST(WavReader, ReadsToTheEndThenReportsEnded)
{
    const std::string data = CountingBytes(1000);
    auto reader = OpenWav(Wav8(data));
    ASSERT_TRUE(reader);
    cSoundCursor cursor;
    reader->Rewind(cursor);
    EXPECT_EQ(ReadBytes(*reader, cursor, 600), data.substr(0, 600));
    EXPECT_FALSE(cursor.ended);
    EXPECT_EQ(ReadBytes(*reader, cursor, 600), data.substr(600)) << "the last read stops at the end of the data";
    EXPECT_TRUE(cursor.ended);
    EXPECT_EQ(ReadBytes(*reader, cursor, 600), "");
    reader->Rewind(cursor);
    EXPECT_FALSE(cursor.ended);
    EXPECT_EQ(ReadBytes(*reader, cursor, 10), data.substr(0, 10));
}

// Reads stop at the end of the data chunk's declared size, so the LIST chunk after it never
// appears as sound.
TEST(WavReader, DataBeforeAChunkThatFollowsIsNotRead)
{
    const std::string data = CountingBytes(64);
    auto reader = OpenWav(RiffWave({kFmt16, WavChunk("data", data), WavChunk("LIST", "trailing")}));
    ASSERT_TRUE(reader);
    cSoundCursor cursor;
    reader->Rewind(cursor);
    EXPECT_EQ(ReadBytes(*reader, cursor, 200), data);
}

// A looping read of 1500 from 1000 bytes wraps: all 1000, then the first 500 again. This leaves
// the cursor 500 bytes into the data with ended still false, and the next read continues from
// there.
TEST(WavReader, LoopingReadContinuesFromTheStart)
{
    const std::string data = CountingBytes(1000);
    auto reader = OpenWav(Wav8(data));
    ASSERT_TRUE(reader);
    cSoundCursor cursor;
    cursor.loop = true;
    reader->Rewind(cursor);
    EXPECT_EQ(ReadBytes(*reader, cursor, 1500), data + data.substr(0, 500));
    EXPECT_EQ(cursor.position, reader->GetDataStart() + 500);
    EXPECT_FALSE(cursor.ended);
    EXPECT_EQ(ReadBytes(*reader, cursor, 1500), data.substr(500) + data);
}

// Both files give a reader with no data to read: one has an empty data chunk, and the other hides
// its data behind an off-step LIST chunk. A looping read must return nothing rather than wrap
// forever.
TEST(WavReader, LoopingReadOfEmptyDataEndsInsteadOfSpinning)
{
    for (const std::string& bytes : {Wav8(""), RiffWave({kFmt16, WavChunk("LIST", "abcdef"), WavChunk("data", "x")})})
    {
        auto reader = OpenWav(bytes);
        ASSERT_TRUE(reader);
        cSoundCursor cursor;
        cursor.loop = true;
        reader->Rewind(cursor);
        EXPECT_EQ(ReadBytes(*reader, cursor, 4096), "");
    }
}

// Positions are set in frames: 16-bit stereo is 4 bytes a frame, so frame 100 lands 400 bytes past
// the data start.
TEST(WavReader, SetPositionCountsFramesInBytes)
{
    auto reader = OpenWav(WavFile(SineTone(440, 0.1, 2, 8000, 0.5f), 16));
    ASSERT_TRUE(reader);
    cSoundCursor cursor;
    cursor.ended = true;
    reader->SetPosition(cursor, 100);
    EXPECT_EQ(cursor.position, reader->GetDataStart() + 400);
    EXPECT_TRUE(cursor.ended) << "the WAV reader leaves the ended flag";
}

// Reads on one cursor never move the other, since the position lives in the cursor, not the
// reader.
TEST(WavReader, TwoCursorsOnOneReaderKeepTheirOwnPositions)
{
    const std::string data = CountingBytes(900);
    auto reader = OpenWav(Wav8(data));
    ASSERT_TRUE(reader);
    cSoundCursor first, second;
    reader->Rewind(first);
    reader->Rewind(second);
    EXPECT_EQ(ReadBytes(*reader, first, 300), data.substr(0, 300));
    EXPECT_EQ(ReadBytes(*reader, second, 100), data.substr(0, 100));
    EXPECT_EQ(ReadBytes(*reader, first, 300), data.substr(300, 300));
    EXPECT_EQ(ReadBytes(*reader, second, 100), data.substr(100, 100));
}

} // namespace
