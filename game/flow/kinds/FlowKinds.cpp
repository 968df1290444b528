#include "game/flow/kinds/FlowKinds.h"

#include "engine/scene/cObjectKindRegistry.h"
#include "game/flow/kinds/cIconSwitcher.h"
#include "game/flow/kinds/cIgnoreZ.h"
#include "game/flow/kinds/cLevelButton.h"
#include "game/flow/kinds/cTouristMeter.h"

void RegisterFlowKinds(cObjectKindRegistry& kinds)
{
    // The panel page kinds ("building_page", "material_page", "worker_page", "construction_page") belong between
    // the tourist meter and the level button, registered by their own subsystems.
    kinds.Register("touristmetr", cObjectKindRegistry::CreatorOf<cTouristMeter>);
    kinds.Register("level_button", cObjectKindRegistry::CreatorOf<cLevelButton>);
    kinds.Register("icon_switcher", cObjectKindRegistry::CreatorOf<cIconSwitcher>);
    kinds.Register("ignore_z", cObjectKindRegistry::CreatorOf<cIgnoreZ>);
}
