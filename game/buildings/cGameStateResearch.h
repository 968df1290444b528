#pragma once

#include "game/buildings/cResearchService.h"

// The current game state's answer; without a current state every research reads as complete.
class cGameStateResearch : public cResearchService
{
public:
    bool IsBuildingUnlocked(const std::string& research) const override;
};
