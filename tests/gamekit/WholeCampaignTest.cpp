#include "game/buildings/BuildingConfigResearch.h"
#include "game/progress/AwardTable.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cCampaignPlayer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The characters of a failing location's log shown with the failure.
constexpr size_t kLogTail = 4000;

// Every step of the campaign takes this seed: the run is the same on every machine.
constexpr uint32_t kCampaignSeed = 20261215;

// The saved results of the medals: 4 gold, 3 silver, 2 bronze, 1 passed; -1 for a word that names none.
int ResultOfMedalName(const std::string& medal)
{
    static const std::map<std::string, int> results = {
        {"gold", 4}, {"silver", 3}, {"bronze", 2}, {"passed", 1}, {"none", 1}};
    const auto found = results.find(medal);
    return found == results.end() ? -1 : found->second;
}

// The cells of a delimited row; a cell in double quotes may hold the separator, and "" inside one is a quote.
std::vector<std::string> SplitRow(const std::string& line, char separator)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t at = 0; at < line.size(); ++at)
    {
        const char c = line[at];
        if (c == '"' && quoted && at + 1 < line.size() && line[at + 1] == '"')
            cells.back() += line[++at];
        else if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    for (std::string& cell : cells)
    {
        const size_t first = cell.find_first_not_of(" \t\r");
        cell = first == std::string::npos ? std::string() : cell.substr(first, cell.find_last_not_of(" \t\r") - first + 1);
    }
    return cells;
}

// The next line that is not a comment ("#" first); false at the end.
bool ReadTableLine(std::istream& file, std::string& line)
{
    while (std::getline(file, line))
        if (line.empty() || line[0] != '#')
            return true;
    return false;
}

// One column of the campaign table (a delimited text file in content/campaign whose header, the first line not a
// "#" comment, names the columns, the location in a column "location", "name" or "number"; a number stands for
// "location<number>"), each location's cell of it.
std::map<std::string, std::string> ReadTableColumn(const std::filesystem::path& folder, const std::string& wanted)
{
    std::map<std::string, std::string> column;
    if (!std::filesystem::is_directory(folder))
        return column;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream file(entry.path());
        std::string header;
        if (!ReadTableLine(file, header) || header.find(wanted) == std::string::npos)
            continue;
        const char separator = header.find('\t') != std::string::npos  ? '\t'
                               : header.find('|') != std::string::npos ? '|'
                               : header.find(';') != std::string::npos ? ';'
                                                                       : ',';
        const std::vector<std::string> columns = SplitRow(header, separator);
        size_t wantedColumn = columns.size(), nameColumn = columns.size();
        for (size_t at = 0; at < columns.size(); ++at)
        {
            if (columns[at] == wanted)
                wantedColumn = at;
            else if (nameColumn == columns.size() &&
                     (columns[at] == "location" || columns[at] == "name" || columns[at] == "number"))
                nameColumn = at;
        }
        if (wantedColumn == columns.size() || nameColumn == columns.size())
            continue;
        for (std::string line; ReadTableLine(file, line);)
        {
            const std::vector<std::string> cells = SplitRow(line, separator);
            if (cells.size() <= std::max(wantedColumn, nameColumn) || cells[nameColumn].empty())
                continue;
            std::string name = cells[nameColumn];
            if (name.find_first_not_of("0123456789") == std::string::npos)
                name = "location" + name;
            column[name] = cells[wantedColumn];
        }
    }
    return column;
}

// The medal each location's design expects a sensible player to reach: the table's column "medal". A location
// the table does not name expects gold: its settings give a gold time, which a sensible player reaches. A medal
// word the game has no medal for reads as -1, which the check refuses.
std::map<std::string, int> ReadDesignMedals(const std::filesystem::path& folder)
{
    std::map<std::string, int> medals;
    for (const auto& [name, medal] : ReadTableColumn(folder, "medal"))
        medals[name] = ResultOfMedalName(medal);
    return medals;
}

const char* MedalName(int result)
{
    static const char* const names[] = {"not passed", "passed without a medal", "bronze", "silver", "gold"};
    return result >= 0 && result <= 4 ? names[result] : "?";
}

std::string Describe(const sLocationOutcome& outcome)
{
    std::ostringstream out;
    out << outcome.location << ": " << (outcome.won ? "won" : "not won") << " after " << int(outcome.levelTime)
        << " s (gold " << outcome.medalTimes[0] << ", silver " << outcome.medalTimes[1] << ", bronze "
        << outcome.medalTimes[2] << "), " << MedalName(outcome.result) << "; map wait " << int(outcome.mapWait)
        << " s, " << outcome.researches << " researches, " << outcome.built << " built, " << outcome.upgrades
        << " upgrades, " << outcome.offersBought << " offers bought, " << outcome.repairs << " repairs, "
        << outcome.rescues << " rescues";
    if (!outcome.closedBy.empty())
        out << "; closed by: " << outcome.closedBy;
    if (!outcome.openGoals.empty())
        out << "; goals open: " << outcome.openGoals;
    else if (!outcome.openAtGold.empty())
        out << "; goals open at the gold time: " << outcome.openAtGold;
    return out.str();
}

