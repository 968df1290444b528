#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class cGameObject;

// The object kinds by name. A creator makes a new object of its kind's class with a name and a parent (null
// allowed); an index is a creator's position in registration order. Registering a name again maps it to the new
// creator; the old creator keeps its place and index.
class cObjectKindRegistry
{
public:
    using tCreator = cGameObject* (*)(const std::string& name, cGameObject* parent);

    // The creator of kind T, for Register.
    template <class T>
    static cGameObject* CreatorOf(const std::string& name, cGameObject* parent)
    {
        return new T(name, parent);
    }

    void Register(const std::string& kind, tCreator creator);
    // The index of the kind, or -1 when it is not registered.
    int32_t FindKind(const std::string& kind) const;
    // A new object from the creator at the index; null for -1 or any index outside the registry.
    cGameObject* Create(int32_t index, const std::string& name, cGameObject* parent) const;
    size_t GetCreatorCount() const { return m_creators.size(); }

private:
    std::vector<tCreator> m_creators;
    std::unordered_map<std::string, int32_t> m_indices;
};
