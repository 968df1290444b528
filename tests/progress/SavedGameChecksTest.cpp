/*
 * Checks that a saved block whose numbers lie outside the ranges the game serves still loads. Each
 * bad value is logged with its field and reset to a new player's value, or its entry is removed,
 * while the rest of the progress stays. Each case damages a state before it is saved, reads the
 * block back into a new state, tests the damaged field with a predicate, and looks for the
 * expected line in the read's log. Values at the edges of each range, such as the highest wealth
 * or the deepest debt a charge leaves, load unchanged and log no "outside" line.
 */
#include "game/progress/cGameState.h"

#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

namespace
{

// These reach the block as float bits through Save, so only the read's own range check can refuse
// them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A saved block whose numbers a bit flip or another program changed: written, read back into a new state, and
// returned with the log of the read.
std::string LoadDamaged(const std::function<void(cGameState&)>& damage, cGameState& loaded)
{
    // Every damaged block also carries one location and one award, which the caller checks to show
    // that refusing one value costs nothing else.
    cGameState written;
    written.m_locations = {{"location1", {2, 30}}};
    written.m_awards = {2};
    // The damage is applied on the writing side, so the bad numbers reach the block through the
    // normal Save path.
    damage(written);
    cMemoryStream stream;
    written.Save(stream);
    // Save leaves the stream at its end; the read must start from the first byte.
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    // Only the load is captured, so the returned log holds just what Load printed.
    testing::internal::CaptureStderr();
    // A refused number does not fail the load; the block as a whole is still accepted.
    EXPECT_TRUE(loaded.Load(stream, 0));
    return testing::internal::GetCapturedStderr();
}

class SavedGameChecks : public ::testing::Test
{
protected:
    void TearDown() override { SingletoneBase::DestroyAll(); }
};

} // namespace

