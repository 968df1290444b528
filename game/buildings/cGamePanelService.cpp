#include "game/buildings/cGamePanelService.h"

#include "engine/forms/cGameForm.h"
#include "game/buildings/panel/SilentPanelParts.h"

cServiceSlot<cGamePanelService>& GamePanelSlot()
{
    return StandInSlot<cGamePanelService, cSilentGamePanel>(
        "game panel", "nothing blocks, nothing is placed, no hints, no money shown");
}

cGamePanelService& GetGamePanelService() { return GamePanelSlot().Get(); }

cResourcePanelPart& PanelResources()
{
    return GetGamePanelService().GetResources();
}

cGameForm* GamePanelForm()
{
    return dynamic_cast<cGameForm*>(GamePanelSlot().Find());
}
