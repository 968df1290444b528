/*
 * Keeps a list of every registry ever constructed, so ClearAll can empty each one; registries add
 * themselves when they are built.
 */
#include "engine/core/resources/cResourceRegistry.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& RegistryListLock()
{
    // The lock and the list are allocated on the heap and never deleted, so they stay usable
    // during static destruction.
    static auto* lock = new std::mutex();
    return *lock;
}

std::vector<cResourceRegistryBase*>& RegistryList()
{
    static auto* list = new std::vector<cResourceRegistryBase*>();
    return *list;
}

} // namespace

cResourceRegistryBase::cResourceRegistryBase()
{
    std::lock_guard<std::mutex> guard(RegistryListLock());
    RegistryList().push_back(this);
}

void cResourceRegistryBase::ClearAll()
{
    std::lock_guard<std::mutex> guard(RegistryListLock());
    for (auto* registry : RegistryList())
        registry->Clear();
}
