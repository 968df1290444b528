/*
 * Maps objects to script handles and back under one mutex, keeping two maps that change together:
 * handle to object and class, and object to handle. Handles come from a process-wide counter, so
 * they only grow and a number never names a second object. Registering an address again under
 * another class drops its old entry first, and finding checks the class as well as the handle.
 */
#include "engine/core/script/cScriptObjectRegistry.h"

#include "engine/core/cLogger.h"

#include <atomic>
#include <limits>

namespace {

// Process-wide, so a registry made again (tests, a restart of the services) never hands out an old number.
std::atomic<int32_t> g_lastHandle{0};

int32_t NextHandle()
{
    // On failure, spurious or lost to another thread, compare_exchange_weak reloads `last` and the
    // loop retries, so each success gives exactly one caller its number. Once the counter holds
    // INT32_MAX the result is 0, read as no handle.
    int32_t last = g_lastHandle.load(std::memory_order_relaxed);
    while (last < std::numeric_limits<int32_t>::max())
    {
        if (g_lastHandle.compare_exchange_weak(last, last + 1, std::memory_order_relaxed))
            return last + 1;
    }
    return 0;
}

} // namespace

int32_t cScriptObjectRegistry::RegisterObject(void* object, const std::type_info& type)
{
    if (!object)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto known = m_byObject.find(object);
    if (known != m_byObject.end())
    {
        // at() cannot throw here: both maps change together under the lock.
        Entry& entry = m_byHandle.at(known->second);
        if (entry.type == std::type_index(type))
            return known->second;
        // Another class at the same address: an object that died without unregistering. Its number goes.
        m_byHandle.erase(known->second);
        m_byObject.erase(known);
    }
    const int32_t handle = NextHandle();
    if (handle == 0)
    {
        LOG_ERROR("Script objects: no handles left");
        return 0;
    }
    m_byHandle.emplace(handle, Entry{object, std::type_index(type)});
    m_byObject.emplace(object, handle);
    return handle;
}

void* cScriptObjectRegistry::FindObject(int32_t handle, const std::type_info& type) const
{
    // Handle 0 means "no object": null without a warning.
    if (handle == 0)
        return nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_byHandle.find(handle);
    if (it == m_byHandle.end())
    {
        LOG_WARNING("Script object %d is unknown or gone", handle);
        return nullptr;
    }
    if (it->second.type != std::type_index(type))
    {
        LOG_WARNING("Script object %d is a %s, not a %s", handle, it->second.type.name(), type.name());
        return nullptr;
    }
    return it->second.object;
}

int32_t cScriptObjectRegistry::GetHandle(const void* object) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_byObject.find(object);
    return it == m_byObject.end() ? 0 : it->second;
}

void cScriptObjectRegistry::Unregister(const void* object)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_byObject.find(object);
    if (it == m_byObject.end())
        return;
    m_byHandle.erase(it->second);
    m_byObject.erase(it);
}

void cScriptObjectRegistry::UnregisterIfCreated(const void* object)
{
    if (IsCreated())
        GetInstance()->Unregister(object);
}

size_t cScriptObjectRegistry::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_byHandle.size();
}
