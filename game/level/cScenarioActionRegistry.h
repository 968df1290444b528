#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cScenarioAction;
class cScenarioLevel;

// Creates scenario actions by the kind names a level's events use. One global registry, filled once at start-up:
// the game registers its kinds (RegisterScenarioActions) before the engine starts; a later registration of a name
// wins.
class cScenarioActionRegistry
{
public:
    // The creator's first argument is the name the action is made under; no kind keeps it.
    using Creator = std::unique_ptr<cScenarioAction> (*)(const std::string& kind, const std::string& name,
                                                         cScenarioLevel* owner);

    static cScenarioActionRegistry& GetInstance();

    void Register(const std::string& kind, Creator creator);
    // A new one-shot action without parameters, times at 0 and the owner; none for an unregistered kind.
    std::unique_ptr<cScenarioAction> Create(const std::string& kind, const std::string& name,
                                            cScenarioLevel* owner) const;

private:
    std::vector<Creator> m_creators;
    std::unordered_map<std::string, size_t> m_index;
};

// Through the global registry.
std::unique_ptr<cScenarioAction> CreateScenarioAction(const std::string& kind, const std::string& name,
                                                      cScenarioLevel* owner);
