#pragma once

#include "game/buildings/cBuildingVisual.h"

#include <vector>

class cFieldGrid;

// What trips to buildings start from: the running level's field grid and its work cells (the cells the level's
// settings name as the base). The level keeps it and hands it to the resources panel while it exists; walkers with
// no ground, or no work cells, find no way.
struct cWalkerGround
{
    const cFieldGrid* grid = nullptr;
    std::vector<cBuildingVisual::cCellRect> workCells;
};
