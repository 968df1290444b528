#include "game/buildings/BuildingSelection.h"

#include "game/buildings/cBuilding.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"

namespace {

cBuilding* g_pSelected = nullptr;

} // namespace

void SelectBuilding(cBuilding* building)
{
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    menu.HideInfoPages();
    DeselectBuilding();
    menu.SetBuilding(building);
    if (!building)
        return;
    building->OnSelected();
    g_pSelected = building;
    building->ShowSelectionMarker(true);
}

void DeselectBuilding()
{
    if (cBuilding* building = g_pSelected)
    {
        g_pSelected = nullptr;
        building->CloseHint();
        building->ShowSelectionMarker(false);
        building->OnDeselected();
    }
    GetGamePanelService().GetContextMenu().ClosePage();
}

cBuilding* GetSelectedBuilding()
{
    return g_pSelected;
}
