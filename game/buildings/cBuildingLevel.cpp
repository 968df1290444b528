/*
 * Keeps the installed building level in one file-local pointer, null until set.
 */
#include "game/buildings/cBuildingLevel.h"

namespace {

cBuildingLevel* g_pLevel = nullptr;

} // namespace

cBuildingLevel* GetBuildingLevel()
{
    return g_pLevel;
}

void SetBuildingLevel(cBuildingLevel* level)
{
    g_pLevel = level;
}
