#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/level/cLevel.h"
#include "game/level/cLevelCompletion.h"
#include "game/progress/AwardTable.h"
#include "tests/gamekit/cShippedLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kAwardStep = 0.1f;

bool Holds(const cGameState& state, const char* award)
{
    return std::count(state.m_awards.begin(), state.m_awards.end(), AwardId(award)) == 1;
}

// The awards of a whole campaign, earned where the game grants them: a saved player who holds the seven building
// and rescue cups and gold in the locations 1 to 39 wins the shipped last location at once, with gold. Its
// completion grants "10gold" (more than 20 golds), "all_complete" (all 40 passed), "all_gold" (all 40 gold) and,
// as the tenth award, "all_cups".
TEST(ContentCompletionAwardsPlay, TheLastLocationWonWithGoldCompletesEveryCampaignAward)
{
    cShippedLocation last;
    cGameState& state = last.GetState();
    for (int number = 1; number <= 39; ++number)
        state.m_locations["location" + std::to_string(number)].result = 4;
    for (const char* award : {"20hut", "20cottage", "60saved", "4school", "15cafe", "100income_build", "5vill"})
        state.AddAward(AwardId(award));
    ASSERT_TRUE(last.Start("location40", true));
    ASSERT_TRUE(last.WaitForGoals(kAwardStep));
    ASSERT_TRUE(last.CloseGoals(kAwardStep));
    for (const char* award : {"10gold", "all_complete", "all_gold", "all_cups"})
        EXPECT_FALSE(Holds(state, award)) << award << " before the last location is won";

    last.GetLevel().GetCompletion().Complete();
    EXPECT_EQ(state.m_locations["location40"].result, 4) << "won at once: gold";
    for (const char* award : {"10gold", "all_complete", "all_gold", "all_cups"})
        EXPECT_TRUE(Holds(state, award)) << award;
    EXPECT_EQ(state.m_awards.size(), 11u);
}

// The cottage and village cups need many of one hotel type: a shipped location whose field holds twenty cottages at
// once and five holiday villages at once, each counted toward its cup as it is placed. The award counts placements
// over the whole campaign, so a player may also earn it across several locations.
TEST(ContentCompletionAwardsPlay, TheSledValleyHoldsTwentyCottagesAndFiveVillagesAtOnce)
{
    const struct
    {
        const char* type;
        const char* award;
        int count;
    } cups[] = {{"hotel_button_1", "20cottage", 20}, {"hotel_button_4", "5vill", 5}};
    for (const auto& cup : cups)
    {
        SCOPED_TRACE(cup.award);
        cShippedLocation valley;
        ASSERT_TRUE(valley.Start("location21", true));
        cFieldGrid& grid = valley.GetLevel().GetGrid();
        const cBuildingType* record = cBuildingLibrary::GetInstance()->FindBuildingType(cup.type);
        ASSERT_NE(record, nullptr);
        int placed = 0;
        for (int32_t index = 0; index < grid.GetCellCount() && placed < cup.count; ++index)
        {
            const int32_t x = index % grid.GetWidth();
            const int32_t y = index / grid.GetWidth();
            if (grid.CheckPlacement({x, y, x + record->m_sizeX, y + record->m_sizeY}, *record) &&
                grid.PlaceBuilding(index, cup.type, false))
                ++placed;
        }
        EXPECT_EQ(placed, cup.count) << "the field holds them all at once";
        EXPECT_TRUE(Holds(valley.GetState(), cup.award));
    }
}

} // namespace