// The location's expected medal: the design table's, gold for a location the table does not name.
int DesignMedal(const std::map<std::string, int>& design, const std::string& location)
{
    const auto expected = design.find(location);
    return expected == design.end() ? 4 : expected->second;
}

// The next location played and held to its design medal; false (the failure reported) when the campaign cannot go
// on past it.
bool PlayAndCheck(cCampaignPlayer& player, const std::string& location, const std::map<std::string, int>& design)
{
    CaptureStderr();
    const sLocationOutcome outcome = player.Play(location);
    const std::string log = GetCapturedStderr();
    std::cout << Describe(outcome) << "\n";
    // The game's log of a location that fails the check, its last lines: what the level did at the end.
    const std::string tail = log.substr(log.size() - std::min(log.size(), kLogTail));
    const int medal = DesignMedal(design, location);
    EXPECT_GT(medal, 0) << "the campaign table's medal for " << location << " is none of gold, silver, bronze, none";
    EXPECT_TRUE(outcome.opened) << location << " never opened on the map\n" << Describe(outcome) << "\n" << tail;
    EXPECT_TRUE(!outcome.opened || outcome.started) << location << " could not be started\n" << tail;
    EXPECT_TRUE(!outcome.started || outcome.won) << Describe(outcome) << "\n" << tail;
    EXPECT_GE(outcome.result, medal) << location << " expects " << MedalName(medal) << "\n" << Describe(outcome);
    return medal > 0 && outcome.won;
}

// A new player plays the whole campaign in order, carried from location to location by the saved game: every
// location opens on the map and is won with at least the medal its design expects, and by the end of the campaign
// every award is held.
TEST(WholeCampaignTest, ANewPlayerWinsEveryLocationInOrderWithItsDesignMedal)
{
    const std::vector<std::string> campaign = cCampaignPlayer::ReadCampaign();
    ASSERT_FALSE(campaign.empty()) << "levels_desc.xml lists no location";
    const std::map<std::string, int> design = ReadDesignMedals(FM_SOURCE_DIR "/content/campaign");
    cCampaignPlayer player(kCampaignSeed);
    for (const std::string& location : campaign)
        if (!PlayAndCheck(player, location, design))
            return;
    cGameState state;
    ASSERT_TRUE(player.LoadProgress(state));
    EXPECT_EQ(state.GetLastPassedLocation(), int(campaign.size()));
    // The awards for twenty golds and for every location need the whole campaign.
    if (campaign.size() < size_t(cGameState::kLastLocation))
    {
        std::cout << "The campaign has " << campaign.size() << " locations of " << cGameState::kLastLocation
                  << ": the awards are checked once it is whole\n";
        return;
    }
    std::ostringstream counts;
    counts << state.m_nSavedTourists << " tourists saved;";
    for (const auto& [type, count] : state.m_buildCounts)
        counts << " " << type << " " << count;
    for (int id = 1; id <= kAwardCount; ++id)
        EXPECT_TRUE(state.HasAward(id)) << "the award " << AwardName(id - 1) << " was not earned: " << counts.str();
}

// The locations one entry of the second player's check plays, 1-based in campaign order.
struct sShard
{
    size_t first;
    size_t last;
};

std::string ShardName(const testing::TestParamInfo<sShard>& info)
{
    return "locations" + std::to_string(info.param.first) + "to" + std::to_string(info.param.last);
}

class SecondPlayerCampaignTest : public ::testing::TestWithParam<sShard>
{
};

