#include "game/buildings/cGamePanelService.h"

#include "game/buildings/panel/SilentPanelParts.h"

namespace {

cSilentGamePanel g_silentPanel;
cGamePanelService* g_pPanel = &g_silentPanel;

} // namespace

cGamePanelService& GetGamePanelService()
{
    return *g_pPanel;
}

cResourcePanelPart& PanelResources()
{
    return g_pPanel->GetResources();
}

void SetGamePanelService(cGamePanelService* panel)
{
    g_pPanel = panel ? panel : &g_silentPanel;
}
