/*
 * Decides whether a scenario action is due and then executes at most one of its parameters, the
 * first whose check passes.
 */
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
        m_timer.SetPeriod(m_time);
        if (!m_timer.Advance(t))
            return false;
    }
    else if (t < m_time)
        return false;
    for (const std::string& parameter : m_params)
    {
        if (Check(parameter))
        {
            Execute(parameter);
            // Only one parameter acts per firing; the later ones are fallbacks.
            break;
        }
    }
    return true;
}
