#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/cGameState.h"
#include "tests/gamekit/cLevelUpkeep.h"
#include "tests/gamekit/cShippedLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The frame step of a slow machine (the frame clock's limit), so that a whole level plays in few frames.
constexpr float kFrameTime = 0.1f;
constexpr int kFramesPerSecond = 10;

// What the player builds, in order: a building type and the field cell its footprint's top-left corner goes on.
struct sOrder
{
    const char* type;
    int cell;
};

// No bound on the game time besides the location's own bronze medal time.
constexpr float kMedalTimeOnly = std::numeric_limits<float>::infinity();
// The first location teaches the round of the game: a new player wins it within ten minutes of game time.
constexpr float kTenMinutes = 600.0f;

// One location as a player plays it: the buildings ordered, a bound on the game time within which the level must be
// won besides its bronze medal time (a win after that time earns no medal), and the bonuses its first pass offers on
// the map.
struct sPlay
{
    const char* location;
    float limit;
    std::vector<sOrder> orders;
    std::vector<std::string> bonuses;
};

void PrintTo(const sPlay& play, std::ostream* out)
{
    *out << play.location;
}

// The game's own content played without a window (cShippedLocation), a player acting once a second of game time.
// The player builds the orders through the level's own placement calls when the supplies cover them, buys
// materials and workers with the money when they do not, repairs what breaks down and calls the helicopter for
// every drowning tourist.
class cLocationPlayer
{
public:
    explicit cLocationPlayer(const sPlay& play) : m_play(play) {}

    // False when the location could not be made or has no field (the test fails, showing the log).
    bool Start()
    {
        if (!m_location.Start(m_play.location))
            return false;
        m_level = &m_location.GetLevel();
        m_upkeep.emplace(m_location.GetPanel(), m_state, 0);
        return true;
    }

    // Reads the goals, lets the level run and plays until it is won or the time is up. True when it was won.
    bool Play()
    {
        if (!m_location.WaitForGoals(kFrameTime))
            return false;
        m_startMoney = m_state.GetLedger().GetMoney();
        m_medalTime = m_level->GetGoalsSide().GetMedalTime(cGoalsLevel::MEDAL_BRONZE);
        const float limit = std::min(m_play.limit, m_medalTime);
        m_location.CloseGoals(kFrameTime);
        // Frame by frame: a completed level ends, and goes, some frames later.
        bool completed = false;
        while (!completed && m_state.m_fLevelTime < limit)
        {
            Act();
            for (int frame = 0; frame < kFramesPerSecond && !completed; ++frame)
            {
                m_location.GetKit().Step(kFrameTime);
                completed = m_level->GetCompletion().IsCompleted();
            }
        }
        return completed;
    }

    float GetLevelTime() const { return m_state.m_fLevelTime; }
    const cGameState& GetState() const { return m_state; }
    cLevel& GetLevel() const { return *m_level; }
    size_t GetOrdersBuilt() const { return m_next; }
    int GetRescues() const { return m_rescues; }
    int GetRepairs() const { return m_repairs; }
    int GetPurchases() const { return m_upkeep ? m_upkeep->GetPurchases() : 0; }
    int32_t GetStartMoney() const { return m_startMoney; }
    // The bronze medal time the settings file gave the level.
    float GetMedalTime() const { return m_medalTime; }

private:
    void Act()
    {
        if (m_level->GetRescue().Start())
            ++m_rescues;
        m_repairs += m_upkeep->Repair(m_level->GetGrid());
        if (m_next < m_play.orders.size() && Build(m_play.orders[m_next]))
            ++m_next;
    }

    bool Build(const sOrder& order)
    {
        const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(order.type);
        if (!type)
            return false;
        if (CanAffordBuilding(order.type) != eAffordable::Yes)
        {
            m_upkeep->BuySupplies(type->m_materials, type->m_worker);
            return false;
        }
        cFieldGrid& grid = m_level->GetGrid();
        const int x = order.cell % grid.GetWidth();
        const int y = order.cell / grid.GetWidth();
        if (!grid.CheckPlacement({x, y, x + type->m_sizeX, y + type->m_sizeY}, *type))
        {
            ADD_FAILURE() << m_play.location << ": " << order.type << " does not fit at cell " << order.cell;
            m_next = m_play.orders.size();
            return false;
        }
        return grid.PlaceBuilding(order.cell, order.type, false) != nullptr;
    }

    const sPlay& m_play;
    cShippedLocation m_location;
    cGameState& m_state = m_location.GetState();
    cLevel* m_level = nullptr;
    // Repairs and supplies; a lot may spend the last coin.
    std::optional<cLevelUpkeep> m_upkeep;
    size_t m_next = 0;
    int m_rescues = 0;
    int m_repairs = 0;
    int32_t m_startMoney = 0;
    float m_medalTime = 0.0f;
    std::optional<cScopedService<cResearchButtons>> m_installedResearch;
};

