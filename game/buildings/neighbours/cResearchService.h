#pragma once

#include <string>

// What the building library needs of the player's game state: whether a research (a type name, or a type name with
// "#1" to "#3" for its upgrade levels) has been unlocked. The game state implements it once it exists; until then
// the silent stand-in below answers for a player who has unlocked nothing.
class cResearchService
{
public:
    virtual ~cResearchService() = default;
    virtual bool IsBuildingUnlocked(const std::string& research) const = 0;
};

class cSilentResearch : public cResearchService
{
public:
    bool IsBuildingUnlocked(const std::string&) const override { return false; }
};
