/*
 * Answers the goals' questions for the level: medal times come from the resources panel, and fall
 * back to the hidden time when there is no panel or the medal is none of the three. Closing the
 * goals window tells the opening fall.
 */
#include "game/level/cLevelGoalsSide.h"

#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"

namespace {

// A medal time this long is not shown.
constexpr float kHiddenMedalTime = 3600.0f;

} // namespace

float cLevelGoalsSide::GetMedalTime(eMedal medal) const
{
    const cResourcePanel* resources = cLevel::Resources();
    if (!resources)
        return kHiddenMedalTime;
    const cResourcePanel::cMedalTimes& times = resources->GetMedalTimes();
    switch (medal)
    {
    case MEDAL_GOLD:
        return times.gold;
    case MEDAL_SILVER:
        return times.silver;
    case MEDAL_BRONZE:
        return times.bronze;
    }
    return kHiddenMedalTime;
}

void cLevelGoalsSide::OnGoalsWindowClosed()
{
    m_fall.OnGoalClosed(nullptr);
}
