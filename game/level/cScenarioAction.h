#pragma once

#include "engine/core/cPeriodicTimer.h"

#include <string>
#include <vector>

class cScenarioLevel;

// A scenario action: something that happens to a level once at a game time (an event of the settings file) or
// every period (the level's own drowning, refill, breakdown and sale actions). It holds parameters (building type
// names or cell indices) that it tries in order: the first whose check passes is the one executed. The kinds, each
// with its check and execution, come from the scenario action registry.
class cScenarioAction
{
public:
    cScenarioAction(std::string kind, cScenarioLevel* owner) : m_kind(std::move(kind)), m_owner(owner) {}
    virtual ~cScenarioAction() = default;
    cScenarioAction(const cScenarioAction&) = delete;
    cScenarioAction& operator=(const cScenarioAction&) = delete;

    virtual void Execute(const std::string& parameter) = 0;
    virtual bool Check(const std::string& parameter) = 0;

    // t is the game time for a one-shot action and the frame's step for a periodic one. True when the action was
    // due (also when no parameter passed its check); a one-shot action that returns true has done its work. An
    // action without a level is logged and does nothing.
    bool Update(float t);

    // The registered kind name, for the log.
    const std::string& GetKind() const { return m_kind; }

    // A periodic action's clock; its period is m_time, read at every step.
    cPeriodicTimer m_timer;
    // One-shot: the game time at which it fires; periodic: its period.
    float m_time = 0.0f;
    std::vector<std::string> m_params;
    bool m_periodic = false;
    // How long a sale offer of "building_sale" lasts: the event's duration.
    float m_offerDuration = 0.0f;

protected:
    cScenarioLevel& Owner() const { return *m_owner; }

private:
    std::string m_kind;
    cScenarioLevel* m_owner;
};
