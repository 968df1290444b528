#pragma once

#include "engine/scene/neighbours/cLevelService.h"

class cFieldGrid;
class cLevelRescue;


// The level as the scene, the forms and the game flow see it (cLevelService), a side object the level owns and
// installs in the scene manager while it is current. Main thread only.
class cLevelSceneSide : public cLevelService
{
public:
    cLevelSceneSide(cFieldGrid& grid, cLevelRescue& rescue)
        : m_grid(grid), m_rescue(rescue)
    {
    }

    // The current level, whichever that is: the last one made.
    cGameObject* GetCurrentLevel() const override;
    cGameObject* FindBuildingAt(int cell) const override;
    // The rescue's drowning (cLevelRescue::Drown).
    void DrownTourist() override;

private:
    cFieldGrid& m_grid;
    cLevelRescue& m_rescue;
};
