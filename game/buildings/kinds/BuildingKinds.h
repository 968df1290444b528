#pragma once

#include "game/buildings/cBuildingLibrary.h"

// Registers the creators of the building kinds: hotels for "hotel_button_0" to "_4", income buildings for
// "income_button_0" to "_5", rating buildings for "raiting_button_0" to "_5".
void RegisterBuildingKinds(cBuildingCreatorRegistry& registry);
