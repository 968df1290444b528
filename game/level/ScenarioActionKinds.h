#pragma once

class cScenarioActionRegistry;

// How long a sale offer of "sale_by_type" lasts, in seconds.
inline constexpr float kSaleByTypeOfferTime = 20.0f;

// Registers the game's scenario action kinds, in this order: "breakdown", "drown_tourist", "run_out_of_stock",
// "building_sale", "sale_by_type".
void RegisterScenarioActions(cScenarioActionRegistry& registry);
