#include "engine/core/resources/cArchiveEntryStream.h"

#include "engine/core/resources/cResourceManager.h"

#include <mutex>

cArchiveEntryStream::cArchiveEntryStream(cStream& archive, uint32_t start, uint32_t length)
    : cSubStream(archive, start, length)
{
}

uint32_t cArchiveEntryStream::Read(void* buffer, uint32_t count)
{
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::GetInstance()->GetLock());
    return cSubStream::Read(buffer, count);
}
