#pragma once

#include "game/progress/goals/cGoalsLevel.h"

class cOpeningFall;


// The level as its goals see it (cGoalsLevel), a side object the level owns and installs while it is current: the
// medal times are the resources panel's, and the goals window's closing lets the opening fall drop. Main thread
// only.
class cLevelGoalsSide : public cGoalsLevel
{
public:
    explicit cLevelGoalsSide(cOpeningFall& fall)
        : m_fall(fall)
    {
    }

    // The resources panel's medal times; hidden (3600 s) without the panel.
    float GetMedalTime(eMedal medal) const override;
    void OnGoalsWindowClosed() override;
    // The script still ends the level with "level_complete"; nothing more happens here.
    void OnAllGoalsDone() override {}

private:
    cOpeningFall& m_fall;
};
