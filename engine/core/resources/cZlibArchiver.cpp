#include "engine/core/resources/cZlibArchiver.h"

#include "engine/core/resources/ArchiveFormat.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

#include <memory>

namespace {

// The source name the log gives for this archiver's messages (see LOG_AT).
constexpr const char* kZlibArchiverSource = "source\\Archiver\\cZlibArchiver";

} // namespace

bool cZlibArchiver::Compress(cStream& source, cMemoryStream& target)
{
    const std::vector<uint8_t> bytes = source.ReadAll();
    source.Seek(0, cStream::ORIGIN_BEGIN);
    std::vector<uint8_t> block;
    target.SetSize(0);
    if (!ZlibPackBlock(bytes.data(), bytes.size(), block))
    {
        LOG_AT(cLogger::LEVEL_ERROR, kZlibArchiverSource, 28, "zlib compression failed");
        return false;
    }
    target.Write(block.data(), static_cast<uint32_t>(block.size()));
    target.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}

bool cZlibArchiver::Decompress(cStream& source, cMemoryStream& target)
{
    // Resources load through here: a block in memory already (a mapped archive's entry) is unpacked where it
    // lies; any other is read once into memory that is not cleared first. Either way it unpacks straight into the
    // target, so the only work besides zlib's is at most the read itself.
    target.SetSize(0);
    const uint32_t blockSize = source.GetSize();
    if (blockSize == 0)
        return false;
    if (const uint8_t* inPlace = source.BytesInMemory())
        return Unpack(inPlace, blockSize, target);
    const std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize]);
    source.Seek(0, cStream::ORIGIN_BEGIN);
    const uint32_t got = source.Read(block.get(), blockSize);
    if (got == 0)
        return false;
    return Unpack(block.get(), got, target);
}

bool cZlibArchiver::Unpack(const uint8_t* block, uint32_t blockSize, cMemoryStream& target)
{
    uint32_t unpackedSize = 0;
    if (!ZlibBlockUnpackedSize(block, blockSize, unpackedSize))
    {
        LOG_AT(cLogger::LEVEL_ERROR, kZlibArchiverSource, 53, "zlib uncompression failed: implausible unpacked size");
        return false;
    }
    if (!target.SetSize(unpackedSize) || !ZlibUnpackBlock(block, blockSize, target.GetData(), unpackedSize))
    {
        target.SetSize(0);
        LOG_AT(cLogger::LEVEL_ERROR, kZlibArchiverSource, 53, "zlib uncompression failed");
        return false;
    }
    target.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}
