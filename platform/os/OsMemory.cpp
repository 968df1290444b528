#include "platform/os/OsMemory.h"

#include <malloc.h>

namespace
{
// The allocator's default first limit: a block of this size or more is mapped on its own.
constexpr int kOwnMappingBytes = 128 * 1024;
} // namespace

bool OsReturnLargeBlocksWhenFreed()
{
    // Setting the limit explicitly also turns off its growth.
    return mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) == 1;
}
