/*
 * Tests the save-format helpers: a string is a four-byte little-endian length followed by its
 * bytes, a string vector or string-to-int map is a count followed by its entries, and numbers are
 * fixed-width little-endian values. The readers check each count against the data left before
 * using it, print an error on stderr, and the tests require the output to be emptied when reading
 * fails. BytesOf from the test support returns a stream's whole content.
 */
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"

#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// An empty string is written as just a zero length, so the two strings take 4+3 and 4 bytes, 11 in
// all. Reading replaces the previous text, and SaveReadStringThunk reads the same layout.
TEST(StreamHelpers, StringLayoutIsLengthThenBytes)
{
    cMemoryStream stream;
    SaveWriteString(stream, "abc");
    SaveWriteString(stream, "");
    EXPECT_EQ(BytesOf(stream), std::string("\x03\0\0\0abc\0\0\0\0", 11));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    std::string text = "previous";
    EXPECT_TRUE(SaveReadString(stream, text));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(SaveReadStringThunk(stream, text));
    EXPECT_EQ(text, "");
}

// The claimed length exceeds the three bytes that follow, so the read is refused before any
// allocation. The message gives the claimed count, and the output is cleared.
TEST(StreamHelpers, StringLongerThanDataIsRefused)
{
    cMemoryStream stream = StreamOf(std::string("\xFF\xFF\xFF\x7F" "abc", 7));
    std::string text = "previous";
    CaptureStderr();
    EXPECT_FALSE(SaveReadString(stream, text));
    EXPECT_NE(GetCapturedStderr().find("Saved string claims 2147483647 bytes"), std::string::npos);
    EXPECT_TRUE(text.empty());
}

// Only two of the four length bytes are present.
TEST(StreamHelpers, TruncatedLengthIsRefused)
{
    cMemoryStream stream = StreamOf(std::string("\x03\0", 2));
    std::string text;
    CaptureStderr();
    EXPECT_FALSE(SaveReadString(stream, text));
    EXPECT_NE(GetCapturedStderr().find("ends before its length"), std::string::npos);
}

// A count plus each string's length field and bytes: 4 + (4+3) + (4+0) + (4+5) = 24 bytes.
TEST(StreamHelpers, StringVectorRoundTrip)
{
    const std::vector<std::string> texts = {"one", "", "three"};
    cMemoryStream stream;
    SaveWriteStringVector(stream, texts);
    EXPECT_EQ(stream.GetSize(), 4u + 4 + 3 + 4 + 4 + 5);
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    std::vector<std::string> read = {"stale"};
    EXPECT_TRUE(SaveReadStringVector(stream, read));
    EXPECT_EQ(read, texts);
}

TEST(StreamHelpers, StringVectorCountBoundedByData)
{
    // A count of a billion with eight bytes behind it must not allocate a billion strings.
    cMemoryStream stream = StreamOf(std::string("\x00\xCA\x9A\x3B" "\0\0\0\0" "\0\0\0\0", 12));
    // The stale entry checks that a refused read clears the output rather than leaving old
    // content.
    std::vector<std::string> read = {"stale"};
    CaptureStderr();
    EXPECT_FALSE(SaveReadStringVector(stream, read));
    EXPECT_NE(GetCapturedStderr().find("claims 1000000000 entries"), std::string::npos);
    EXPECT_TRUE(read.empty());
}

// The second entry claims more bytes than remain. The whole vector is emptied rather than kept
// partly read. Calling GetCapturedStderr ends the capture.
TEST(StreamHelpers, StringVectorWithDamagedEntryIsEmptied)
{
    cMemoryStream stream = StreamOf(std::string("\x02\0\0\0" "\x01\0\0\0x" "\x09\0\0\0", 13));
    std::vector<std::string> read;
    CaptureStderr();
    EXPECT_FALSE(SaveReadStringVector(stream, read));
    GetCapturedStderr();
    EXPECT_TRUE(read.empty());
}

// The float's bit pattern is stored in little-endian order, and a second read past the end fails.
TEST(StreamHelpers, FloatIsLittleEndianBits)
{
    cMemoryStream stream;
    SaveWriteFloat(stream, 1.0f);
    EXPECT_EQ(BytesOf(stream), std::string("\0\0\x80\x3F", 4));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    float value = 0;
    EXPECT_TRUE(StreamReadFloat(stream, value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(StreamReadFloat(stream, value));
}

// Values are read back in the order they were written; -2 is stored as its two's-complement bytes.
// The failed read at the end also sets its output to 0.
TEST(StreamHelpers, FixedWidthFields)
{
    cMemoryStream stream;
    StreamWriteU8(stream, 0xAB);
    StreamWriteU16(stream, 0x1234);
    StreamWriteU32(stream, 0xDEADBEEF);
    StreamWriteI32(stream, -2);
    EXPECT_EQ(BytesOf(stream), std::string("\xAB\x34\x12\xEF\xBE\xAD\xDE\xFE\xFF\xFF\xFF", 11));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    EXPECT_TRUE(StreamReadU8(stream, u8));
    EXPECT_TRUE(StreamReadU16(stream, u16));
    EXPECT_TRUE(StreamReadU32(stream, u32));
    EXPECT_TRUE(StreamReadI32(stream, i32));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(i32, -2);
    EXPECT_FALSE(StreamReadU32(stream, u32));
    EXPECT_EQ(u32, 0u);
}

// Entries follow the map's key order, so "a" comes before "b" regardless of the initializer order.
// Each entry is a string followed by a four-byte value, after a leading count. Reading replaces
// the stale entry.
TEST(StreamHelpers, StringIntMapInKeyOrder)
{
    const std::map<std::string, int32_t> map = {{"b", -1}, {"a", 7}};
    cMemoryStream stream;
    SaveWriteStringIntMap(stream, map);
    EXPECT_EQ(BytesOf(stream), std::string("\x02\0\0\0" "\x01\0\0\0a" "\x07\0\0\0" "\x01\0\0\0b" "\xFF\xFF\xFF\xFF", 22));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    std::map<std::string, int32_t> read = {{"stale", 1}};
    EXPECT_TRUE(SaveReadStringIntMap(stream, read));
    EXPECT_EQ(read, map);
}

TEST(StreamHelpers, StringIntMapDamagedIsRefused)
{
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\xFF", 4),                 // count beyond the data
        std::string("\x01\0\0\0" "\x01\0\0\0a" "\x07\0", 11), // value cut short
        std::string("\x01\0", 2),                            // count cut short
    };
    // Each damaged input must fail with "Error" on stderr and leave the map empty.
    for (const auto& bytes : cases)
    {
        cMemoryStream stream = StreamOf(bytes);
        std::map<std::string, int32_t> read = {{"stale", 1}};
        CaptureStderr();
        EXPECT_FALSE(SaveReadStringIntMap(stream, read));
        EXPECT_NE(GetCapturedStderr().find("Error"), std::string::npos);
        EXPECT_TRUE(read.empty());
    }
}

} // namespace
