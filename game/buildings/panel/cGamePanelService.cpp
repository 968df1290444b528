/*
 * Holds the current game panel; a null panel falls back to the silent one, so GetGamePanel never
 * dereferences null.
 */
#include "game/buildings/panel/cGamePanelService.h"

#include "game/buildings/panel/SilentPanelParts.h"

namespace {

cSilentGamePanel g_silentPanel;
cGamePanelService* g_pPanel = &g_silentPanel;

} // namespace

cGamePanelService& GetGamePanel()
{
    return *g_pPanel;
}

void SetGamePanel(cGamePanelService* panel)
{
    g_pPanel = panel ? panel : &g_silentPanel;
}
