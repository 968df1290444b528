#include "game/buildings/cGameStateResearch.h"

#include "game/progress/cGameState.h"

bool cGameStateResearch::IsBuildingUnlocked(const std::string& research) const
{
    return ::IsBuildingUnlocked(research);
}
