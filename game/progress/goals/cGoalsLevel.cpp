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

cSilentGoalsLevel g_silentLevel;
cGoalsLevel* g_pLevel = &g_silentLevel;

} // namespace

cGoalsLevel& GetGoalsLevel()
{
    return *g_pLevel;
}

void SetGoalsLevel(cGoalsLevel* level)
{
    g_pLevel = level ? level : &g_silentLevel;
}
