#pragma once

class cObjectKindRegistry;

// Registers the game flow's object kinds "touristmetr", "level_button", "icon_switcher" and "ignore_z", in that
// order.
void RegisterFlowKinds(cObjectKindRegistry& kinds);
