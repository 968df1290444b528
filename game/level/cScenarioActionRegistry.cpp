/*
 * Keeps the kind-to-creator table of scenario actions in one function-local static and builds
 * actions from it by kind name.
 */
#include "game/level/cScenarioActionRegistry.h"

#include "game/level/cScenarioAction.h"

cScenarioActionRegistry& cScenarioActionRegistry::GetInstance()
{
    static cScenarioActionRegistry registry;
    return registry;
}

void cScenarioActionRegistry::Register(const std::string& kind, Creator creator)
{
    m_creators.push_back(creator);
    // Registering a kind again points its name at the newest creator; the earlier creator stays in
    // the vector but is no longer reached.
    m_index[kind] = m_creators.size() - 1;
}

std::unique_ptr<cScenarioAction> cScenarioActionRegistry::Create(const std::string& kind, const std::string& name,
                                                                 cScenarioLevel* owner) const
{
    const auto found = m_index.find(kind);
    // Null for an unknown kind or for an empty creator.
    if (found == m_index.end() || found->second >= m_creators.size() || !m_creators[found->second])
        return nullptr;
    return m_creators[found->second](kind, name, owner);
}

std::unique_ptr<cScenarioAction> CreateScenarioAction(const std::string& kind, const std::string& name,
                                                      cScenarioLevel* owner)
{
    return cScenarioActionRegistry::GetInstance().Create(kind, name, owner);
}
