/*
 * Checks cFileStream against real files in a temporary folder. A failed open logs one line to
 * stderr and leaves a closed stream that behaves as an empty file. The tests also cover the open
 * and create modes, the end-of-file flag, seeks before and after reads and writes, and SetSize.
 * Copies share one open file and its position, and backslash paths work. WriteFromStream copies in
 * chunks of kCopyChunk and ReadAll returns the whole file.
 */
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStreams.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The log is captured only around construction, so "once" means the failed open reports itself
// exactly once; the later calls are checked for their zero or false results.
TEST(FileStream, MissingFileBehavesAsEmptyAndLogsOnce)
{
    TempDir dir;
    const std::string path = dir.Str() + "/missing.data";
    CaptureStderr();
    cFileStream stream(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Could not open file: " + path + " error: 2 (No such file or directory)"), 1u) << log;
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_TRUE(stream.IsEof());
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_FALSE(stream.SetSize(0));
    EXPECT_EQ(stream.Seek(0, cStream::ORIGIN_END), 0u);
}

TEST(FileStream, CreateModes)
{
    TempDir dir;
    // "old contents" is 12 bytes, which MODE_OPEN_ALWAYS must keep.
    const std::string path = dir.Write("a.bin", "old contents").string();
    const int rw = cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE;
    {
        cFileStream keep(path, cFileStream::MODE_OPEN_ALWAYS, rw, cFileStream::SHARE_READ);
        EXPECT_EQ(keep.GetSize(), 12u);
    }
    CaptureStderr();
    // MODE_CREATE_NEW refuses a file that already exists and logs the failure.
    cFileStream refused(path, cFileStream::MODE_CREATE_NEW, rw, cFileStream::SHARE_READ);
    EXPECT_NE(GetCapturedStderr().find("Could not open file: " + path), std::string::npos);
    EXPECT_FALSE(refused.IsOpen());
    {
        // MODE_CREATE truncates the existing file. The block scope closes the stream before the
        // file is read back.
        cFileStream fresh(path, cFileStream::MODE_CREATE, rw, cFileStream::SHARE_READ);
        EXPECT_EQ(fresh.GetSize(), 0u);
        EXPECT_EQ(fresh.Write("new", 3), 3u);
    }
    EXPECT_EQ(dir.Read("a.bin"), "new");
    {
        // MODE_OPEN_ALWAYS and MODE_CREATE_NEW both create missing files.
        cFileStream created(dir.Str() + "/b.bin", cFileStream::MODE_OPEN_ALWAYS, rw, cFileStream::SHARE_READ);
        EXPECT_TRUE(created.IsOpen());
        cFileStream brandNew(dir.Str() + "/c.bin", cFileStream::MODE_CREATE_NEW, rw, cFileStream::SHARE_READ);
        EXPECT_TRUE(brandNew.IsOpen());
    }
    // Any other mode value opens existing files only.
    CaptureStderr();
    cFileStream odd(dir.Str() + "/d.bin", 9, rw, cFileStream::SHARE_READ);
    GetCapturedStderr();
    EXPECT_FALSE(odd.IsOpen());
}

TEST(FileStream, EndFlagSetByEmptyReadAndClearedBySeek)
{
    TempDir dir;
    cFileStream stream(dir.Write("f.txt", "abc").string());
    EXPECT_FALSE(stream.IsEof());
    EXPECT_EQ(ReadString(stream, 10), "abc");
    EXPECT_FALSE(stream.IsEof()); // that read still delivered bytes
    // Only a read that returns no bytes sets the end flag; a seek clears it again.
    EXPECT_EQ(ReadString(stream, 10), "");
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(stream.Seek(1, cStream::ORIGIN_BEGIN), 1u);
    EXPECT_FALSE(stream.IsEof());
    EXPECT_EQ(ReadString(stream, 10), "bc");
}

TEST(FileStream, SeekPastEndThenWriteExtends)
{
    TempDir dir;
    const std::string path = dir.Str() + "/g.bin";
    cFileStream stream(path, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE);
    // Seek returns the new position, which may lie past the end; the write there fills the gap
    // with zero bytes, giving size 5.
    EXPECT_EQ(stream.Seek(4, cStream::ORIGIN_END), 4u);
    EXPECT_EQ(stream.Write("z", 1), 1u);
    EXPECT_EQ(stream.GetSize(), 5u);
    // From position 5 after the write, -2 gives 3.
    EXPECT_EQ(stream.Seek(-2, cStream::ORIGIN_CURRENT), 3u);
    // A position before the start is refused with kInvalidPosition.
    EXPECT_EQ(stream.Seek(-10, cStream::ORIGIN_BEGIN), cStream::kInvalidPosition);
    EXPECT_EQ(dir.Read("g.bin"), std::string(4, '\0') + "z");
}

// A seek to the place the file is at already skips the system call: every read and write must have kept that
// place right, so each seek below lands where the bytes say.
TEST(FileStream, SeeksAfterReadsAndWritesLandOnTheirByte)
{
    TempDir dir;
    const std::string path = dir.Write("p.bin", "0123456789").string();
    cFileStream stream(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE);
    EXPECT_EQ(ReadString(stream, 3), "012");
    EXPECT_EQ(stream.Seek(3, cStream::ORIGIN_BEGIN), 3u);
    EXPECT_EQ(ReadString(stream, 2), "34");
    EXPECT_EQ(stream.Seek(0, cStream::ORIGIN_BEGIN), 0u);
    EXPECT_EQ(ReadString(stream, 1), "0");
    EXPECT_EQ(stream.Seek(8, cStream::ORIGIN_BEGIN), 8u);
    EXPECT_EQ(stream.Write("x", 1), 1u);
    EXPECT_EQ(stream.Seek(8, cStream::ORIGIN_BEGIN), 8u);
    EXPECT_EQ(ReadString(stream, 1), "x");
    EXPECT_EQ(stream.Seek(9, cStream::ORIGIN_BEGIN), 9u);
    EXPECT_EQ(ReadString(stream, 5), "9");
    // Ten bytes, so 3 back from the end is 7.
    EXPECT_EQ(stream.Seek(-3, cStream::ORIGIN_END), 7u);
    EXPECT_EQ(stream.Seek(7, cStream::ORIGIN_BEGIN), 7u);
    EXPECT_EQ(ReadString(stream, 5), "7x9");
    // A refused seek must not corrupt the stored place: the next seek still lands on byte 2.
    EXPECT_EQ(stream.Seek(-1, cStream::ORIGIN_BEGIN), cStream::kInvalidPosition);
    EXPECT_EQ(stream.Seek(2, cStream::ORIGIN_BEGIN), 2u);
    EXPECT_EQ(ReadString(stream, 1), "2");
}

TEST(FileStream, SetSizeCutsAndMovesPointer)
{
    TempDir dir;
    const std::string path = dir.Write("h.bin", "0123456789").string();
    cFileStream stream(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE);
    // Truncating also moves the position to the new end, so the following write appends after
    // "0123".
    EXPECT_TRUE(stream.SetSize(4));
    EXPECT_EQ(stream.GetSize(), 4u);
    EXPECT_EQ(stream.Tell(), 4u);
    stream.Write("x", 1);
    EXPECT_EQ(dir.Read("h.bin"), "0123x");
    // With the default arguments the file opens for reading only, and resizing fails.
    cFileStream readOnly(path);
    EXPECT_FALSE(readOnly.SetSize(1));
}

TEST(FileStream, CopiesShareOneOpenFile)
{
    TempDir dir;
    cFileStream* first = new cFileStream(dir.Write("s.txt", "shared").string());
    // The copy shares the open file rather than reopening it. The seek through first moves their
    // common position, and deleting first leaves second open.
    cFileStream second(*first);
    first->Seek(2, cStream::ORIGIN_BEGIN);
    delete first;
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(ReadString(second, 10), "ared"); // the position belongs to the file
}

TEST(FileStream, BackslashesSeparateFolders)
{
    TempDir dir;
    dir.Write("data/ui/name.txt", "found");
    cFileStream stream(dir.Str() + "\\data\\ui\\name.txt");
    EXPECT_EQ(ReadString(stream, 10), "found");
}

TEST(FileStream, FolderIsNotAFile)
{
    TempDir dir;
    CaptureStderr();
    cFileStream stream(dir.Str());
    EXPECT_NE(GetCapturedStderr().find("Could not open file"), std::string::npos);
    EXPECT_FALSE(stream.IsOpen());
}

TEST(FileStream, WriteFromStreamCopiesInChunks)
{
    TempDir dir;
    // Three full chunks plus 17 bytes make the last copy a partial chunk.
    std::string bytes(3 * cStream::kCopyChunk + 17, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    cMemoryStream source;
    source.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const int rw = cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE;
    {
        cFileStream target(dir.Str() + "/big.bin", cFileStream::MODE_CREATE, rw);
        target.WriteFromStream(source, cStream::kWholeStream);
    }
    EXPECT_EQ(dir.Read("big.bin"), bytes);

    source.Seek(10, cStream::ORIGIN_BEGIN);
    {
        cFileStream target(dir.Str() + "/part.bin", cFileStream::MODE_CREATE, rw);
        // After the seek to 10, a count of 5 copies bytes 10 to 14; a count of 0 adds nothing.
        target.WriteFromStream(source, 5);
        target.WriteFromStream(source, 0);
    }
    EXPECT_EQ(dir.Read("part.bin"), bytes.substr(10, 5));
}

TEST(FileStream, ReadAllFromFile)
{
    TempDir dir;
    cFileStream stream(dir.Write("r.txt", "all of it").string());
    stream.Seek(3, cStream::ORIGIN_BEGIN);
    // Although the position is at 3, ReadAll returns every byte of the file.
    const auto bytes = stream.ReadAll();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "all of it");
}

} // namespace
