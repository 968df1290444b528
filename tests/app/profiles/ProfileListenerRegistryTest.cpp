/*
 * Tests how cProfileListenerRegistry maps listener ids to listeners and moves their data blocks
 * through a stream. Shared listeners serve the empty profile name and per-profile ones every named
 * profile; SaveBlocks writes the shared ones in id order, and LoadBlocks hands each block to its
 * listener with its version and clears listeners that got none. Blocks whose id has no listener
 * pass through the KeptBlocks map, so a later save writes them back unchanged. Blocks builds the
 * expected bytes by hand for each format version.
 */
#include "engine/app/profiles/cProfileListenerRegistry.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/app/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace
{

using Calls = std::vector<std::string>;

class ProfileListenerRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ids 4 and 1 are shared, with versions 0 and 1, and id 9 is per-profile with version 2;
        // the last argument is the version saved with each block.
        registry.AddListener(4, &four, true, false, 0);
        registry.AddListener(1, &one, true, false, 1);
        registry.AddListener(9, &perProfile, false, true, 2);
        one.text = "one";
        four.text = "four!";
    }

    // A block list written by hand: u32 count, then id, version (from format 103), length, bytes.
    static cMemoryStream Blocks(int formatVersion, const std::vector<std::tuple<int, int, std::string>>& blocks)
    {
        cMemoryStream stream;
        if (formatVersion >= 102)
            StreamWriteU32(stream, uint32_t(blocks.size()));
        for (const auto& [id, version, bytes] : blocks)
        {
            StreamWriteU32(stream, uint32_t(id));
            if (formatVersion >= 103)
                StreamWriteU32(stream, uint32_t(version));
            StreamWriteU32(stream, uint32_t(bytes.size()));
            stream.Write(bytes.data(), uint32_t(bytes.size()));
        }
        stream.Seek(0, cStream::ORIGIN_BEGIN);
        return stream;
    }

    cProfileListenerRegistry registry;
    cRecordingListener one;
    cRecordingListener four;
    cRecordingListener perProfile;
    cProfileListenerRegistry::KeptBlocks kept;
};

TEST_F(ProfileListenerRegistryTest, SavesSharedBlocksInIdOrder)
{
    cMemoryStream stream;
    registry.SaveBlocks(u"", stream, kept);
    // Listener 1 was added after 4 yet is written first, and only the shared listeners are asked
    // to save.
    cMemoryStream expected = Blocks(104, {{1, 1, "one"}, {4, 0, "four!"}});
    ASSERT_EQ(stream.GetSize(), expected.GetSize());
    EXPECT_EQ(0, std::memcmp(stream.GetData(), expected.GetData(), stream.GetSize()));
    EXPECT_EQ(one.calls, Calls{"save"});
    EXPECT_TRUE(perProfile.calls.empty());
}

TEST_F(ProfileListenerRegistryTest, NamedProfilesUseThePerProfileMap)
{
    EXPECT_EQ(registry.GetListenersFor(u"").size(), 2u);
    ASSERT_EQ(registry.GetListenersFor(u"Abc").size(), 1u);
    EXPECT_EQ(registry.GetListenersFor(u"Abc").begin()->first, 9);
    EXPECT_TRUE(registry.HasListeners());
}

TEST_F(ProfileListenerRegistryTest, LoadsBlocksByIdWithTheirVersion)
{
    cMemoryStream stream = Blocks(104, {{4, 3, "FOUR"}, {2, 0, "no listener"}, {1, 7, "ONE"}});
    stream.Seek(0, cStream::ORIGIN_END);
    StreamWriteU32(stream, 0xABCD); // what follows the blocks stays for the next reader
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    // Loading stops right after the last block, so the caller's next read sees the 0xABCD word;
    // block 2 has no listener and lands in kept under its id.
    ASSERT_TRUE(registry.LoadBlocks(u"", stream, 104, kept));
    EXPECT_EQ(one.text, "ONE");
    EXPECT_EQ(one.loadedVersion, 7);
    EXPECT_EQ(four.text, "FOUR");
    EXPECT_EQ(four.loadedVersion, 3);
    uint32_t after = 0;
    ASSERT_TRUE(StreamReadU32(stream, after));
    EXPECT_EQ(after, 0xABCDu);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::string(kept[2].bytes.begin(), kept[2].bytes.end()), "no listener");
}

