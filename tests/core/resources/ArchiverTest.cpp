/*
 * Tests for the cArchiver singleton, which keeps compression methods by name, packs a stream with
 * the default method or with the smallest result, and decompresses by method name. A fresh
 * archiver lists the stored form "" and "Zlib". cFixedMethod is registered beside them to control
 * each method's output size or to make it fail. Each fixture test destroys all singletons before
 * and after it runs, so every test gets a newly made archiver.
 */
#include "engine/core/resources/cArchiver.h"
#include "engine/core/resources/cArchiverMethod.h"
#include "engine/core/io/cMemoryStream.h"

#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A method whose output has a fixed size (or that fails), to steer the choice of the smallest result.
class cFixedMethod : public cArchiverMethod
{
public:
    // A negative outputSize makes Compress fail. When given, destroyed counts how many times this
    // method is destroyed.
    cFixedMethod(std::string name, int outputSize, int* destroyed = nullptr)
        : m_name(std::move(name)), m_outputSize(outputSize), m_destroyed(destroyed)
    {
    }
    ~cFixedMethod() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    std::string GetName() const override { return m_name; }
    bool Compress(cStream&, cMemoryStream& target) override
    {
        if (m_outputSize < 0)
            return false;
        // Clears the target first, then writes exactly outputSize bytes, so the archiver sees a
        // result of a known size.
        target.SetSize(0);
        target.Write(std::string(static_cast<size_t>(m_outputSize), 'f').data(), static_cast<uint32_t>(m_outputSize));
        return true;
    }
    // Always fails; these tests use the method only for packing.
    bool Decompress(cStream&, cMemoryStream&) override { return false; }

private:
    std::string m_name;
    int m_outputSize;
    int* m_destroyed;
};

class ArchiverTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(ArchiverTest, MethodNamesStartWithStoredThenNameOrder)
{
    cArchiver* archiver = cArchiver::GetInstance();
    archiver->RegisterMethod(new cFixedMethod("Aaa", 1));
    std::vector<std::string> names;
    archiver->GetMethodNames(names);
    // The stored form "" comes first and the rest follow in name order.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Aaa", "Zlib"}));
    EXPECT_EQ(archiver->GetDefaultMethod(), "Zlib") << "the first method registered stays the default";
}

TEST_F(ArchiverTest, RegisteringANameAgainReplacesAndReleasesTheOldMethod)
{
    int destroyed = 0;
    cArchiver* archiver = cArchiver::GetInstance();
    archiver->RegisterMethod(new cFixedMethod("Aaa", 1, &destroyed));
    // Registering "Aaa" a second time destroys the first instance, as the counter shows.
    archiver->RegisterMethod(new cFixedMethod("Aaa", 2));
    EXPECT_EQ(destroyed, 1);
    cMemoryStream source = StreamOf(std::string(100, 'x'));
    cMemoryStream target;
    std::string method;
    // In mode 1 the smallest output wins: 2 bytes from "Aaa" beats the 100 stored bytes and Zlib's
    // output.
    archiver->Pack(source, target, 1, method);
    EXPECT_EQ(method, "Aaa");
    EXPECT_EQ(target.GetSize(), 2u);
}

TEST_F(ArchiverTest, SmallestModePicksStrictlySmallerAndSkipsFailures)
{
    cArchiver* archiver = cArchiver::GetInstance();
    archiver->RegisterMethod(new cFixedMethod("Broken", -1));
    archiver->RegisterMethod(new cFixedMethod("Same", 10));
    cMemoryStream target;
    std::string method = "unset";
    cMemoryStream tenBytes = StreamOf("0123456789");
    // "Broken" fails and is skipped; "Same" gives 10 bytes, which equals the stored form, and only
    // a strictly smaller result replaces it.
    archiver->Pack(tenBytes, target, 1, method);
    EXPECT_EQ(method, "") << "a tie with the stored form keeps the stored form";
    EXPECT_EQ(target.GetSize(), 10u);
}

TEST_F(ArchiverTest, DefaultModeFallsBackToStoredWhenTheMethodFails)
{
    cArchiver* archiver = cArchiver::GetInstance();
    archiver->RegisterMethod(new cFixedMethod("Zlib", -1));
    cMemoryStream source = StreamOf("abc");
    cMemoryStream target;
    std::string method = "unset";
    // In mode 0 a failing default method still lets Pack return true, with the data stored as it
    // is.
    EXPECT_TRUE(archiver->Pack(source, target, 0, method));
    EXPECT_EQ(method, "");
    EXPECT_EQ(target.GetSize(), 3u);
}

TEST_F(ArchiverTest, DecompressAppendsOnlyOnSuccess)
{
    cArchiver* archiver = cArchiver::GetInstance();
    cMemoryStream source = StreamOf(std::string(1000, 'z'));
    cMemoryStream packed;
    std::string method;
    archiver->Pack(source, packed, 0, method);
    ASSERT_EQ(method, "Zlib");

    cMemoryStream target = StreamOf("head:");
    // Decompress writes at the current position, so seeking to the end appends: 5 bytes of "head:"
    // plus 1000 gives 1005.
    target.Seek(0, cStream::ORIGIN_END);
    EXPECT_TRUE(archiver->Decompress(packed, target, "Zlib"));
    EXPECT_EQ(target.GetSize(), 1005u);

    // Declares an unpacked size of 16, but what follows is not a zlib stream.
    cMemoryStream garbage = StreamOf(std::string("\x10\x00\x00\x00not zlib", 12));
    EXPECT_FALSE(archiver->Decompress(garbage, target, "Zlib"));
    EXPECT_EQ(target.GetSize(), 1005u);
    EXPECT_FALSE(archiver->Decompress(packed, target, "Missing"));
    EXPECT_EQ(target.GetSize(), 1005u);
}

// Entries unpack straight into the stream that keeps them: a block that fails part way must not leave half of it.
TEST_F(ArchiverTest, AZlibEntryCutShortOrDamagedLeavesItsStreamEmpty)
{
    cArchiver* archiver = cArchiver::GetInstance();
    cMemoryStream source = StreamOf(std::string(5000, 'q') + "tail");
    cMemoryStream packed;
    std::string method;
    archiver->Pack(source, packed, 0, method);
    ASSERT_EQ(method, "Zlib");
    const std::string bytes(reinterpret_cast<const char*>(packed.GetData()), packed.GetSize());
    std::string flipped = bytes;
    flipped[flipped.size() - 1] ^= 0x55; // the checksum no longer matches
    // One block is cut short and one has its checksum changed.
    for (const std::string& block : {bytes.substr(0, bytes.size() - 3), flipped})
    {
        cMemoryStream entry = StreamOf(block);
        // Starts with "old" to show that DecompressInto replaces the target's contents, leaving
        // size 0 when it fails.
        cMemoryStream target = StreamOf("old");
        EXPECT_FALSE(archiver->DecompressInto(entry, target, "Zlib"));
        EXPECT_EQ(target.GetSize(), 0u);
    }
    cMemoryStream whole = StreamOf(bytes);
    cMemoryStream target;
    ASSERT_TRUE(archiver->DecompressInto(whole, target, "Zlib"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetData()), target.GetSize()),
              std::string(5000, 'q') + "tail");
    // After success the position is back at 0, so the unpacked data can be read from its start.
    EXPECT_EQ(target.Tell(), 0u);
}

} // namespace
