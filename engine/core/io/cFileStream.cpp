/*
 * Passes each stream operation to a shared cWin32File and keeps an end-of-file flag on that shared
 * object. Each resize, read, write or seek clears the flag, and only a read that returns 0 bytes
 * sets it. Without an open file, every call returns 0, false or end.
 */
#include "engine/core/io/cFileStream.h"

#include "engine/core/io/cWin32File.h"

cFileStream::cFileStream(const std::string& path, int mode, int access, int sharing)
{
    auto file = std::make_shared<cWin32File>(path, mode, access, sharing);
    // A failed open leaves m_file null, and IsOpen and every guard below test for that.
    if (file->IsOpen())
        m_file = std::move(file);
}

cFileStream::~cFileStream() = default;

bool cFileStream::IsEof() const
{
    return !m_file || m_file->m_eof;
}

uint32_t cFileStream::GetSize() const
{
    if (!m_file)
        return 0;
    const int64_t size = m_file->File().Size();
    return size < 0 ? 0 : static_cast<uint32_t>(size);
}

bool cFileStream::SetSize(uint32_t size)
{
    if (!m_file)
        return false;
    m_file->m_eof = false;
    if (m_file->File().Seek(size, ORIGIN_BEGIN) < 0)
        return false;
    return m_file->File().Truncate(size);
}

uint32_t cFileStream::Read(void* buffer, uint32_t count)
{
    if (!m_file)
        return 0;
    m_file->m_eof = false;
    const int64_t got = m_file->File().Read(buffer, count);
    if (got <= 0)
    {
        // A negative result is an error, not the end, so the call returns 0 without setting the
        // flag.
        m_file->m_eof = got == 0;
        return 0;
    }
    return static_cast<uint32_t>(got);
}

uint32_t cFileStream::Write(const void* buffer, uint32_t count)
{
    if (!m_file)
        return 0;
    m_file->m_eof = false;
    const int64_t put = m_file->File().Write(buffer, count);
    return put < 0 ? 0 : static_cast<uint32_t>(put);
}

uint32_t cFileStream::Seek(int32_t offset, int origin)
{
    if (!m_file)
        return 0;
    m_file->m_eof = false;
    // Maps the stream origins onto 0, 1 and 2, and any other origin counts as from the end.
    const int whence = origin == ORIGIN_BEGIN ? 0 : origin == ORIGIN_CURRENT ? 1 : 2;
    const int64_t position = m_file->File().Seek(offset, whence);
    return position < 0 ? kInvalidPosition : static_cast<uint32_t>(position);
}

bool cFileStream::Flush()
{
    return m_file && m_file->File().Sync();
}
