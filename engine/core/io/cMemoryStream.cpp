/*
 * Keeps the bytes in one realloc'd block, with position at most size and size at most capacity.
 * SetSize grows the block, and Write and WriteFromStream extend the size past the position. The
 * total stays within 32 bits (kMaxSize).
 */
#include "engine/core/io/cMemoryStream.h"

#include "engine/core/cLogger.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kMaxSize = 0xFFFFFFFFull;

} // namespace

cMemoryStream::cMemoryStream(cStream& source)
{
    const uint32_t size = source.GetSize();
    // An empty source leaves this stream empty. SetCapacity runs first, so SetSize finds room and
    // does not grow by half beyond the size.
    if (size == 0 || !SetCapacity(size) || !SetSize(size))
        return;
    source.Seek(0, ORIGIN_BEGIN);
    const uint32_t got = source.Read(m_buffer.get(), size);
    // A source shorter than it claimed leaves no unread bytes behind as content.
    SetSize(got);
}

cMemoryStream::cMemoryStream(const cMemoryStream& other) : cStream(other)
{
    *this = other;
}

cMemoryStream& cMemoryStream::operator=(const cMemoryStream& other)
{
    if (this == &other)
        return *this;
    m_buffer.reset();
    m_capacity = m_size = m_position = 0;
    // The copy gets a block of exactly the source's size, not its capacity. An empty source or a
    // failed allocation leaves this stream empty.
    if (other.m_size > 0 && Reallocate(other.m_size))
    {
        std::memcpy(m_buffer.get(), other.m_buffer.get(), other.m_size);
        m_size = other.m_size;
        m_position = other.m_position;
    }
    return *this;
}

bool cMemoryStream::Reallocate(uint32_t capacity)
{
    if (capacity == m_capacity)
        return true;
    if (capacity == 0)
    {
        m_buffer.reset();
        m_capacity = 0;
        return true;
    }
    auto* buffer = static_cast<uint8_t*>(std::realloc(m_buffer.get(), capacity));
    if (!buffer)
    {
        LOG_ERROR("Memory stream could not allocate %u bytes", capacity);
        return false;
    }
    (void)m_buffer.release();
    m_buffer.reset(buffer);
    m_capacity = capacity;
    return true;
}

void cMemoryStream::sFree::operator()(uint8_t* bytes) const
{
    std::free(bytes);
}

bool cMemoryStream::SetSize(uint32_t size)
{
    if (size > m_capacity)
    {
        // Takes the larger of the asked size and 1.5 times the capacity, capped at kMaxSize. With
        // capacity 100, SetSize(120) allocates 150 and SetSize(200) allocates 200.
        const uint64_t grown = static_cast<uint64_t>(m_capacity) + m_capacity / 2;
        if (!Reallocate(static_cast<uint32_t>(std::min(std::max<uint64_t>(size, grown), kMaxSize))))
            return false;
    }
    m_size = size;
    m_position = std::min(m_position, m_size);
    return true;
}

bool cMemoryStream::SetCapacity(uint32_t capacity)
{
    if (!Reallocate(capacity))
        return false;
    m_size = std::min(m_size, capacity);
    m_position = std::min(m_position, m_size);
    return true;
}

uint32_t cMemoryStream::Read(void* buffer, uint32_t count)
{
    // The subtraction cannot wrap, because position never exceeds size.
    const uint32_t n = std::min(count, m_size - m_position);
    if (n == 0)
        return 0;
    std::memcpy(buffer, m_buffer.get() + m_position, n);
    m_position += n;
    return n;
}

uint32_t cMemoryStream::Write(const void* buffer, uint32_t count)
{
    if (count == 0)
        return 0;
    if (m_size - m_position < count)
    {
        // The 64-bit sum refuses a write past 32 bits instead of wrapping to a small size.
        if (static_cast<uint64_t>(m_position) + count > kMaxSize || !SetSize(m_position + count))
            return 0;
    }
    std::memcpy(m_buffer.get() + m_position, buffer, count);
    m_position += count;
    return count;
}

uint32_t cMemoryStream::Seek(int32_t offset, int origin)
{
    m_position = SeekWithin(m_position, m_size, offset, origin);
    return m_position;
}

void cMemoryStream::WriteFromStream(cStream& source, uint32_t count)
{
    if (&source == this)
        return;
    if (count == kWholeStream)
    {
        source.Seek(0, ORIGIN_BEGIN);
        count = source.GetSize();
    }
    else
    {
        count = std::min(count, source.BytesLeft());
    }
    if (count == 0 || static_cast<uint64_t>(m_position) + count > kMaxSize)
        return;
    const uint32_t oldSize = m_size;
    if (m_position + count > m_size && !SetSize(m_position + count))
        return;
    const uint32_t got = source.Read(m_buffer.get() + m_position, count);
    // After a short read, the size reaches only as far as the bytes that arrived, or stays at its
    // old value, so grown space that went unfilled is dropped.
    m_size = std::max(oldSize, m_position + got);
    m_position += got;
}
