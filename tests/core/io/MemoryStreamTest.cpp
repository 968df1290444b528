/*
 * Tests cMemoryStream, a growable in-memory byte buffer with one position shared by reads and
 * writes, and cSubStream, a read-only window onto a range of a parent stream. The cases cover
 * short reads at the end, seeks clamped to the content, overwriting versus growing, capacity
 * growth and cutting, copies that own their bytes, and WriteFromStream. StreamOf and ReadString
 * from the test support build a stream from text and read text back.
 */
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/io/cSubStream.h"

#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Writing leaves the position at 10, so it must seek back first. Asking for 20 bytes returns the
// 10 that exist and sets end-of-stream; any later read returns 0.
TEST(MemoryStream, ShortReadAtEnd)
{
    cMemoryStream stream;
    EXPECT_EQ(stream.Write("0123456789", 10), 10u);
    EXPECT_EQ(stream.Seek(0, cStream::ORIGIN_BEGIN), 0u);
    char buffer[20];
    EXPECT_EQ(stream.Read(buffer, 20), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(stream.Read(buffer, 20), 0u);
}

// Start position, seek arguments and the position expected afterwards on a 10-byte stream.
struct SeekCase
{
    uint32_t start;
    int32_t offset;
    int origin;
    uint32_t expected;
};

// Every result is clamped to the range 0 to size. For example, start 4 with -20 from the current
// position gives -16, which becomes 0; 5 past the end gives 15, which becomes 10. The unknown
// origin 7 leaves the position at 4.
TEST(MemoryStream, SeekClampsToContent)
{
    const SeekCase cases[] = {
        {0, -3, cStream::ORIGIN_END, 7},      {0, 5, cStream::ORIGIN_END, 10},
        {4, -20, cStream::ORIGIN_CURRENT, 0}, {4, 3, cStream::ORIGIN_CURRENT, 7},
        {4, 12, cStream::ORIGIN_BEGIN, 10},   {4, -1, cStream::ORIGIN_BEGIN, 0},
        {4, 2, 7, 4}, // unknown origin keeps the position
    };
    for (const auto& c : cases)
    {
        cMemoryStream stream = StreamOf("0123456789");
        stream.Seek(static_cast<int32_t>(c.start), cStream::ORIGIN_BEGIN);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.start << " " << c.offset << " " << c.origin;
        EXPECT_EQ(stream.Tell(), c.expected);
    }
}

// Writing inside the content overwrites without growing: size stays 10 and the position moves from
// 2 to 2+5 = 7.
TEST(MemoryStream, WriteInsideKeepsSize)
{
    cMemoryStream stream = StreamOf("0123456789");
    stream.Seek(2, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(stream.Write("abcde", 5), 5u);
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.Tell(), 7u);
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(ReadString(stream, 10), "01abcde789");
}

// Starting at 2, six bytes end at 8, so the size grows from 4 to 8 and the first two bytes
// survive.
TEST(MemoryStream, WritePastEndGrows)
{
    cMemoryStream stream = StreamOf("0123");
    stream.Seek(2, cStream::ORIGIN_BEGIN);
    stream.Write("abcdef", 6);
    EXPECT_EQ(stream.GetSize(), 8u);
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(ReadString(stream, 8), "01abcdef");
}

// Growing past capacity picks the larger of capacity times 1.5 and the request: with capacity 100,
// a size of 101 gives 150, while 400 exceeds 150 and is taken as is.
TEST(MemoryStream, GrowthByHalfAtLeastToRequest)
{
    cMemoryStream stream;
    ASSERT_TRUE(stream.SetCapacity(100));
    ASSERT_TRUE(stream.SetSize(101));
    EXPECT_EQ(stream.GetCapacity(), 150u);
    EXPECT_EQ(stream.GetSize(), 101u);

    cMemoryStream other;
    ASSERT_TRUE(other.SetCapacity(100));
    ASSERT_TRUE(other.SetSize(400));
    EXPECT_EQ(other.GetCapacity(), 400u);
}

// Shrinking the size below the position pulls the position back to the new size; capacity stays at
// 10.
TEST(MemoryStream, ShrinkingSizePullsPositionBack)
{
    cMemoryStream stream = StreamOf("0123456789");
    stream.Seek(9, cStream::ORIGIN_BEGIN);
    ASSERT_TRUE(stream.SetSize(5));
    EXPECT_EQ(stream.Tell(), 5u);
    EXPECT_EQ(stream.GetCapacity(), 10u);
}

// Capacity below the size cuts both size and position to 4 and keeps the leading bytes. Capacity 0
// frees the buffer, so GetData returns null.
TEST(MemoryStream, SetCapacityCutsContent)
{
    cMemoryStream stream = StreamOf("0123456789");
    stream.Seek(8, cStream::ORIGIN_BEGIN);
    ASSERT_TRUE(stream.SetCapacity(4));
    EXPECT_EQ(stream.GetSize(), 4u);
    EXPECT_EQ(stream.Tell(), 4u);
    EXPECT_EQ(stream.GetCapacity(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 4), "0123");

    ASSERT_TRUE(stream.SetCapacity(0));
    EXPECT_EQ(stream.GetData(), nullptr);
    EXPECT_EQ(stream.GetSize(), 0u);
}

// The copy constructor and assignment both take the bytes and the position. Assignment replaces
// the longer previous content, leaving size 5.
TEST(MemoryStream, CopyAndAssignmentKeepBytesAndPosition)
{
    cMemoryStream source = StreamOf("hello");
    source.Seek(3, cStream::ORIGIN_BEGIN);
    cMemoryStream copy(source);
    EXPECT_EQ(copy.Tell(), 3u);
    EXPECT_EQ(ReadString(copy, 5), "lo");

    cMemoryStream assigned = StreamOf("other bytes");
    assigned = source;
    EXPECT_EQ(assigned.GetSize(), 5u);
    EXPECT_EQ(assigned.Tell(), 3u);
    // The copy owns its bytes.
    source.Seek(0, cStream::ORIGIN_BEGIN);
    source.Write("J", 1);
    assigned.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(ReadString(assigned, 5), "hello");
}

// Constructing from a cStream& copies the whole source from its start, whatever its position, and
// the copy starts at position 0. An empty source leaves capacity at 0.
TEST(MemoryStream, ConstructFromSourceCopiesWholeStream)
{
    cMemoryStream source = StreamOf("abcdef");
    source.Seek(4, cStream::ORIGIN_BEGIN);
    cMemoryStream copy(static_cast<cStream&>(source));
    EXPECT_EQ(copy.GetSize(), 6u);
    EXPECT_EQ(copy.Tell(), 0u);
    EXPECT_EQ(ReadString(copy, 6), "abcdef");

    cMemoryStream empty;
    cMemoryStream fromEmpty(static_cast<cStream&>(empty));
    EXPECT_EQ(fromEmpty.GetSize(), 0u);
    EXPECT_EQ(fromEmpty.GetCapacity(), 0u);
}

// kWholeStream copies the source from its beginning, not from its position 4. Writing at target
// position 1 overwrites "Y": "X" plus "abcdef" gives 7 bytes, and the position ends at 7.
TEST(MemoryStream, WriteFromStreamWholeSourceStartsAtItsBeginning)
{
    cMemoryStream source = StreamOf("abcdef");
    source.Seek(4, cStream::ORIGIN_BEGIN);
    cMemoryStream target = StreamOf("XY");
    target.Seek(1, cStream::ORIGIN_BEGIN);
    target.WriteFromStream(source, cStream::kWholeStream);
    EXPECT_EQ(target.GetSize(), 7u);
    EXPECT_EQ(target.Tell(), 7u);
    target.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(ReadString(target, 7), "Xabcdef");
}

// A count of 100 is bounded by what remains after the source position: 6 - 4 = 2 bytes.
TEST(MemoryStream, WriteFromStreamBoundsCountBySourceRest)
{
    cMemoryStream source = StreamOf("abcdef");
    source.Seek(4, cStream::ORIGIN_BEGIN);
    cMemoryStream target;
    target.WriteFromStream(source, 100);
    EXPECT_EQ(target.GetSize(), 2u);
    EXPECT_EQ(target.Tell(), 2u);
}

// A source that claims more bytes than it delivers: the target must not grow by the missing ones.
class cShortStream : public cMemoryStream
{
public:
    // Delivers only half of each requested count.
    uint32_t Read(void* buffer, uint32_t count) override { return cMemoryStream::Read(buffer, count / 2); }
};

// Asking for 8 bytes yields 4, so the target advances from 1 to 5 and its size is 5, not 9; only
// "abcd" is written after "X".
TEST(MemoryStream, WriteFromStreamAdvancesByBytesActuallyRead)
{
    cShortStream source;
    source.Write("abcdefgh", 8);
    source.Seek(0, cStream::ORIGIN_BEGIN);
    cMemoryStream target = StreamOf("XY");
    target.Seek(1, cStream::ORIGIN_BEGIN);
    target.WriteFromStream(source, 8);
    EXPECT_EQ(target.Tell(), 5u);
    EXPECT_EQ(target.GetSize(), 5u);
    target.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(ReadString(target, 10), "Xabcd");
}

// ReadAll returns the whole content regardless of the position at 3.
TEST(MemoryStream, ReadAllGivesWholeStream)
{
    cMemoryStream stream = StreamOf("whole");
    stream.Seek(3, cStream::ORIGIN_BEGIN);
    const auto bytes = stream.ReadAll();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "whole");
}

