#include "game/progress/cGameState.h"
#include "game/progress/cPurse.h"
#include "tests/progress/CounterNotes.h"
#include "tests/progress/SavedBytes.h"

#include "engine/core/io/cMemoryStream.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The player's purse: wealth and research points are any 32-bit number and stop at the limits with one log line, a
// price is paid whole or not at all, each change that moves a value is told once, and the saved game holds both
// where it always did.

using ePurse = cPurse::eItem;
using cPurseNotes = cCounterNotes<cPurse>;

// Wealth and research points follow one rule, each on its own: a change stops at the 32-bit limits, a price is paid
// whole or refused, and only a value that moved is told.
TEST(PurseTest, EveryChangeStopsAtThe32BitLimitsAndAPriceIsPaidWholeOrNotAtAll)
{
    using cStep = std::function<bool(cPurse&)>;
    const auto add = [](ePurse item, int64_t amount) -> cStep {
        return [=](cPurse& purse) {
            purse.Add(item, amount);
            return true;
        };
    };
    const auto spend = [](ePurse item, int32_t price) -> cStep {
        return [=](cPurse& purse) { return purse.Spend(item, price); };
    };
    struct sCase
    {
        const char* label;
        int32_t start; // of both
        cStep step;
        bool accepted;
        int32_t wealth, points;
        const char* logged; // null: nothing had to stop
    };
    const sCase cases[] = {
        {"a script lowers the wealth into debt", 100, add(ePurse::Wealth, -130), true, -30, 100, nullptr},
        {"wealth at the top", INT_MAX - 5, add(ePurse::Wealth, 10), true, INT_MAX, INT_MAX - 5,
         "wealth is 2147483652, outside -2147483648 to 2147483647; the game uses 2147483647"},
        {"research points at the top", INT_MAX, add(ePurse::ResearchPoints, 1), true, INT_MAX, INT_MAX,
         "research points is 2147483648"},
        {"research points at the bottom", INT_MIN + 5, add(ePurse::ResearchPoints, -10), true, INT_MIN + 5, INT_MIN,
         "research points is -2147483653, outside"},
        // The sum stops at the 64-bit limits before the range does: it never wraps to the other end.
        {"an amount at the 64-bit top", 5, add(ePurse::Wealth, INT64_MAX), true, INT_MAX, 5,
         "wealth is 9223372036854775807, outside -2147483648 to 2147483647; the game uses 2147483647"},
        {"an amount at the 64-bit bottom", -5, add(ePurse::ResearchPoints, INT64_MIN), true, -5, INT_MIN,
         "research points is -9223372036854775808, outside -2147483648 to 2147483647; the game uses -2147483648"},
        {"the 64-bit top from a debt", -5, add(ePurse::Wealth, INT64_MAX), true, INT_MAX, -5,
         "wealth is 9223372036854775802"},
        {"one short", 500, spend(ePurse::Wealth, 501), false, 500, 500, nullptr},
        {"exactly covered", 500, spend(ePurse::ResearchPoints, 500), true, 500, 0, nullptr},
        {"the rest stays", 800, spend(ePurse::Wealth, 500), true, 300, 800, nullptr},
        {"free: paid, and nothing moved", 500, spend(ePurse::ResearchPoints, 0), true, 500, 500, nullptr},
        {"a negative price would be a gain", 500, spend(ePurse::Wealth, -5), false, 500, 500, nullptr},
        {"a debt pays for nothing", -20, spend(ePurse::ResearchPoints, 1), false, -20, -20, nullptr},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        cPurse purse;
        purse.Set(ePurse::Wealth, c.start);
        purse.Set(ePurse::ResearchPoints, c.start);
        cPurseNotes notes(purse);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.step(purse), c.accepted);
        ExpectStopLine(testing::internal::GetCapturedStderr(), "the player", c.logged);
        EXPECT_EQ(purse.GetWealth(), c.wealth);
        EXPECT_EQ(purse.GetResearchPoints(), c.points);
        EXPECT_EQ(notes.changes.size(), size_t(c.wealth != c.start) + size_t(c.points != c.start));
    }
}

TEST(PurseTest, EachChangeThatMovesAValueIsToldOnceWithBothValues)
{
    cPurse purse;
    cPurseNotes notes(purse);
    purse.Add(ePurse::Wealth, 250);
    purse.Add(ePurse::Wealth, 0);
    purse.Set(ePurse::ResearchPoints, 0); // as it was: nothing moves
    purse.Add(ePurse::ResearchPoints, 40);
    ASSERT_TRUE(purse.Spend(ePurse::ResearchPoints, 30));
    purse.Set(ePurse::Wealth, -5);
    const std::vector<cPurse::cChange> expected = {
        {ePurse::Wealth, 0, 250},
        {ePurse::ResearchPoints, 0, 40},
        {ePurse::ResearchPoints, 40, 10},
        {ePurse::Wealth, 250, -5},
    };
    EXPECT_EQ(notes.changes, expected);
}

// The saved block keeps the two numbers where they always were: the wealth as the fourth field, the research points
// after the characters. A player read back tells the purse's subscribers of both, so what shows them follows.
TEST(PurseTest, TheSavedBlockHoldsThePurseInItsPlacesAndALoadTellsTheChange)
{
    cSavedBytes block;
    block.F32(0.0f).F32(0.0f).I32(0).I32(-250); // level time, income timer, reserved, wealth
    block.U32(0).U32(0);                         // locations, blueprints
    block.U8(0).Str("").F32(0.0f);               // research: running, name, time
    block.U8(1).I32(0);                          // male, logo
    for (int list = 0; list < 6; ++list)         // bonuses, goals, quest progress, active quests, character
        block.U32(0);                            // quests, characters
    block.I32(2147483647).U32(0).U32(0).I32(0);  // research points, quest start-ups, research levels, tier
    block.U32(0).I32(0).U32(0);                  // build counts, saved tourists, awards

    cGameState state;
    state.GetPurse().Set(ePurse::Wealth, -250);
    state.GetPurse().Set(ePurse::ResearchPoints, INT_MAX);
    cMemoryStream written;
    state.Save(written);
    EXPECT_EQ(BytesOf(written), block.bytes);

    cGameState readBack;
    cPurseNotes notes(readBack.GetPurse());
    cMemoryStream stream = StreamOf(block.bytes);
    ASSERT_TRUE(readBack.Load(stream, 0));
    const std::vector<cPurse::cChange> expected = {
        {ePurse::Wealth, 0, -250},
        {ePurse::ResearchPoints, 0, INT_MAX},
    };
    EXPECT_EQ(notes.changes, expected);
}

TEST(PurseTest, AReadThatRunsShortKeepsTheValue)
{
    cPurse purse;
    purse.Set(ePurse::Wealth, 90);
    cMemoryStream stream = StreamOf(std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(purse.Read(stream, ePurse::Wealth));
    EXPECT_EQ(purse.GetWealth(), 90);
}
