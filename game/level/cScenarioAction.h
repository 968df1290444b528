#pragma once

#include <memory>
#include <string>
#include <vector>

// One scenario action of a level: an event of the level's settings at a game time, or an action the level repeats
// with a period (drowning, refill, breakdown, sale offers). The level owns them. What each kind does to the level
// comes with the scenario actions' own kinds and their registry; until then an action is this record of its kind,
// times and parameters, and firing it changes nothing.
class cScenarioAction
{
public:
    explicit cScenarioAction(std::string kind) : m_kind(std::move(kind)) {}
    virtual ~cScenarioAction() = default;

    const std::string& GetKind() const { return m_kind; }
    float m_time = 0.0f;
    float m_period = 0.0f;
    float m_offerTime = 0.0f;
    std::vector<std::string> m_parameters;

private:
    std::string m_kind;
};

// A new action of the kind.
inline std::unique_ptr<cScenarioAction> CreateScenarioAction(const std::string& kind)
{
    return std::make_unique<cScenarioAction>(kind);
}
