#include "engine/scene/render/cSceneLightList.h"

cSceneLightList::cEntry& cSceneLightList::Add()
{
    return m_entries.emplace_back();
}

void cSceneLightList::Remove(cEntry& entry)
{
    m_entries.remove_if([&entry](const cEntry& e) { return &e == &entry; });
}

void cSceneLightList::ClearMarks()
{
    for (cEntry& entry : m_entries)
        entry.inUse = false;
}

void cSceneLightList::Apply()
{
    for (cEntry& entry : m_entries)
        if (!entry.inUse && entry.light.GetIndex() >= 0)
            entry.light.Disable();
    for (cEntry& entry : m_entries)
        if (entry.inUse)
            entry.light.Enable();
}
