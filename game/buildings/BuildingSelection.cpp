/*
 * Keeps the selected building in a named service slot and routes selecting and deselecting through
 * the game panel's context menu.
 */
#include "game/buildings/BuildingSelection.h"

#include "game/buildings/cBuilding.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/services/cServiceSlot.h"

namespace {

constinit cServiceSlot<cBuilding> g_selected("selected building");

} // namespace

void SelectBuilding(cBuilding* building)
{
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    menu.HideInfoPages();
    // The previous building is let go and the context page closed before the menu takes the new
    // building; a null building ends here with nothing selected.
    DeselectBuilding();
    menu.SetBuilding(building);
    if (!building)
        return;
    building->OnSelected();
    g_selected.Set(building);
    building->ShowSelectionMarker(true);
}

void DeselectBuilding()
{
    if (cBuilding* building = g_selected.Find())
    {
        // The slot is cleared before the building's callbacks run, so during OnDeselected
        // GetSelectedBuilding already returns null.
        g_selected.Reset();
        building->CloseHint();
        building->ShowSelectionMarker(false);
        building->OnDeselected();
    }
    GetGamePanelService().GetContextMenu().ClosePage();
}

cBuilding* GetSelectedBuilding()
{
    return g_selected.Find();
}
