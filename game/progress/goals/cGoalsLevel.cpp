/*
 * Supplies the slot the running level installs itself in; while none is installed, calls reach
 * cSilentGoalsLevel, whose medal times are all 3600 seconds (hidden) and whose notifications do
 * nothing.
 */
#include "game/progress/goals/cGoalsLevel.h"

namespace {

class cSilentGoalsLevel : public cGoalsLevel
{
public:
    static constexpr float kHiddenTime = 3600.0f;

    float GetMedalTime(eMedal) const override { return kHiddenTime; }
    void OnGoalsWindowClosed() override {}
    void OnAllGoalsDone() override {}
};

} // namespace

cServiceSlot<cGoalsLevel>& GoalsLevelSlot()
{
    return StandInSlot<cGoalsLevel, cSilentGoalsLevel>(
        "running level for the goals", "medal times hidden, nobody told of closed windows or reached goals");
}

cGoalsLevel& GetGoalsLevel() { return GoalsLevelSlot().Get(); }
