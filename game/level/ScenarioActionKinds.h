#pragma once

class cScenarioActionRegistry;

// How long a sale offer of "sale_by_type" lasts, in seconds.
inline constexpr float kSaleByTypeOfferTime = 20.0f;

// The "breakdown" target that stands for a building of any type; no building type is named so.
inline constexpr const char* kAnyStandingBuilding = "any";

// Registers the game's scenario action kinds, in this order: "breakdown", "drown_tourist", "run_out_of_stock",
// "building_sale", "sale_by_type".
void RegisterScenarioActions(cScenarioActionRegistry& registry);