// A player who builds the runner-up types of each kind and has an upgrade running at every scripted breakdown
// (the named building busy when it fires) wins each location with its design medal as well. An entry plays its
// locations in order, starting from the saved game of a player who won the ones before it with their design medals
// and the tourists their goals ask (their map visits played, their levels not), so the entries run side by side.
TEST_P(SecondPlayerCampaignTest, AnotherBuildOrderWithUpgradesAtBreakdownsWinsWithTheDesignMedal)
{
    const std::vector<std::string> campaign = cCampaignPlayer::ReadCampaign();
    ASSERT_GE(campaign.size(), GetParam().last) << "levels_desc.xml lists fewer locations";
    const std::filesystem::path table = FM_SOURCE_DIR "/content/campaign";
    const std::map<std::string, int> design = ReadDesignMedals(table);
    const std::map<std::string, std::string> goals = ReadTableColumn(table, "goals");
    cCampaignPlayer player(kCampaignSeed, cResortPlayer::eStyle::SECOND_CHOICE_UPGRADING_AT_BREAKDOWNS);
    for (size_t at = 0; at + 1 < GetParam().first; ++at)
    {
        const std::string& location = campaign[at];
        const auto row = goals.find(location);
        std::smatch tourists;
        const bool counted = row != goals.end() && std::regex_search(row->second, tourists, std::regex("tourists (\\d+)"));
        CaptureStderr();
        const bool passed = player.Pass(location, DesignMedal(design, location), counted ? std::stoi(tourists[1]) : 0);
        const std::string log = GetCapturedStderr();
        ASSERT_TRUE(passed) << location << " never opened on the map\n" << log.substr(log.size() - std::min(log.size(), kLogTail));
    }
    for (size_t at = GetParam().first - 1; at < GetParam().last; ++at)
        if (!PlayAndCheck(player, campaign[at], design))
            return;
}

INSTANTIATE_TEST_SUITE_P(Shards, SecondPlayerCampaignTest,
                         ::testing::Values(sShard{1, 5}, sShard{6, 10}, sShard{11, 15}, sShard{16, 20}, sShard{21, 25},
                                           sShard{26, 30}, sShard{31, 35}, sShard{36, 40}),
                         ShardName);

// The campaign table's medal column, found by its header whatever the separator, names the location by name or
// number; the first of the name columns counts, and a word outside the medals reads as -1.
TEST(WholeCampaignTest, TheDesignMedalsComeFromTheCampaignTablesMedalColumn)
{
    const struct
    {
        const char* table;
        std::map<std::string, int> medals;
    } cases[] = {
        {"# the table\nlocation,tagline,medal\n1,\"quiet, \"\"white\"\"\",gold\n# a note\n2,steep,passed\n",
         {{"location1", 4}, {"location2", 1}}},
        {"location,island,medal\nlocation1,0,gold\nlocation2,0,silver\n", {{"location1", 4}, {"location2", 3}}},
        {"number\tmedal\tname\n7\tbronze\tLake\n8\tnone\tRidge\n", {{"location7", 2}, {"location8", 1}}},
        {"name | medal\nlocation9 | platinum\n", {{"location9", -1}}},
        {"location,island\nlocation1,0\n", {}},
    };
    for (const auto& table : cases)
    {
        SCOPED_TRACE(table.table);
        TempDir folder;
        folder.Write("locations.csv", table.table);
        folder.Write("README.md", "The medal each location expects.\n");
        EXPECT_EQ(ReadDesignMedals(folder.Path()), table.medals);
    }
}

// On the map the research the next location asks is bought first, the rest of the points are kept for the research
// a later location asks, the player waits for the research to finish, and the island's route is bought as soon as
// the wealth covers it. location6 asks hotel_button_0#1 (400 points, 60 s) and the route of island 1 (1500);
// location11 asks income_button_0#1, so the other 250 points wait for it rather than buying mat_1 (250 points).
// Gold on location1..5 brings 300 + 360 + 420 + 480 + 600 = 2160 every 30 s.
TEST(WholeCampaignTest, TheMapResearchesWhatTheLocationAsksFirstAndBuysTheRouteWithTheWealth)
{
    cCampaignPlayer player(kCampaignSeed);
    {
        cScopedService<cResearchButtons> research(ResearchButtonsSlot(), &BuildingConfigResearch());
        cGameState state;
        for (int number = 1; number <= 5; ++number)
            state.m_locations["location" + std::to_string(number)].result = 4;
        state.GetPurse().Set(cPurse::eItem::ResearchPoints, 650);
        player.SaveProgress(state);
    }
    sLocationOutcome outcome;
    ASSERT_TRUE(player.VisitMap("location6", outcome));
    EXPECT_EQ(outcome.researches, 1);
    // One research of 60 s; the income's second period falls at the end.
    EXPECT_NEAR(outcome.mapWait, 60.0f, 0.2f);
    cScopedService<cResearchButtons> research(ResearchButtonsSlot(), &BuildingConfigResearch());
    cGameState state;
    ASSERT_TRUE(player.LoadProgress(state));
    EXPECT_EQ(state.GetResearchLevel("hotel_button_0"), 1);
    EXPECT_EQ(state.GetResearchLevel("mat"), 0);
    EXPECT_EQ(state.GetResearchLevel("str"), 0);
    EXPECT_EQ(state.GetResearchLevel("route"), 1);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 250);
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_EQ(state.GetPurse().GetWealth() % 2160, 2160 - 1500);
}

} // namespace
