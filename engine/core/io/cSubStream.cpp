#include "engine/core/io/cSubStream.h"

#include <algorithm>
#include <cstdint>

cSubStream::cSubStream(cStream& parent, uint32_t start, uint32_t length)
    : m_start(start), m_length(length), m_parent(parent)
{
}

bool cSubStream::SetSize(uint32_t /*size*/)
{
    return false;
}

uint32_t cSubStream::Read(void* buffer, uint32_t count)
{
    const uint32_t n = std::min(count, m_length - m_position);
    if (n == 0)
        return 0;
    // A parent that cannot reach the window's byte (too short, or beyond the signed offsets of Seek) would
    // otherwise hand back bytes from elsewhere.
    const int64_t target = static_cast<int64_t>(m_start) + m_position;
    if (target > INT32_MAX || m_parent.Seek(static_cast<int32_t>(target), ORIGIN_BEGIN) != target)
        return 0;
    const uint32_t got = m_parent.Read(buffer, n);
    m_position += got;
    return got;
}

uint32_t cSubStream::Write(const void* /*buffer*/, uint32_t /*count*/)
{
    return 0;
}

uint32_t cSubStream::Seek(int32_t offset, int origin)
{
    m_position = SeekWithin(m_position, m_length, offset, origin);
    return m_position;
}
