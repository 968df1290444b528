#pragma once

#include "game/services/cServiceSlot.h"

#include <cstdint>

// What the level goals ask of the running level. The level installs itself in `GoalsLevelSlot` while it runs and
// takes itself out before it goes; meanwhile a silent level stands in: no medal times (all hidden), and
// nobody to tell.
class cGoalsLevel
{
public:
    enum eMedal : int32_t
    {
        MEDAL_GOLD = 1,
        MEDAL_SILVER = 2,
        MEDAL_BRONZE = 3,
    };

    virtual ~cGoalsLevel() = default;

    // Seconds of level time within which the medal is won; 3600 or more hides the time.
    virtual float GetMedalTime(eMedal medal) const = 0;
    // The goals window the level opened at its start was closed by the player (once per opening).
    virtual void OnGoalsWindowClosed() = 0;
    // The last open goal was just reached: every goal of the level is done.
    virtual void OnAllGoalsDone() = 0;
};

// Where the level installs itself (game/services/README.md).
cServiceSlot<cGoalsLevel>& GoalsLevelSlot();
// The running level, or the silent one.
cGoalsLevel& GetGoalsLevel();
