#include "engine/core/resources/cZlibArchiver.h"

#include "engine/core/resources/ArchiveFormat.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

#include <memory>

namespace {

// The source name the log gives for this archiver's messages (see LOG_AT).
constexpr const char* kSourceName = "source\\Archiver\\cZlibArchiver";

} // namespace

bool cZlibArchiver::Compress(cStream& source, cMemoryStream& target)
{
    const std::vector<uint8_t> bytes = source.ReadAll();
    source.Seek(0, cStream::ORIGIN_BEGIN);
    std::vector<uint8_t> block;
    target.SetSize(0);
    if (!ZlibPackBlock(bytes.data(), bytes.size(), block))
    {
        LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 28, "zlib compression failed");
        return false;
    }
    target.Write(block.data(), static_cast<uint32_t>(block.size()));
    target.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}

bool cZlibArchiver::Decompress(cStream& source, cMemoryStream& target)
{
    target.SetSize(0);
    const std::vector<uint8_t> block = source.ReadAll();
    if (block.empty())
        return false;
    uint32_t unpackedSize = 0;
    if (!ZlibBlockUnpackedSize(block.data(), block.size(), unpackedSize))
    {
        LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 53, "zlib uncompression failed: implausible unpacked size");
        return false;
    }
    const std::unique_ptr<uint8_t[]> unpacked(new uint8_t[unpackedSize ? unpackedSize : 1]);
    if (!ZlibUnpackBlock(block.data(), block.size(), unpacked.get(), unpackedSize))
    {
        LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 53, "zlib uncompression failed");
        return false;
    }
    target.Write(unpacked.get(), unpackedSize);
    target.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}