// The window covers 100 to 150, but the parent holds only 120 bytes, so 20 are read. IsEof stays
// false because position 20 is below the window size of 50, which GetSize still reports.
TEST(SubStream, ShortParentEndsReadEarly)
{
    cMemoryStream parent = StreamOf(std::string(120, 'p'));
    cSubStream window(parent, 100, 50);
    char buffer[50];
    EXPECT_EQ(window.Read(buffer, 50), 20u);
    EXPECT_EQ(window.Tell(), 20u);
    EXPECT_FALSE(window.IsEof());
    EXPECT_EQ(window.GetSize(), 50u);
    EXPECT_EQ(window.GetOffset(), 100u);
}

// Seeks clamp to the window of 4: -2 from the end gives 2, 9 from the beginning gives 4, and -9
// from 4 gives 0.
TEST(SubStream, ReadsOnlyItsWindow)
{
    cMemoryStream parent = StreamOf("0123456789");
    cSubStream window(parent, 3, 4);
    EXPECT_EQ(ReadString(window, 10), "3456");
    EXPECT_TRUE(window.IsEof());
    EXPECT_EQ(window.Seek(-2, cStream::ORIGIN_END), 2u);
    EXPECT_EQ(ReadString(window, 10), "56");
    EXPECT_EQ(window.Seek(9, cStream::ORIGIN_BEGIN), 4u);
    EXPECT_EQ(window.Seek(-9, cStream::ORIGIN_CURRENT), 0u);
}

