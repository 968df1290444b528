#include "game/flow/panels/cIncomeTick.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPeriodicTimer.h"
#include "engine/core/xml/cXmlResource.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr const char* kMoneyTargetFile = "levels_desc";
constexpr cIntRange kMoneyTarget{1, INT32_MAX};
// 99,999 hours, 59 minutes and 59 seconds: the longest time left the text shows.
constexpr float kLongestTimeLeft = 99999.0f * 3600.0f + 3599.0f;

} // namespace

void cIncomeTick::ReadMoneyTarget()
{
    cXmlResource* resource = FindXmlResource(kMoneyTargetFile);
    if (!resource)
        return;
    const cXmlNode* node = resource->GetRoot().FindChild("money_target");
    if (const cXmlNode* value = node ? node->FindAttribute("value") : nullptr)
        AcceptIntText({XmlFileName(*resource), "money_target/value"}, value->value, kMoneyTarget,
                      "the map counts down to " + std::to_string(m_moneyTarget), m_moneyTarget);
    ReleaseResource(resource);
}

bool cIncomeTick::Advance(cGameState& state, float dt)
{
    if (!std::isfinite(state.m_fIncomeTimer + dt))
    {
        // Only a damaged number gets here (the saved game's are checked as it loads): the period starts again.
        LOG_WARNING("The income timer is %g; the income period starts again", double(state.m_fIncomeTimer + dt));
        state.m_fIncomeTimer = 0.0f;
        return false;
    }
    // The elapsed time is saved with the player: the timer is rebuilt from it at every step.
    cPeriodicTimer timer(kPeriod, state.m_fIncomeTimer);
    const bool due = timer.Advance(dt);
    state.m_fIncomeTimer = timer.GetElapsed();
    if (!due)
        return false;
    state.GetPurse().Add(cPurse::eItem::Wealth, state.m_nIncomeTotal);
    return true;
}

float cIncomeTick::PeriodFraction(const cGameState& state)
{
    return state.m_fIncomeTimer / kPeriod;
}

float cIncomeTick::TimeLeft(const cGameState& state) const
{
    if (state.m_nIncomeTotal == 0)
        return std::numeric_limits<float>::quiet_NaN();
    const int64_t missing = int64_t(m_moneyTarget) - int64_t(state.GetPurse().GetWealth());
    return float(missing) * kPeriod / float(state.m_nIncomeTotal) - state.m_fIncomeTimer;
}

std::string cIncomeTick::FormatTimeLeft(float seconds)
{
    // Past the target (or with no number at all) the count stops at zero instead of running into negative minutes;
    // a wait too long for the text shows the longest one it holds.
    float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, kLongestTimeLeft);
    const int hours = int(t / 3600.0f);
    t -= float(hours) * 3600.0f;
    const int minutes = int(t / 60.0f);
    const float rest = t - float(minutes) * 60.0f;
    char text[48];
    std::snprintf(text, sizeof text, "%d:%s%d:%s%d", hours, minutes < 10 ? "0" : "", minutes, rest < 10.0f ? "0" : "",
                  int(rest));
    return text;
}
