/*
 * Tests for the on-disk archive format. An entry is packed into kArchiveEntryBytes of
 * little-endian fields. An entry is accepted only if its indexes fall within the name lists and
 * its block fits inside the file. The number of entries is bounded by the bytes left after the
 * table starts. A Zlib block is a 4-byte little-endian unpacked size followed by a zlib stream.
 * These tests also check the caps and failures on sizes, truncation and checksums.
 */
#include "engine/core/resources/ArchiveFormat.h"
#include "engine/core/io/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(ArchiveFormat, EntryRoundTripsLittleEndian)
{
    // Each field has distinct bytes, so the checks below show where each field lands and that its
    // low byte comes first; byte 16 holds the fifth field.
    const cArchiveEntry entry{0x04030201, 0x08070605, 1, 2, 3};
    uint8_t raw[kArchiveEntryBytes];
    EncodeArchiveEntry(entry, raw);
    EXPECT_EQ(raw[0], 0x01);
    EXPECT_EQ(raw[3], 0x04);
    EXPECT_EQ(raw[4], 0x05);
    EXPECT_EQ(raw[16], 3);
    EXPECT_EQ(DecodeArchiveEntry(raw), entry);
}

TEST(ArchiveFormat, IdentifierIsRdfzInFileOrder)
{
    uint8_t raw[4];
    WriteU32LE(raw, kArchiveIdentifier);
    EXPECT_EQ(std::memcmp(raw, "RDFZ", 4), 0);
}

struct EntryCase
{
    cArchiveEntry entry;
    bool usable;
};

