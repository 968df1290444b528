#include "game/flow/kinds/FlowKinds.h"

#include "engine/scene/cObjectKindRegistry.h"
#include "game/flow/kinds/cIconSwitcher.h"
#include "game/flow/kinds/cLevelButton.h"
#include "game/flow/kinds/cTouristMeter.h"

void RegisterFlowKinds(cObjectKindRegistry& kinds)
{
    kinds.Register("touristmetr", cObjectKindRegistry::CreatorOf<cTouristMeter>);
    kinds.Register("level_button", cObjectKindRegistry::CreatorOf<cLevelButton>);
    kinds.Register("icon_switcher", cObjectKindRegistry::CreatorOf<cIconSwitcher>);
}
