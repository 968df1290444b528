#pragma once

class cObjectKindRegistry;

// Registers the game flow's object kinds "touristmetr", "level_button" and "icon_switcher", in that order.
void RegisterFlowKinds(cObjectKindRegistry& kinds);
