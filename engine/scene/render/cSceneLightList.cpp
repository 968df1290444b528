/*
 * One mutex guards every walk and change of the list. A std::list keeps each entry's address valid
 * while others are added or removed.
 */
#include "engine/scene/render/cSceneLightList.h"

cSceneLightList::cEntry& cSceneLightList::Add()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.emplace_back();
}

void cSceneLightList::Remove(cEntry& entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Matching by address removes only that entry, even when other entries compare equal.
    m_entries.remove_if([&entry](const cEntry& e) { return &e == &entry; });
}

size_t cSceneLightList::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

void cSceneLightList::ClearMarks()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (cEntry& entry : m_entries)
        entry.inUse = false;
}

void cSceneLightList::Apply()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Only lights holding a device index are switched off.
    for (cEntry& entry : m_entries)
        if (!entry.inUse && entry.light.GetIndex() >= 0)
            entry.light.Disable();
    for (cEntry& entry : m_entries)
        if (entry.inUse)
            entry.light.Enable();
}
