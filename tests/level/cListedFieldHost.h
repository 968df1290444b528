#pragma once

#include "game/buildings/cSilentBuildingHost.h"

#include <vector>

class cBuilding;

// A silent level whose field holds the buildings a test lists in `field`, for the kinds' queries without a grid;
// a building that goes leaves the list, as it leaves the grid.
class cListedFieldHost : public cSilentBuildingHost
{
public:
    const std::vector<cBuilding*>& GetBuildings() const override { return field; }
    void ForgetBuilding(cBuilding* building) override { std::erase(field, building); }

    std::vector<cBuilding*> field;
};
