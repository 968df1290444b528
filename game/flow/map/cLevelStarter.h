#pragma once

#include <string>

class cLocationDesc;

// Where the level map hands a chosen location over ("on_level_run"): the game makes the location's level from its
// name and the map's description of it. The level lives in game/level; until the game implements this, the silent
// starter only says in the log that no level could start.
class cLevelStarter
{
public:
    virtual ~cLevelStarter() = default;

    virtual void StartLevel(const std::string& location, const cLocationDesc& description) = 0;
};

class cSilentLevelStarter : public cLevelStarter
{
public:
    void StartLevel(const std::string& location, const cLocationDesc& description) override;
};