TEST_F(ProfileListenerRegistryTest, BlocksWithoutAListenerAreWrittenBackUnchanged)
{
    // Blocks 0 and 7 belong to services this build does not have (4 is missing, so its listener was cleared); a
    // listener registered later takes its id back.
    cMemoryStream stream = Blocks(104, {{0, 5, "rating prompt"}, {1, 7, "ONE"}, {7, 2, std::string("\0\1", 2)}});
    // Block 4 is absent, so listener four is cleared and on save writes an empty block under its
    // own version 0; listener 1 saves with its registered version 1, not the 7 it loaded.
    ASSERT_TRUE(registry.LoadBlocks(u"", stream, 104, kept));
    cMemoryStream saved;
    // The kept blocks 0 and 7 are merged back in id order with their original versions.
    registry.SaveBlocks(u"", saved, kept);
    cMemoryStream expected =
        Blocks(104, {{0, 5, "rating prompt"}, {1, 1, "ONE"}, {4, 0, ""}, {7, 2, std::string("\0\1", 2)}});
    ASSERT_EQ(saved.GetSize(), expected.GetSize());
    EXPECT_EQ(0, std::memcmp(saved.GetData(), expected.GetData(), saved.GetSize()));

    cRecordingListener seven;
    seven.text = "own block";
    // Once id 7 has a listener, its own bytes and version 9 replace the kept block.
    registry.AddListener(7, &seven, true, false, 9);
    cMemoryStream resaved;
    registry.SaveBlocks(u"", resaved, kept);
    cMemoryStream expectedOwn =
        Blocks(104, {{0, 5, "rating prompt"}, {1, 1, "ONE"}, {4, 0, ""}, {7, 9, "own block"}});
    ASSERT_EQ(resaved.GetSize(), expectedOwn.GetSize());
    EXPECT_EQ(0, std::memcmp(resaved.GetData(), expectedOwn.GetData(), resaved.GetSize()));
}

TEST_F(ProfileListenerRegistryTest, ListenersWithoutBlockAreCleared)
{
    cMemoryStream stream = Blocks(104, {{4, 0, "FOUR"}});
    ASSERT_TRUE(registry.LoadBlocks(u"", stream, 104, kept));
    EXPECT_EQ(one.calls, Calls{"clear"});
    EXPECT_EQ(four.calls, Calls{"load"});
}

TEST_F(ProfileListenerRegistryTest, OlderFormatsByVersion)
{
    // Format 102 has a block count but no versions: each listener receives version 0.
    cMemoryStream v102 = Blocks(102, {{1, 0, "old"}});
    ASSERT_TRUE(registry.LoadBlocks(u"", v102, 102, kept));
    EXPECT_EQ(one.text, "old");
    EXPECT_EQ(one.loadedVersion, 0);
    // Before 102 there are no blocks at all: everything is cleared and nothing is read.
    cMemoryStream v101 = Blocks(101, {});
    one.calls.clear();
    four.calls.clear();
    ASSERT_TRUE(registry.LoadBlocks(u"", v101, 101, kept));
    EXPECT_EQ(one.calls, Calls{"clear"});
    EXPECT_EQ(four.calls, Calls{"clear"});
}

TEST_F(ProfileListenerRegistryTest, BlockPastTheEndFails)
{
    cMemoryStream stream = Blocks(104, {{1, 1, "abc"}});
    // Dropping the last byte puts the block's end past the stream; the load fails and listener one
    // is never called.
    stream.SetSize(stream.GetSize() - 1);
    EXPECT_FALSE(registry.LoadBlocks(u"", stream, 104, kept));
    EXPECT_TRUE(one.calls.empty());
    cMemoryStream hugeCount;
    // A count of 0xFFFFFFFF with no blocks behind it must fail too rather than read on.
    StreamWriteU32(hugeCount, 0xFFFFFFFF);
    hugeCount.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_FALSE(registry.LoadBlocks(u"", hugeCount, 104, kept));
}

TEST_F(ProfileListenerRegistryTest, FirstEntryOfAnIdStays)
{
    cRecordingListener other;
    // A second listener for id 1 is ignored: the first entry keeps both its listener and its
    // version.
    registry.AddListener(1, &other, true, false, 5);
    EXPECT_EQ(registry.GetListenersFor(u"").at(1).listener, &one);
    EXPECT_EQ(registry.GetListenersFor(u"").at(1).version, 1);
}

TEST_F(ProfileListenerRegistryTest, ClearAllAndRemove)
{
    // ClearAll on the empty name reaches only the shared listeners.
    registry.ClearAll(u"");
    EXPECT_EQ(one.calls, Calls{"clear"});
    EXPECT_EQ(four.calls, Calls{"clear"});
    EXPECT_TRUE(perProfile.calls.empty());
    registry.RemoveListener(&one);
    registry.RemoveListener(&four);
    // HasListeners looks only at the shared map: the per-profile listener 9 is still there for
    // named profiles.
    EXPECT_FALSE(registry.HasListeners());
    EXPECT_EQ(registry.GetListenersFor(u"x").size(), 1u);
}

TEST(ProfileListenerRegistryDefaults, WindowedAndWidescreen)
{
    cProfileListenerRegistry registry;
    EXPECT_FALSE(registry.GetDefaultWindowed());
    EXPECT_FALSE(registry.GetDefaultWidescreen());
    registry.SetDefaultWindowed(true);
    EXPECT_TRUE(registry.GetDefaultWindowed());
}

} // namespace
