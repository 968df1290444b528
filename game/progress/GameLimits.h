#pragma once

#include "engine/core/CheckedNumbers.h"

#include <cstdint>
#include <limits>

// The ranges of numbers the game can serve, for every reader of content, player data and script arguments
// (CheckedNumbers.h). Each is far above what the shipped content and a long play reach, and low enough that
// nothing the number drives (objects made per unit, sums over the locations, float clocks) runs away.
namespace GameLimits {

inline constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// A level's money and any price or reward in money: the shipped levels start with 1,000 to 4,500. Sums over a
// level and over forty locations of such amounts still fit 64-bit arithmetic, and the counters saturate.
inline constexpr cIntRange kMoney{0, 1'000'000'000};
// The running level's money: a script's charge may leave the level in debt (the panel shows a negative sum), so the
// balance is any 32-bit number and stops at the limits instead of wrapping.
inline constexpr cIntRange kLevelMoney{std::numeric_limits<int32_t>::min(), kInt32Max};
// Workers: every worker is a work car the level makes and keeps (a scene object with its model). The shipped
// levels start with 5 to 8 and a delivery brings up to 4; a field has a few hundred cells to send them to.
inline constexpr cIntRange kWorkers{0, 200};
// Materials: the shipped levels start with 40 to 80, a delivery brings up to 90.
inline constexpr cIntRange kMaterials{0, 1'000'000};
// Tourists of a level (its places and its first guests), and the tourists a passed location counts: the shipped
// levels hold 20 to 80. Forty locations of them still sum far inside 32 bits.
inline constexpr cIntRange kPeople{0, 100'000};
// A signed amount a script adds to a saturating counter (money, materials, wealth, places, workers): a purchase
// is a negative one. Every 32-bit amount is served, since the counters stop at their limits; a number past 32
// bits (or NaN) is refused.
inline constexpr cIntRange kAmount{std::numeric_limits<int32_t>::min(), kInt32Max};
// A prize a quest pays into the player's wealth: a reward, so never below zero (the main script's purchases are
// the charges). A prize past what the purse holds stops at its limit.
inline constexpr cIntRange kPrize{0, kInt32Max};
// The player's wealth and research points: saved counters a script may lower below zero, so any 32-bit number,
// stopping at the limits instead of wrapping.
inline constexpr cIntRange kPlayerCounter{std::numeric_limits<int32_t>::min(), kInt32Max};
// What a location asks of the totals before it opens.
inline constexpr cIntRange kRequirement{0, kInt32Max};
// Counts the awards keep (buildings built of a kind, tourists saved) and the counts they ask for.
inline constexpr cIntRange kAwardCount{0, 1'000'000};
// Research points a result earns.
inline constexpr cIntRange kResearchReward{0, 1'000'000};

// Locations are numbered 1 to 40; a result is 0 (not passed), 1 (passed), 2 bronze, 3 silver, 4 gold.
inline constexpr cIntRange kLocationNumber{1, 40};
inline constexpr cIntRange kLocationResult{0, 4};
// A location's requirement of a location passed first: -1 for none.
inline constexpr cIntRange kRequiredLocation{-1, 40};
// An island (0 the home island, else the number of the route that opens it).
inline constexpr cIntRange kIsland{0, 1'000};
// The highest research level: every star bought, the research complete (a higher stored level counts the same).
inline constexpr int32_t kTopResearchLevel = 3;
// A research level: -1 not yet available, 0 to 3 the stars bought.
inline constexpr cIntRange kResearchLevel{-1, kTopResearchLevel};
// The levels a building's research is bought at, each with its own price.
inline constexpr cIntRange kResearchPriceLevel{1, kTopResearchLevel};
// The group of research buttons offered; it grows by one at a time from 0.
inline constexpr cIntRange kResearchTier{0, 1'000};
// The award ids of the award table.
inline constexpr cIntRange kAwardId{1, 11};
// A goal's marker.
inline constexpr cIntRange kGoalKind{1, 3};
// A player's logo.
inline constexpr cIntRange kLogo{0, 1'000};

// A building type's footprint in field cells, each way: the shipped types take 1 to 3. A field holds at most
// 16,384 cells (128 by 128 when square), and the placement's cell arithmetic around the cursor must stay far
// inside 32 bits; a building never has less than one cell.
inline constexpr cIntRange kFootprintCells{1, 128};
// A building type's rating points: the shipped types give 0 to 15, and a level holds a few hundred buildings.
inline constexpr cIntRange kRating{0, 100'000};

// Seconds of any clock, period, duration or medal time: the shipped ones run to a few thousand. A float clock
// still counts tenths of a second at a million seconds (eleven days of play).
inline constexpr cFloatRange kSeconds{0.0, 1'000'000.0};
// A moment a script names that may lie before the clock's start (negative: never).
inline constexpr cFloatRange kSignedSeconds{-1'000'000.0, 1'000'000.0};
// A chance in percent.
inline constexpr cFloatRange kPercent{0.0, 100.0};
// A speed in field units a second: the work cars drive at 100.
inline constexpr cFloatRange kSpeed{0.0, 100'000.0};
// A cell type's value in hundredths.
inline constexpr cFloatRange kCellTypeValue{-100'000.0, 100'000.0};

} // namespace GameLimits