// An offset past the parent's end yields no bytes rather than an error.
TEST(SubStream, WindowBeyondParentReadsNothing)
{
    cMemoryStream parent = StreamOf("0123456789");
    cSubStream window(parent, 20, 5);
    char buffer[5];
    EXPECT_EQ(window.Read(buffer, 5), 0u);
}

// Writes return 0, SetSize fails and WriteFromStream has no effect; the parent's bytes stay
// unchanged.
TEST(SubStream, IsReadOnly)
{
    cMemoryStream parent = StreamOf("0123456789");
    cSubStream window(parent, 2, 4);
    EXPECT_EQ(window.Write("xx", 2), 0u);
    EXPECT_FALSE(window.SetSize(1));
    EXPECT_EQ(window.GetSize(), 4u);
    cMemoryStream source = StreamOf("abc");
    window.WriteFromStream(source, cStream::kWholeStream);
    parent.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_EQ(ReadString(parent, 10), "0123456789");
}

// Copying a window into a cMemoryStream takes only the window's three bytes.
TEST(SubStream, CopiesIntoMemoryStream)
{
    cMemoryStream parent = StreamOf("0123456789");
    cSubStream window(parent, 5, 3);
    cMemoryStream copy(window);
    EXPECT_EQ(ReadString(copy, 10), "567");
}

} // namespace