// Each number of a saved game has the range the game serves; a number outside it is refused with a line naming
// the field and the value, and gets a new player's value (an entry goes). Everything else the block held stays.
TEST_F(SavedGameChecks, EachSavedNumberOutsideWhatTheGameServesIsRefusedAndTheRestKept)
{
    struct Case
    {
        const char* why;
        std::function<void(cGameState&)> damage;
        // Judges the loaded state. logged is the text expected after "the saved game: ", or null
        // where no value should be refused.
        std::function<bool(const cGameState&)> expected;
        const char* logged;
    };
    // Ranges named by the logged lines: locations 1 to 40, results 0 to 4, research levels -1 to
    // 3, awards 1 to 11, wealth and research points -1000000000 to 2147483647.
    const Case cases[] = {
        {"an income timer of NaN", [](cGameState& s) { s.m_fIncomeTimer = kNaN; },
         [](const cGameState& s) { return s.m_fIncomeTimer == 0.0f; }, "income_timer is nan"},
        {"an infinite income timer", [](cGameState& s) { s.m_fIncomeTimer = kInfinity; },
         [](const cGameState& s) { return s.m_fIncomeTimer == 0.0f; }, "income_timer is inf"},
        {"an income timer of 1e30", [](cGameState& s) { s.m_fIncomeTimer = 1e30f; },
         [](const cGameState& s) { return s.m_fIncomeTimer == 0.0f; }, "income_timer is 1e+30"},
        {"a negative level time", [](cGameState& s) { s.m_fLevelTime = -1.0f; },
         [](const cGameState& s) { return s.m_fLevelTime == 0.0f; }, "level_time is -1"},
        {"a research time of minus infinity", [](cGameState& s) { s.m_fResearchTime = -kInfinity; },
         [](const cGameState& s) { return s.m_fResearchTime == 0.0f; }, "research_time is -inf"},
        {"a results entry far past the last location",
         [](cGameState& s) { s.m_locations["location2147483645"] = {1, 5}; },
         [](const cGameState& s) { return s.m_locations.size() == 1 && s.m_locations.count("location1"); },
         "locations/location2147483645 is 2147483645, outside 1 to 40"},
        {"an entry that is no location", [](cGameState& s) { s.m_locations["locationX"] = {1, 5}; },
         [](const cGameState& s) { return s.m_locations.size() == 1; }, "locations/locationX is 0"},
        {"a result past gold", [](cGameState& s) { s.m_locations["location3"] = {7, 5}; },
         [](const cGameState& s) { return s.m_locations.at("location3").result == 0; },
         "locations/location3/result is 7, outside 0 to 4"},
        {"tourists past any resort", [](cGameState& s) { s.m_locations["location3"] = {4, INT_MAX}; },
         [](const cGameState& s) {
             const cLocationRecord& record = s.m_locations.at("location3");
             // The result 4 is in range and stays; only the tourist count goes back to 0.
             return record.result == 4 && record.tourists == 0;
         },
         "locations/location3/tourists is 2147483647"},
        {"a research level past three", [](cGameState& s) { s.m_researchLevels = {{"lift", INT_MAX}, {"cafe", 3}}; },
         [](const cGameState& s) { return s.m_researchLevels.at("lift") == -1 && s.m_researchLevels.at("cafe") == 3; },
         "research_levels/lift is 2147483647, outside -1 to 3"},
        {"a research tier that would overflow", [](cGameState& s) { s.m_nResearchTier = INT_MAX; },
         [](const cGameState& s) { return s.m_nResearchTier == 0; }, "research_tier is 2147483647"},
        {"a negative build count", [](cGameState& s) { s.m_buildCounts = {{"hut", -1}}; },
         [](const cGameState& s) { return s.m_buildCounts.at("hut") == 0; }, "build_counts/hut is -1"},
        {"saved tourists that would overflow", [](cGameState& s) { s.m_nSavedTourists = INT_MAX; },
         [](const cGameState& s) { return s.m_nSavedTourists == 0; }, "saved_tourists is 2147483647"},
        {"an award id no award has, and one held twice", [](cGameState& s) { s.m_awards = {3, 99, 3}; },
         [](const cGameState& s) { return s.m_awards == std::vector<int32_t>{3}; }, "awards is 99, outside 1 to 11"},
        {"a goal marker past the three", [](cGameState& s) { s.m_goals["money"] = {"coin", false, 1, 5, 9, ""}; },
         [](const cGameState& s) { return s.m_goals.at("money").kind == 1 && s.m_goals.at("money").target == 5; },
         "goals/money/kind is 9"},
        {"a logo past the list", [](cGameState& s) { s.m_nLogo = 5000; },
         [](const cGameState& s) { return s.m_nLogo == 0; }, "logo is 5000"},
        // A debt no play leaves: one charge past the balance is a price of at most 1,000,000,000. It reads as a
        // new player's 0, so the map still opens what asks for no money.
        {"the least 32-bit wealth", [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::Wealth, INT_MIN); },
         [](const cGameState& s) { return s.GetPurse().GetWealth() == 0; },
         "wealth is -2147483648, outside -1000000000 to 2147483647"},
        {"a debt one past the deepest a charge leaves",
         [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::Wealth, -1'000'000'001); },
         [](const cGameState& s) { return s.GetPurse().GetWealth() == 0; }, "wealth is -1000000001"},
        {"research points no route's price leaves",
         [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::ResearchPoints, INT_MIN); },
         [](const cGameState& s) { return s.GetPurse().GetResearchPoints() == 0; },
         "research_points is -2147483648, outside -1000000000 to 2147483647"},
        // What a play leaves in the purse is kept as it was: the highest wealth and points, a debt a charge left,
        // and the deepest one a charge can leave.
        {"the highest wealth", [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::Wealth, INT_MAX); },
         [](const cGameState& s) { return s.GetPurse().GetWealth() == INT_MAX; }, nullptr},
        {"the most research points", [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::ResearchPoints, INT_MAX); },
         [](const cGameState& s) { return s.GetPurse().GetResearchPoints() == INT_MAX; }, nullptr},
        {"wealth a script lowered", [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::Wealth, -20); },
         [](const cGameState& s) { return s.GetPurse().GetWealth() == -20; }, nullptr},
        {"the deepest debt a charge leaves",
         [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::Wealth, -1'000'000'000); },
         [](const cGameState& s) { return s.GetPurse().GetWealth() == -1'000'000'000; }, nullptr},
        {"points a route's price took past the balance",
         [](cGameState& s) { s.GetPurse().Set(cPurse::eItem::ResearchPoints, -40); },
         [](const cGameState& s) { return s.GetPurse().GetResearchPoints() == -40; }, nullptr},
        {"the last location, a gold result and the largest served times",
         [](cGameState& s) {
             // Values inside the served ranges load as they were and log nothing with "outside".
             s.m_locations["location40"] = {4, 100000};
             s.m_fIncomeTimer = 1e6f;
         },
         [](const cGameState& s) {
             return s.m_locations.at("location40").tourists == 100000 && s.m_fIncomeTimer == 1e6f;
         },
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        cGameState loaded;
        const std::string log = LoadDamaged(c.damage, loaded);
        EXPECT_TRUE(c.expected(loaded));
        // The rest of the player's progress is kept.
        EXPECT_EQ(loaded.m_locations.at("location1").result, 2);
        // Only the awards case changes the list, to {3} once 99 and the second 3 are dropped.
        // Every other case keeps the written award 2.
        EXPECT_EQ(loaded.m_awards.front(), c.logged && std::string(c.logged).starts_with("awards") ? 3 : 2);
        // Cases with a line look for it behind the common prefix. Accepted cases must log no range
        // refusal at all.
        if (c.logged)
            EXPECT_NE(log.find(std::string("the saved game: ") + c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("outside"), std::string::npos) << log;
    }
}
