#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class cScenarioActionRegistry;

// How long a sale offer of "sale_by_type" lasts, in seconds.
inline constexpr float kSaleByTypeOfferTime = 20.0f;

// The "breakdown" target that stands for a building of any type; no building type is named so.
inline constexpr const char* kAnyStandingBuilding = "any";

// The cell a "building_sale" target names: a whole number (ReadWholeNumber) from 0 up. Any other text names none:
// read as far as it goes it would be 0, and offer whatever stands on the first cell.
std::optional<int32_t> SaleTargetCell(std::string_view target);

// Registers the game's scenario action kinds, in this order: "breakdown", "drown_tourist", "run_out_of_stock",
// "building_sale", "sale_by_type".
void RegisterScenarioActions(cScenarioActionRegistry& registry);
