/*
 * Finds a resource's stored bytes from one of two places: a shared stream (an archive entry) or a
 * file path. ReadData copies them, or unpacks them through the archiver when a method is named.
 * GetStream opens the path's file on first use and keeps it through SetStream. GetSize reports the
 * stream's size, or else the file's size.
 */
#include "engine/core/resources/cResourceInfo.h"

#include "engine/core/resources/cArchiver.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"

#include <filesystem>
#include <limits>

bool cResourceInfo::ReadData(cMemoryStream& target)
{
    target.SetSize(0);
    if (stream)
    {
        if (method.empty())
        {
            // The stream may be shared, so its position can be anywhere; copying from offset 0
            // takes the whole entry.
            stream->Seek(0, cStream::ORIGIN_BEGIN);
            target.WriteFromStream(*stream, cStream::kWholeStream);
        }
        else if (!cArchiver::GetInstance()->DecompressInto(*stream, target, method) || target.GetSize() == 0)
        {
            return false;
        }
        target.Seek(0, cStream::ORIGIN_BEGIN);
        return true;
    }
    if (path.empty())
        return false;
    cFileStream file(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    target.WriteFromStream(file, cStream::kWholeStream);
    target.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}

cStream* cResourceInfo::GetStream()
{
    // The opened file is kept as the stream, so later calls and ReadData read that same stream
    // instead of reopening the path.
    if (!stream && !path.empty())
        SetStream(new cFileStream(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ,
                                  cFileStream::SHARE_READ));
    return stream.Get();
}

int cResourceInfo::GetSize() const
{
    if (stream)
        return static_cast<int>(stream->GetSize());
    if (path.empty())
        return 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A file larger than int can hold (for example 3 GiB) is reported as 0, the same as a missing
    // file.
    if (error || size > static_cast<uintmax_t>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(size);
}

void cResourceInfo::SetStream(cStream* newStream)
{
    stream = cCountedRef<cStream>(newStream);
}
