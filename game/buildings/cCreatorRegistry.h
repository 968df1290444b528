#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Creators by kind name: an ordered list of creator functions and a table from name to the creator's index. A name
// registered again points to the newest creator; the older one keeps its place, so indices handed out stay valid.
// The building library keeps one for building types; the game flow keeps one for its scenario actions.
template <class tCreator>
class cCreatorRegistry
{
public:
    void Register(const std::string& name, tCreator creator)
    {
        m_creators.push_back(creator);
        m_indices[name] = static_cast<int32_t>(m_creators.size() - 1);
    }
    // The index of the name's creator, or -1.
    int32_t Find(const std::string& name) const
    {
        const auto it = m_indices.find(name);
        return it == m_indices.end() ? -1 : it->second;
    }
    // The creator at the index, or null for an index outside the list.
    tCreator Get(int32_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_creators.size())
            return nullptr;
        return m_creators[static_cast<size_t>(index)];
    }
    size_t GetCount() const { return m_creators.size(); }

private:
    std::vector<tCreator> m_creators;
    std::unordered_map<std::string, int32_t> m_indices;
};
