#include "game/level/cScenarioAction.h"

#include "engine/core/cLogger.h"

bool cScenarioAction::Update(float t)
{
    if (!m_owner)
    {
        LOG_INFO("Scenario action \"%s\" has no level to act on; skipped", m_kind.c_str());
        return true;
    }
    if (m_periodic)
    {
        // A long frame fires once and starts the period again, so a stall never makes a burst of firings.
        m_elapsed += t;
        if (m_elapsed < m_time)
            return false;
        m_elapsed = 0.0f;
    }
    else if (t < m_time)
        return false;
    for (const std::string& parameter : m_params)
    {
        if (Check(parameter))
        {
            Execute(parameter);
            break;
        }
    }
    return true;
}
