/*
 * Serves one archive entry's bytes, either from the archive's memory mapping or through the shared
 * archive file stream. Mapped reads copy straight from memory and move only this entry's position;
 * file reads go through the sub-stream under the resource manager's lock.
 */
#include "engine/core/resources/cArchiveEntryStream.h"

#include "engine/core/resources/cResourceManager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

cArchiveEntryStream::cArchiveEntryStream(cStream& archive, uint32_t start, uint32_t length, const uint8_t* mapped)
    : cSubStream(archive, start, length)
    , m_mapped(mapped)
{
}

uint32_t cArchiveEntryStream::Read(void* buffer, uint32_t count)
{
    if (!m_mapped)
    {
        // The lock is recursive, so a thread that already holds it, e.g. while loading a resource,
        // can read without blocking itself.
        std::lock_guard<std::recursive_mutex> guard(cResourceManager::GetInstance()->GetLock());
        return cSubStream::Read(buffer, count);
    }
    const uint32_t position = Tell();
    // Clamps the read to the rest of the window: with size 100, position 90 and count 32, 10 bytes
    // are copied.
    const uint32_t n = std::min(count, GetSize() - position);
    if (n == 0)
        return 0;
    std::memcpy(buffer, m_mapped + position, n);
    Seek(static_cast<int32_t>(position + n), ORIGIN_BEGIN);
    return n;
}
