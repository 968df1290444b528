#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte layout of "RDFZ" archives and of their "Zlib" blocks, kept apart from the stream classes so the
// bounds checks can be read (and fuzzed) in one place. All integers are unsigned 32-bit little-endian.
//
//   "RDFZ" | u32 L, L bytes header method | u32 P, P bytes header block | u32 N | N entries of 20 bytes | blocks
//
// A "Zlib" block is a u32 unpacked size followed by a zlib stream as zlib's compress writes it.

constexpr uint32_t kArchiveIdentifier = 0x5A464452; // the bytes "RDFZ"
constexpr uint32_t kArchiveEntryBytes = 20;
constexpr uint32_t kZlibBlockHeaderBytes = 4;
// No resource of this game comes near this; a larger declared size is a damaged or hostile block.
constexpr uint64_t kMaxUnpackedBlockBytes = 512ull * 1024 * 1024;

struct cArchiveEntry
{
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t kindIndex = 0;
    uint32_t nameIndex = 0;
    uint32_t methodIndex = 0;

    bool operator==(const cArchiveEntry&) const = default;
};

// The three lists of the header block, in file order.
struct cArchiveLists
{
    std::vector<std::string> methods;
    std::vector<std::string> kinds;
    std::vector<std::string> names;
};

void EncodeArchiveEntry(const cArchiveEntry& entry, uint8_t* out);
cArchiveEntry DecodeArchiveEntry(const uint8_t* in);

// Why an entry cannot be used, or nullptr when its indices name list items and its block lies inside the file.
const char* CheckArchiveEntry(const cArchiveEntry& entry, const cArchiveLists& lists, uint64_t fileSize);

// Largest number of entries a table starting at tablePos can hold in a file of fileSize bytes.
uint64_t MaxArchiveEntries(uint64_t tablePos, uint64_t fileSize);

// Compresses size bytes into out as one "Zlib" block (default level). Room is zlib's compressBound, so any
// input fits; false only when zlib itself fails or the input is too large for a u32 size field.
bool ZlibPackBlock(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

// Reads and checks the unpacked size of a "Zlib" block: false when the block is shorter than its size field,
// when the size exceeds kMaxUnpackedBlockBytes, or when zlib could not have produced that much from the
// compressed bytes present.
bool ZlibBlockUnpackedSize(const uint8_t* block, size_t blockSize, uint32_t& unpackedSize);

// Inflates the zlib stream of a block into exactly unpackedSize bytes at target; false when the stream is
// damaged, truncated, or its length differs from the declared size.
bool ZlibUnpackBlock(const uint8_t* block, size_t blockSize, uint8_t* target, uint32_t unpackedSize);
