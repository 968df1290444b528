#include "game/buildings/cGroundPlot.h"

cGroundPlot::cGroundPlot(cGameObject* level) : cBuilding("ground", level)
{
}

void cGroundPlot::OnLoaded()
{
    cBuilding::OnLoaded();
    SetOwned(false);
}
