/*
 * Answers the scene's level queries by handing them to the current level, the field grid and the
 * rescue.
 */
#include "game/level/cLevelSceneSide.h"

#include "game/level/cLevel.h"

cGameObject* cLevelSceneSide::GetCurrentLevel() const
{
    return cLevel::GetCurrent();
}

cGameObject* cLevelSceneSide::FindBuildingAt(int cell) const
{
    return m_grid.FindBuildingAt(cell);
}

void cLevelSceneSide::DrownTourist()
{
    m_rescue.Drown();
}
