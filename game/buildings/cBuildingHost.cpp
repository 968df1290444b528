/*
 * Gives the buildings their running level through a service slot that answers with a silent level
 * until a real one is installed.
 */
#include "game/buildings/cBuildingHost.h"

#include "game/buildings/cSilentBuildingHost.h"

cServiceSlot<cBuildingHost>& BuildingHostSlot()
{
    return StandInSlot<cBuildingHost, cSilentBuildingHost>(
        "running level for the buildings", "no sounds, no workers queue, build times unscaled, no script");
}

cBuildingHost& GetBuildingHost() { return BuildingHostSlot().Get(); }

const std::vector<cHotelBuilding*>& cBuildingHost::GetHotels() const
{
    static const std::vector<cHotelBuilding*> none;
    return none;
}
