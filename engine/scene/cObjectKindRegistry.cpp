/*
 * Stores creators in registration order and maps each kind name to the position of its most recent
 * creator. Create calls the creator at an index, which FindKind supplies from a name.
 */
#include "engine/scene/cObjectKindRegistry.h"

void cObjectKindRegistry::Register(const std::string& kind, tCreator creator)
{
    // Registering a name again overwrites its map entry with the new position. The old creator
    // stays in the vector, and its index still works with Create.
    m_indices[kind] = static_cast<int32_t>(m_creators.size());
    m_creators.push_back(creator);
}

int32_t cObjectKindRegistry::FindKind(const std::string& kind) const
{
    const auto it = m_indices.find(kind);
    return it == m_indices.end() ? -1 : it->second;
}

cGameObject* cObjectKindRegistry::Create(int32_t index, const std::string& name, cGameObject* parent) const
{
    // A null creator at a valid index also yields null, just as an out-of-range index does.
    if (index < 0 || static_cast<size_t>(index) >= m_creators.size() || !m_creators[index])
        return nullptr;
    return m_creators[index](name, parent);
}
