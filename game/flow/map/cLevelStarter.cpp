/*
 * The silent starter's only action is to log a warning naming the chosen location; it starts no
 * level.
 */
#include "game/flow/map/cLevelStarter.h"

#include "engine/core/cLogger.h"

void cSilentLevelStarter::StartLevel(const std::string& location, const cLocationDesc&)
{
    LOG_WARNING("The location \"%s\" was chosen on the map, but the game has no level to start yet",
                location.c_str());
}
