/*
 * Tests the pieces beneath the profile manager: the reversible file name built from a player name,
 * the checksummed container of length, Adler-32 checksum and payload, and the paths and writes
 * under the engine directory. StreamOf, BytesOf and Container turn strings into memory streams and
 * back, so every case can be written as literal bytes. The ProfilePaths cases run in the
 * ProfileTest fixture, whose folder is the configured engine directory.
 */
#include "engine/app/profiles/ProfileFiles.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/app/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>


namespace
{

cMemoryStream StreamOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    return stream;
}

std::string BytesOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

std::string Container(const std::string& payload)
{
    cMemoryStream source = StreamOf(payload);
    cMemoryStream file;
    WriteChecksummedBlock(source, file);
    return BytesOf(file);
}

// Each byte of the name's UTF-8 form becomes a signed decimal number: "Abc" gives 65, 98, 99,
// hence "659899", and U+00E9 gives -61 and -87; path characters become digits too.
TEST(ProfileFileName, EncodesEverySignedByte)
{
    struct Case
    {
        std::u16string name;
        bool withExtension;
        const char* expected;
    };
    const Case cases[] = {
        {u"Abc", true, "659899.profile"},
        {u"Abc", false, "659899"},
        {u"\u00e9", false, "-61-87"},
        {u"a/../b", false, "974746464798"},
        {u"", true, ".profile"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeProfileFileName(c.name, c.withExtension), c.expected) << c.expected;
}

// A player file's name is read back from the folder, where anyone may have put anything: a name that is no
// encoded player name gives none (the file is kept aside by the list), never an exception.
TEST(ProfileFileName, DecodesOnlyWhatItEncodes)
{
    struct Case
    {
        const char* baseName;
        bool decoded;
        std::u16string name;
    };
    // Rejected forms are empty or lone signs, doubled signs, numbers outside a byte, leading
    // zeros, stray characters and overflowing digit runs; decoding reports false for each.
    const Case cases[] = {
        {"659899", true, u"Abc"},
        {"-61-87", true, u"\u00e9"},
        {"", false, u""},
        {"-", false, u""},
        {"--65", false, u""},
        {"999", false, u""},
        {"065", false, u""},
        {"65x", false, u""},
        {"99999999999999999999999", false, u""},
        {"-99999999999", false, u""},
        {"12", false, u""},
    };
    for (const Case& c : cases)
    {
        std::u16string name;
        EXPECT_EQ(DecodeProfileFileName(c.baseName, name), c.decoded) << c.baseName;
        if (c.decoded)
        {
            EXPECT_EQ(name, c.name) << c.baseName;
        }
    }
}

TEST(ProfileContainer, LayoutIsLengthChecksumPayload)
{
    // Adler-32 of "abc" is 0x024d0127.
    EXPECT_EQ(Container("abc"), std::string("\x03\0\0\0\x27\x01\x4d\x02" "abc", 11));
}

TEST(ProfileContainer, RoundTripIgnoresTrailingBytes)
{
    cMemoryStream file = StreamOf(Container("payload bytes") + "trailing");
    cMemoryStream payload;
    ASSERT_TRUE(ReadChecksummedBlock(file, payload));
    EXPECT_EQ(BytesOf(payload), "payload bytes");
    // The payload comes back rewound, and bytes after the declared length are left unread.
    EXPECT_EQ(payload.Seek(0, cStream::ORIGIN_CURRENT), 0u);
}

TEST(ProfileContainer, DamagedContainersAreInvalid)
{
    std::string longer = Container("abcdef");
    longer[0] = 7; // the length claims one byte more than the file holds
    std::string badChecksum = Container("abcdef");
    badChecksum[4] ^= 1;
    std::string badPayload = Container("abcdef");
    badPayload[9] ^= 1;
    // Cases: nothing at all, a header cut off inside the checksum, a length past the end, one
    // flipped checksum bit, one flipped payload bit, and a length of 0xFFFFFFFF with no payload.
    const std::string cases[] = {"", std::string("\0\0\0\0\1\0\0", 7), longer, badChecksum, badPayload,
                                 std::string("\xff\xff\xff\xff\1\0\0\0", 8)};
    for (const std::string& bytes : cases)
    {
        cMemoryStream file = StreamOf(bytes);
        cMemoryStream payload;
        EXPECT_FALSE(ReadChecksummedBlock(file, payload)) << bytes.size();
    }
}

TEST(ProfileContainer, EmptyPayloadIsValid)
{
    cMemoryStream file = StreamOf(Container(""));
    cMemoryStream payload;
    EXPECT_TRUE(ReadChecksummedBlock(file, payload));
    EXPECT_EQ(payload.GetSize(), 0u);
}

class ProfilePaths : public ProfileTest
{
};

TEST_F(ProfilePaths, ProfilesLiveInTheEngineDirectory)
{
    EXPECT_EQ(GetEngineDirectory(), dir.Str() + "/");
    EXPECT_EQ(GetProfileFilePath(u"Abc", false), dir.Str() + "/659899.profile");
    PushCurrentDirectory(dir.Str());
    // With true the path lies in SaveSlots under the current working directory, not the engine
    // directory.
    EXPECT_EQ(GetProfileFilePath(u"Abc", true), GetCurrentDirectoryPath() + "/SaveSlots/659899.profile");
    PopCurrentDirectory();
}

TEST_F(ProfilePaths, NoProfileFolderGivesNoPath)
{
    // A configuration without a profile folder must never send player files to the file-system root.
    settings.values.erase("engine_directory");
    EXPECT_EQ(GetEngineDirectory(), "");
    EXPECT_EQ(GetProfileFilePath(u"Abc", false), "");
    // Even with no settings store the directory stays empty, and the empty path makes
    // WritePlayerFile fail instead of writing.
    Manager()->SetSettingsStore(nullptr);
    EXPECT_EQ(GetEngineDirectory(), "");
    cMemoryStream payload = StreamOf("x");
    EXPECT_FALSE(WritePlayerFile(GetProfileFilePath(u"Abc", false), payload, true));
}

TEST_F(ProfilePaths, WriteAndReadPlayerFile)
{
    const std::string path = InDir("p.profile").string();
    cMemoryStream payload = StreamOf("state");
    ASSERT_TRUE(WritePlayerFile(path, payload, true));
    cMemoryStream bytes;
    ASSERT_TRUE(ReadPlayerFile(path, bytes));
    // ReadPlayerFile returns the container bytes as stored, not the unwrapped payload, and fails
    // for a file that does not exist.
    EXPECT_EQ(BytesOf(bytes), Container("state"));
    EXPECT_FALSE(ReadPlayerFile(InDir("missing.profile").string(), bytes));
}

TEST_F(ProfilePaths, FailedWriteKeepsTheOldFile)
{
    const std::string path = InDir("p.profile").string();
    cMemoryStream small = StreamOf("old");
    ASSERT_TRUE(WritePlayerFile(path, small, true));
    const std::string before = ReadBytes(path);
    cMemoryStream large = StreamOf(std::string(4096, 'n'));
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(WritePlayerFile(path, large, true));
    }
    EXPECT_EQ(ReadBytes(path), before);
    // A single entry in the folder: the failed write left neither a partial nor a second file
    // beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

} // namespace
