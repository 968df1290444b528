#pragma once

#include "engine/scene/neighbours/cLevelService.h"

class cLevel;

// The level as the scene, the forms and the game flow see it (cLevelService), a side object the level owns and
// installs in the scene manager while it is current. Main thread only.
class cLevelSceneSide : public cLevelService
{
public:
    explicit cLevelSceneSide(cLevel& level) : m_level(level) {}

    // The current level, whichever that is: the last one made.
    cGameObject* GetCurrentLevel() const override;
    cGameObject* FindBuildingAt(int cell) const override;
    // The rescue's drowning (cLevelRescue::Drown).
    void DrownTourist() override;

private:
    cLevel& m_level;
};
