/*
 * Keeps one locked table from names to ids: Intern finds or adds a name, SetId forces an id, and
 * the constructor seeds the fixed names.
 */
#include "engine/core/properties/cNameRegistry.h"

cNameRegistry::cNameRegistry()
{
    for (int32_t id = 0; id < kFixedNameCount; ++id)
        m_ids.emplace(kFixedNames[id], id);
}

int32_t cNameRegistry::Intern(std::string_view name)
{
    cNameRegistry* registry = GetInstance();
    std::lock_guard<std::mutex> guard(registry->m_lock);
    return registry->InternLocked(name);
}

int32_t cNameRegistry::InternLocked(std::string_view name)
{
    const auto found = m_ids.find(name);
    if (found != m_ids.end())
        return found->second;
    // The entry count plus one equals the count after insertion: with only the twelve fixed names,
    // the first new name gets 13.
    const int32_t id = static_cast<int32_t>(m_ids.size()) + 1;
    m_ids.emplace(std::string(name), id);
    return id;
}

void cNameRegistry::SetId(std::string_view name, int32_t id)
{
    cNameRegistry* registry = GetInstance();
    std::lock_guard<std::mutex> guard(registry->m_lock);
    const auto found = registry->m_ids.find(name);
    if (found != registry->m_ids.end())
        found->second = id;
    else
        registry->m_ids.emplace(std::string(name), id);
}