const std::vector<sPlay>& Plays()
{
    static const std::vector<sPlay> plays = {
        {"location1", kTenMinutes, {{"hotel_button_0", 245}, {"income_button_0", 267}}, {"try_house"}},
        {"location2", kMedalTimeOnly,
         {{"raiting_button_0", 32}, {"hotel_button_0", 101}, {"income_button_0", 103}}, {}},
        {"location3", kMedalTimeOnly,
         {{"raiting_button_0", 96}, {"hotel_button_0", 2}, {"hotel_button_0", 4}, {"hotel_button_0", 50},
          {"income_button_0", 172}, {"income_button_0", 124}}, {}},
        {"location4", kMedalTimeOnly,
         {{"raiting_button_0", 4}, {"raiting_button_0", 6}, {"hotel_button_0", 66}, {"hotel_button_0", 68},
          {"hotel_button_0", 70}, {"hotel_button_0", 10}, {"income_button_0", 116}, {"income_button_0", 145}}, {}},
        {"location5", kMedalTimeOnly,
         {{"raiting_button_0", 14}, {"raiting_button_0", 16}, {"hotel_button_0", 66}, {"hotel_button_0", 92},
          {"hotel_button_0", 70}, {"hotel_button_0", 86}, {"income_button_0", 68}, {"income_button_0", 108}}, {}},
        {"location6", kMedalTimeOnly,
         {{"raiting_button_0", 6}, {"raiting_button_0", 66}, {"hotel_button_0", 8}, {"hotel_button_0", 10},
          {"hotel_button_0", 12}, {"hotel_button_0", 14}, {"hotel_button_0", 16}, {"hotel_button_0", 56},
          {"hotel_button_0", 58}, {"income_button_0", 60}, {"income_button_0", 62}, {"income_button_0", 196}}, {}},
    };
    return plays;
}

class LocationBalanceTest : public ::testing::TestWithParam<sPlay>
{
};

TEST_P(LocationBalanceTest, ASensiblePlayerWinsTheLocationInTime)
{
    const sPlay& play = GetParam();
    cLocationPlayer player(play);
    CaptureStderr();
    const bool started = player.Start();
    const bool won = started && player.Play();
    const std::string log = GetCapturedStderr();
    ASSERT_TRUE(started) << log;
    EXPECT_EQ(log.find("left out"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error: Script"), std::string::npos) << log;
    EXPECT_GT(player.GetStartMoney(), 0) << "the settings file gave the level no money\n" << log;
    EXPECT_EQ(player.GetOrdersBuilt(), play.orders.size()) << log;
    EXPECT_GT(player.GetMedalTime(), 0.0f) << "the settings file gave the level no medal time\n" << log;
    EXPECT_TRUE(won) << "not won after " << player.GetLevelTime() << " s\n" << log;
    EXPECT_LT(player.GetLevelTime(), player.GetMedalTime()) << "a win without a medal";
    EXPECT_LT(player.GetLevelTime(), play.limit);
    EXPECT_EQ(cShippedLocation::GetBonuses(), play.bonuses);
    std::cout << play.location << ": won after " << player.GetLevelTime() << " s (bronze medal time "
              << player.GetMedalTime() << " s) with " << player.GetRescues()
              << " rescues and " << player.GetRepairs() << " repairs, " << player.GetPurchases()
              << " purchases, money " << player.GetState().GetLedger().GetMoney() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationBalanceTest, ::testing::ValuesIn(Plays()),
                         [](const testing::TestParamInfo<sPlay>& info) { return std::string(info.param.location); });

// The cells of one line of the campaign table, quoted cells keeping their commas.
std::vector<std::string> TableCells(const std::string& line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (char c : line)
    {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Every location whose script is written by hand is played above; the generated ones are played by the scripted
// player of the whole-campaign check.
TEST(CampaignBalanceTest, EveryHandWrittenLocationIsPlayed)
{
    std::ifstream table(FM_SOURCE_DIR "/content/campaign/locations.csv");
    ASSERT_TRUE(table) << "the campaign table is missing";
    std::set<std::string> handWritten;
    for (std::string line; std::getline(table, line);)
    {
        const std::vector<std::string> cells = TableCells(line);
        if (cells.size() > 4 && cells[4] == "own")
            handWritten.insert("location" + cells[0]);
    }
    std::set<std::string> played;
    for (const sPlay& play : Plays())
        played.insert(play.location);
    EXPECT_EQ(played, handWritten);
}

} // namespace
