#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cGameState;

// What a completed level writes into the player's saved game, apart from the level object so that it can be
// checked on a game state alone.

// The award for the twentieth gold medal, and those for passing every location and for gold on every one.
constexpr int kGoldMedalsAward = 2;
constexpr int kAllPassedAward = 9;
constexpr int kAllGoldAward = 10;
// More gold medals than this earn the gold-medals award.
constexpr int kGoldMedalsNeeded = 19;

// The location's record takes the result (1 passed, 2 bronze, 3 silver, 4 gold) and the tourists when the result
// is better than the stored one; a stored result as good or better keeps its tourists. The new-location number
// becomes `levelNumber` when the location was never passed before, else -1.
void RecordLocationResult(cGameState& state, const std::string& location, int32_t levelNumber, int32_t result,
                          int32_t tourists);

// Grants the awards the records now earn (twenty gold medals; every location up to the last passed; gold on all of
// them) and returns those newly granted, in the order they are to be shown.
std::vector<int> GrantCompletionAwards(cGameState& state);