// Every index must be below the size of its list: here 1 kind, 2 names and 2 methods.
TEST(ArchiveFormat, EntryChecksAgainstListsAndFile)
{
    cArchiveLists lists;
    lists.methods = {"", "Zlib"};
    lists.kinds = {"xml"};
    lists.names = {"a", "b"};
    const uint64_t fileSize = 1000;
    const EntryCase cases[] = {
        {{100, 900, 0, 1, 1}, true},        // ends exactly at the end of the file
        {{1000, 0, 0, 0, 0}, true},         // empty block at the very end
        {{100, 901, 0, 1, 1}, false},       // one byte past the end
        {{0xFFFFFFFF, 2, 0, 0, 0}, false},  // offset + size wraps in 32 bits
        {{100, 10, 1, 0, 0}, false},        // kind index
        {{100, 10, 0, 2, 0}, false},        // name index
        {{100, 10, 0, 0, 2}, false},        // method index
        {{100, 10, 0xFFFFFFFF, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckArchiveEntry(c.entry, lists, fileSize) == nullptr, c.usable)
            << c.entry.offset << " " << c.entry.size << " " << c.entry.kindIndex << " " << c.entry.nameIndex << " "
            << c.entry.methodIndex;
}

TEST(ArchiveFormat, EntryCountBoundedByBytesAfterTableStart)
{
    // A table start at or past the file size leaves room for no entries.
    EXPECT_EQ(MaxArchiveEntries(100, 100), 0u);
    EXPECT_EQ(MaxArchiveEntries(200, 100), 0u);
    // With entries of 20 bytes, 39 bytes after the start hold 1 entry and 40 bytes hold 2.
    EXPECT_EQ(MaxArchiveEntries(100, 139), 1u);
    EXPECT_EQ(MaxArchiveEntries(100, 140), 2u);
}

TEST(ArchiveFormat, ZlibBlockRoundTrip)
{
    const std::vector<uint8_t> data = Bytes(std::string(5000, 'x') + "tail");
    std::vector<uint8_t> block;
    ASSERT_TRUE(ZlibPackBlock(data.data(), data.size(), block));
    EXPECT_EQ(ReadU32LE(block.data()), data.size());
    EXPECT_LT(block.size(), data.size());
    // Byte 4 is the first byte after the size field, so the zlib stream starts right there.
    EXPECT_EQ(block[4], 0x78); // zlib header, as compress writes it

    uint32_t unpacked = 0;
    ASSERT_TRUE(ZlibBlockUnpackedSize(block.data(), block.size(), unpacked));
    ASSERT_EQ(unpacked, data.size());
    std::vector<uint8_t> out(unpacked);
    ASSERT_TRUE(ZlibUnpackBlock(block.data(), block.size(), out.data(), unpacked));
    EXPECT_EQ(out, data);
}

TEST(ArchiveFormat, IncompressibleDataStillPacks)
{
    std::vector<uint8_t> noise(4096);
    // A fixed seed and a linear congruential step give the same noise on every run, so the test is
    // repeatable.
    uint32_t state = 12345;
    for (auto& b : noise)
    {
        state = state * 214013 + 2531011;
        b = static_cast<uint8_t>(state >> 16);
    }
    std::vector<uint8_t> block;
    ASSERT_TRUE(ZlibPackBlock(noise.data(), noise.size(), block));
    // The block is larger than its input by the size field plus zlib's overhead, yet packing still
    // succeeds.
    EXPECT_GT(block.size(), noise.size()); // grew, and still succeeded
    std::vector<uint8_t> out(noise.size());
    ASSERT_TRUE(ZlibUnpackBlock(block.data(), block.size(), out.data(), static_cast<uint32_t>(out.size())));
    EXPECT_EQ(out, noise);
}

TEST(ArchiveFormat, EmptyInputPacksAndUnpacks)
{
    std::vector<uint8_t> block;
    ASSERT_TRUE(ZlibPackBlock(nullptr, 0, block));
    // Starts at 1, so the check shows that the reported size is really set to 0.
    uint32_t unpacked = 1;
    ASSERT_TRUE(ZlibBlockUnpackedSize(block.data(), block.size(), unpacked));
    EXPECT_EQ(unpacked, 0u);
    EXPECT_TRUE(ZlibUnpackBlock(block.data(), block.size(), nullptr, 0));
}

TEST(ArchiveFormat, DeclaredSizeIsCapped)
{
    std::vector<uint8_t> block;
    const std::vector<uint8_t> data = Bytes("hello hello hello");
    ASSERT_TRUE(ZlibPackBlock(data.data(), data.size(), block));
    uint32_t unpacked = 0;

    // Three bytes cannot hold the 4-byte size field.
    EXPECT_FALSE(ZlibBlockUnpackedSize(block.data(), 3, unpacked)); // shorter than the size field

    WriteU32LE(block.data(), 0xFFFFFFF0); // far above the hard cap
    EXPECT_FALSE(ZlibBlockUnpackedSize(block.data(), block.size(), unpacked));

    // The size is under the hard cap, but it is too large for a stream of this length to produce,
    // so it is refused.
    WriteU32LE(block.data(), 10u * 1024 * 1024); // under the cap, but no 20-byte stream inflates to 10 MiB
    EXPECT_FALSE(ZlibBlockUnpackedSize(block.data(), block.size(), unpacked));
}

TEST(ArchiveFormat, DamagedStreamsFail)
{
    const std::vector<uint8_t> data = Bytes(std::string(3000, 'q') + "0123456789");
    std::vector<uint8_t> block;
    ASSERT_TRUE(ZlibPackBlock(data.data(), data.size(), block));
    std::vector<uint8_t> out(data.size());
    const auto size = static_cast<uint32_t>(data.size());

    EXPECT_FALSE(ZlibUnpackBlock(block.data(), block.size() - 3, out.data(), size)) << "truncated";

    std::vector<uint8_t> flipped = block;
    // The last bytes of a zlib stream are its Adler-32 checksum, so changing the final byte breaks
    // that check.
    flipped.back() ^= 0xFF; // Adler-32 trailer
    EXPECT_FALSE(ZlibUnpackBlock(flipped.data(), flipped.size(), out.data(), size)) << "checksum";

    // Unpacking succeeds only when the expected size matches the stream's output exactly; one byte
    // fewer or one byte more both fail.
    EXPECT_FALSE(ZlibUnpackBlock(block.data(), block.size(), out.data(), size - 1)) << "declared too small";
    std::vector<uint8_t> larger(data.size() + 1);
    EXPECT_FALSE(ZlibUnpackBlock(block.data(), block.size(), larger.data(), size + 1)) << "declared too large";
}

} // namespace
