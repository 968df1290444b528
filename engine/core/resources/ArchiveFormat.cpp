#include "engine/core/resources/ArchiveFormat.h"

#include "engine/core/io/StreamBytes.h"

#include <zlib.h>

#include <limits>

namespace {

// deflate cannot expand better than about 1032:1 (a 258-byte match per ~2 bits); a declared size far above
// that is a lie, and refusing it before allocating keeps a tiny hostile block from claiming gigabytes.
constexpr uint64_t kMaxZlibRatio = 1040;
constexpr uint64_t kZlibSlackBytes = 1024;

} // namespace

void EncodeArchiveEntry(const cArchiveEntry& entry, uint8_t* out)
{
    WriteU32LE(out, entry.offset);
    WriteU32LE(out + 4, entry.size);
    WriteU32LE(out + 8, entry.kindIndex);
    WriteU32LE(out + 12, entry.nameIndex);
    WriteU32LE(out + 16, entry.methodIndex);
}

cArchiveEntry DecodeArchiveEntry(const uint8_t* in)
{
    cArchiveEntry entry;
    entry.offset = ReadU32LE(in);
    entry.size = ReadU32LE(in + 4);
    entry.kindIndex = ReadU32LE(in + 8);
    entry.nameIndex = ReadU32LE(in + 12);
    entry.methodIndex = ReadU32LE(in + 16);
    return entry;
}

const char* CheckArchiveEntry(const cArchiveEntry& entry, const cArchiveLists& lists, uint64_t fileSize)
{
    if (entry.kindIndex >= lists.kinds.size())
        return "kind index out of range";
    if (entry.nameIndex >= lists.names.size())
        return "name index out of range";
    if (entry.methodIndex >= lists.methods.size())
        return "method index out of range";
    if (static_cast<uint64_t>(entry.offset) + entry.size > fileSize)
        return "data block outside the file";
    return nullptr;
}

uint64_t MaxArchiveEntries(uint64_t tablePos, uint64_t fileSize)
{
    return tablePos >= fileSize ? 0 : (fileSize - tablePos) / kArchiveEntryBytes;
}

bool ZlibPackBlock(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    if (size > std::numeric_limits<uint32_t>::max() || size > std::numeric_limits<uLong>::max())
        return false;
    uLongf packed = compressBound(static_cast<uLong>(size));
    out.resize(kZlibBlockHeaderBytes + packed);
    WriteU32LE(out.data(), static_cast<uint32_t>(size));
    if (compress(out.data() + kZlibBlockHeaderBytes, &packed, data, static_cast<uLong>(size)) != Z_OK)
    {
        out.clear();
        return false;
    }
    out.resize(kZlibBlockHeaderBytes + packed);
    return true;
}

bool ZlibBlockUnpackedSize(const uint8_t* block, size_t blockSize, uint32_t& unpackedSize)
{
    if (blockSize < kZlibBlockHeaderBytes)
        return false;
    const uint32_t declared = ReadU32LE(block);
    const uint64_t streamBytes = blockSize - kZlibBlockHeaderBytes;
    if (declared > kMaxUnpackedBlockBytes || declared > streamBytes * kMaxZlibRatio + kZlibSlackBytes)
        return false;
    unpackedSize = declared;
    return true;
}

bool ZlibUnpackBlock(const uint8_t* block, size_t blockSize, uint8_t* target, uint32_t unpackedSize)
{
    if (blockSize < kZlibBlockHeaderBytes || blockSize - kZlibBlockHeaderBytes > UINT32_MAX)
        return false;
    // One inflate call with the whole output in view: zlib's uncompress() inflates in steps and so allocates a
    // 32 KB window and copies the end of the output into it, work that a block unpacked at once never needs.
    // zlib writes nothing through a null pointer even for empty output, but keeps a valid address anyway.
    Bytef empty = 0;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(block + kZlibBlockHeaderBytes);
    stream.avail_in = static_cast<uInt>(blockSize - kZlibBlockHeaderBytes);
    stream.next_out = unpackedSize ? target : &empty;
    stream.avail_out = unpackedSize;
    if (inflateInit(&stream) != Z_OK)
        return false;
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == unpackedSize;
    inflateEnd(&stream);
    return whole;
}
