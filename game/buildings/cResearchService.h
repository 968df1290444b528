#pragma once

#include <string>

// What the building library asks of the player's progress: whether a research (a type name, or a type name with
// "#1" to "#3" for its upgrade levels) has been unlocked. The library asks the current game state
// (`cGameStateResearch`) unless a test installs another answer with SetResearch.
class cResearchService
{
public:
    virtual ~cResearchService() = default;
    virtual bool IsBuildingUnlocked(const std::string& research) const = 0;
};

