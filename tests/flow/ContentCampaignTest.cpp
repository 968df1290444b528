#include "engine/core/xml/cXmlDocument.h"
#include "game/level/LevelSettingsReader.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioActionRegistry.h"
#include "tests/level/cRecordingSettingsLevel.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The campaign as shipped: the files scripts/make-campaign.py writes are the ones its sources in content/campaign/
// make, and every location holds to what a player meets on the map and in the level: its settings read cleanly,
// its scene, script and texts are there, every building it offers has room a walk from its road, and what opens
// it is within reach of a player who passed the locations before it with their design medals.
constexpr int kCampaignLength = 40;
constexpr int kFieldWidth = 24;
constexpr int kFieldHeight = 16;

std::string ContentFile(const std::string& path)
{
    return ReadWholeFile(std::string(FM_SOURCE_DIR "/") + path);
}

struct sContentXml
{
    explicit sContentXml(const std::string& path) { parsed = document.ParseText(ContentFile(path), path); }
    cXmlDocument document;
    bool parsed = false;
};

const cXmlNode* Element(const cXmlNode* node, const std::string& name)
{
    for (const cXmlNode* child = node ? node->firstChild : nullptr; child; child = child->next)
        if (child->name == name)
            return child;
    return nullptr;
}

std::vector<const cXmlNode*> Elements(const cXmlNode* node)
{
    std::vector<const cXmlNode*> children;
    for (const cXmlNode* child = node ? node->firstChild : nullptr; child; child = child->next)
        children.push_back(child);
    return children;
}

std::string Text(const cXmlNode* node, const char* name)
{
    return cXmlNode::GetAttributeString(node, name, "");
}

int Number(const cXmlNode* node, const char* name, int fallback)
{
    const std::string text = Text(node, name);
    return text.empty() ? fallback : std::stoi(text);
}

std::vector<int> Numbers(std::string text)
{
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream in(text);
    std::vector<int> numbers;
    for (double value = 0; in >> value;)
        numbers.push_back(int(std::lround(value)));
    return numbers;
}

std::string LocationName(int number)
{
    return "location" + std::to_string(number);
}

// The rows of content/campaign/locations.csv by column name (quoted fields may hold commas; "#" lines are notes).
std::vector<std::map<std::string, std::string>> CampaignTable()
{
    std::istringstream in(ContentFile("content/campaign/locations.csv"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i)
        {
            const char c = line[i];
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    std::vector<std::map<std::string, std::string>> table;
    for (size_t r = 1; r < rows.size(); ++r)
    {
        std::map<std::string, std::string>& row = table.emplace_back();
        for (size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c)
            row[rows[0][c]] = rows[r][c];
    }
    return table;
}

// What the game's own files say of each building type and research.
struct sBuildingRules
{
    sBuildingRules()
    {
        const sContentXml config("content/data/building_config.xml");
        for (const cXmlNode* type : Elements(Element(&config.document.root, "building_config")))
        {
            const std::vector<int> size = Numbers(Text(type, "size"));
            if (size.size() == 2)
                sizes[Text(type, "name")] = {size[0], size[1]};
        }
        for (const cXmlNode* research : Elements(Element(&config.document.root, "researches")))
        {
            if (research->name != "research")
                continue;
            sResearch& entry = researches[Text(research, "building")];
            entry.points = Number(research, "money_time", 0);
            entry.price = Number(research, "money_fast", 0);
            for (int i = 0; !Text(research, ("building_" + std::to_string(i)).c_str()).empty(); ++i)
                entry.needs.push_back(Text(research, ("building_" + std::to_string(i)).c_str()));
        }
    }
    // A type's footprint; a plot of ground is named by its size ("ground_3_3").
    std::pair<int, int> Size(const std::string& type) const
    {
        if (type.rfind("ground_", 0) == 0)
        {
            std::string cells = type.substr(7);
            std::replace(cells.begin(), cells.end(), '_', ' ');
            const std::vector<int> size = Numbers(cells);
            return size.size() == 2 ? std::pair{size[0], size[1]} : std::pair{0, 0};
        }
        const auto found = sizes.find(type);
        return found == sizes.end() ? std::pair{0, 0} : found->second;
    }
    struct sResearch
    {
        int points = 0;
        int price = 0;
        std::vector<std::string> needs;
    };
    std::map<std::string, std::pair<int, int>> sizes;
    std::map<std::string, sResearch> researches;
};

const sBuildingRules& Rules()
{
    static const sBuildingRules rules;
    return rules;
}

TEST(ContentCampaignTest, TheCommittedFilesAreWhatTheCampaignSourcesMake)
{
    const TempDir folder;
    ChildProcess::Options options;
    options.args = {"python3", FM_SOURCE_DIR "/scripts/make-campaign.py", "--check"};
    options.stderrFile = folder.Str() + "/stderr.txt";
    int exitCode = -1;
    ChildProcess::Capture(options, 120.0, exitCode);
    EXPECT_EQ(exitCode, 0) << "run scripts/make-campaign.py and commit what it writes:\n"
                           << ReadWholeFile(options.stderrFile);
}

// A field as its settings file sets it up: the cells' marks and the footprints of the buildings standing.
struct sField
{
    explicit sField(const cXmlNode* root)
    {
        for (const cXmlNode* cell : Elements(Element(root, "cells")))
        {
            const int index = Number(cell, "index", -1);
            if (index < 0 || index >= kFieldWidth * kFieldHeight)
                continue;
            blocked[size_t(index)] = Text(cell, "unavailable") == "True";
            water[size_t(index)] = Text(cell, "water") == "True";
            taken[size_t(index)] = Text(cell, "road") == "True";
            if (Text(cell, "work") == "True")
                work.push_back(index);
        }
        for (const cXmlNode* building : Elements(Element(root, "buildings")))
        {
            const int index = Number(building, "index", 0);
            const auto [width, height] = Rules().Size(Text(building, "type"));
            for (int y = index / kFieldWidth; y < index / kFieldWidth + height && y < kFieldHeight; ++y)
                for (int x = index % kFieldWidth; x < index % kFieldWidth + width && x < kFieldWidth; ++x)
                    taken[size_t(x + kFieldWidth * y)] = true;
        }
    }

    // The cells a walk from the work road reaches: walkers cross roads, ground and buildings, never water or a
    // blocked cell.
    std::vector<bool> Reached() const
    {
        std::vector<bool> reached(size_t(kFieldWidth * kFieldHeight), false);
        std::vector<int> todo = work;
        while (!todo.empty())
        {
            const int cell = todo.back();
            todo.pop_back();
            if (reached[size_t(cell)] || blocked[size_t(cell)] || water[size_t(cell)])
                continue;
            reached[size_t(cell)] = true;
            const int x = cell % kFieldWidth;
            const int y = cell / kFieldWidth;
            if (x > 0)
                todo.push_back(cell - 1);
            if (x + 1 < kFieldWidth)
                todo.push_back(cell + 1);
            if (y > 0)
                todo.push_back(cell - kFieldWidth);
            if (y + 1 < kFieldHeight)
                todo.push_back(cell + kFieldWidth);
        }
        return reached;
    }

    // Whether a building of the footprint fits somewhere on free land that the walk reaches.
    bool HasRoomFor(std::pair<int, int> size, const std::vector<bool>& reached) const
    {
        for (int top = 0; top + size.second <= kFieldHeight; ++top)
            for (int left = 0; left + size.first <= kFieldWidth; ++left)
            {
                bool fits = true;
                for (int y = top; y < top + size.second && fits; ++y)
                    for (int x = left; x < left + size.first && fits; ++x)
                    {
                        const size_t cell = size_t(x + kFieldWidth * y);
                        fits = reached[cell] && !taken[cell];
                    }
                if (fits)
                    return true;
            }
        return false;
    }

    std::vector<bool> blocked = std::vector<bool>(size_t(kFieldWidth * kFieldHeight), false);
    std::vector<bool> water = std::vector<bool>(size_t(kFieldWidth * kFieldHeight), false);
    std::vector<bool> taken = std::vector<bool>(size_t(kFieldWidth * kFieldHeight), false);
    std::vector<int> work;
};

// What a player who passed every location before this one with its design medal holds on arriving at it.
struct sCampaignProgress
{
    int incomeTotal = 0;
    int touristTotal = 0;
    // The wealth the income total earns while the player plays (every 30 seconds), counting only half of each
    // location's gold time, less the routes bought.
    long long wealth = 0;
    int researchPoints = 0;
    std::set<std::string> researched;
};

int MedalIndex(const std::string& medal)
{
    const std::vector<std::string> medals = {"none", "bronze", "silver", "gold"};
    return int(std::find(medals.begin(), medals.end(), medal) - medals.begin());
}

// The research points a research and the ones it needs (not done yet) cost, marking them done.
int ResearchCost(const std::string& key, std::set<std::string>& done)
{
    if (done.count(key))
        return 0;
    const auto found = Rules().researches.find(key);
    if (found == Rules().researches.end())
        return 1 << 24;
    done.insert(key);
    int cost = found->second.points;
    for (const std::string& need : found->second.needs)
        cost += ResearchCost(need, done);
    return cost;
}

class ContentCampaignLocationTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = (RegisterScenarioActions(cScenarioActionRegistry::GetInstance()), true);
        (void)registered;
    }

    std::string Name() const { return LocationName(GetParam()); }
};

TEST_P(ContentCampaignLocationTest, ItsSettingsReadCleanlyWithTheGamesReader)
{
    const sContentXml settings("content/data/" + Name() + "_settings.xml");
    ASSERT_TRUE(settings.parsed);
    const cXmlNode* root = &settings.document.root;
    cRecordingSettingsLevel level;
    level.width = kFieldWidth;
    level.cellCount = kFieldWidth * kFieldHeight;
    ReadLevelSettings(&settings.document.root, level, Name() + "_settings.xml");
    const auto called = [&](const std::string& line) {
        return std::find(level.calls.begin(), level.calls.end(), line) != level.calls.end();
    };
    // A value the reader refuses never reaches the level: each one it takes is a call of its own.
    for (const cXmlNode* attribute = Element(root, "settings")->firstAttribute; attribute; attribute = attribute->next)
        EXPECT_TRUE(called("level " + std::string(attribute->name) + "=" + std::string(attribute->value)))
            << std::string(attribute->name);
    for (const cXmlNode* type : Elements(Element(root, "available_building_types")))
    {
        EXPECT_TRUE(called("offer " + Text(type, "name")));
        EXPECT_NE(Rules().Size(Text(type, "name")).first, 0) << Text(type, "name") << " is no building type";
    }
    for (const cXmlNode* building : Elements(Element(root, "buildings")))
    {
        EXPECT_TRUE(called("place " + Text(building, "index") + " " + Text(building, "type")));
        EXPECT_NE(Rules().Size(Text(building, "type")).first, 0) << Text(building, "type");
    }
    std::set<std::pair<std::string, std::string>> moments;
    for (const cXmlNode* event : Elements(Element(root, "events")))
        moments.insert({Text(event, "time"), Text(event, "type")});
    EXPECT_EQ(level.events.size(), moments.size()) << "an event was refused";
    const std::vector<int> work = sField(root).work;
    ASSERT_FALSE(work.empty()) << "no road where the work cars start";
    for (const int cell : work)
    {
        const int x = cell % kFieldWidth;
        const int y = cell / kFieldWidth;
        EXPECT_TRUE(called("work " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 1) + "," +
                           std::to_string(y + 1)));
    }
}

TEST_P(ContentCampaignLocationTest, ItsSceneScriptAndTextsArePresent)
{
    const sContentXml scene("content/data/scenes/" + Name() + ".rscene");
    ASSERT_TRUE(scene.parsed);
    EXPECT_EQ(scene.document.root.name, Name());
    bool field = false;
    for (const cXmlNode* child : Elements(&scene.document.root))
        field = field || Text(child, "name") == "field";
    EXPECT_TRUE(field) << "the level finds its grid under \"field\"";

    const std::string script = ContentFile("content/data/scripts/" + Name() + ".lua");
    ASSERT_FALSE(script.empty());
    EXPECT_TRUE(script.find("\"" + Name() + "_settings\"") != std::string::npos ||
                script.find("location = \"" + Name() + "\"") != std::string::npos)
        << "the script reads the location's own settings";

    const std::string texts = ContentFile("content/localization.en/texts.xml");
    EXPECT_NE(texts.find("<phrase name=\"" + Name() + "_name\""), std::string::npos);
    const size_t group = texts.find("<group name=\"" + Name() + "\">", texts.find("<group name=\"goals\">"));
    ASSERT_NE(group, std::string::npos) << "the goals window's texts of " << Name();
    const std::string goalTexts = texts.substr(group, texts.find("</group>", group) - group);
    const std::regex goal("\\{name = \"(\\w+)\", icon");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), goal); it != std::sregex_iterator(); ++it)
        EXPECT_NE(goalTexts.find("<phrase name=\"" + (*it)[1].str() + "\""), std::string::npos) << (*it)[1].str();
}

// A goal of repairs is reached by any build order: each moment of scripted breakdowns ends with the target "any"
// (one of the player's buildings when the named types are missing or busy), and more moments than the goal counts
// come at least 30 s before the gold time, so one breakdown that hits nothing leaves the gold medal in reach. A
// hand-written script that breaks a building itself counts as one moment.
TEST_P(ContentCampaignLocationTest, ARepairsGoalHasBreakdownsToSpareBeforeTheGoldTime)
{
    const std::string script = ContentFile("content/data/scripts/" + Name() + ".lua");
    std::smatch goal;
    if (!std::regex_search(script, goal, std::regex("\\{name = \"repairs\",[^}]*target = (\\d+)")))
        return;
    const sContentXml settings("content/data/" + Name() + "_settings.xml");
    ASSERT_TRUE(settings.parsed);
    const int gold = std::stoi(Text(Element(&settings.document.root, "settings"), "gold_time"));
    std::map<int, std::string> lastTarget;
    for (const cXmlNode* event : Elements(Element(&settings.document.root, "events")))
        if (Text(event, "type") == "breakdown")
            lastTarget[std::stoi(Text(event, "time"))] = Text(event, "target");
    int early = script.find("break_building(") != std::string::npos ? 1 : 0;
    for (const auto& [time, target] : lastTarget)
    {
        EXPECT_EQ(target, "any") << "the breakdowns at " << time << " s";
        early += time + 30 <= gold;
    }
    EXPECT_GT(early, std::stoi(goal[1].str())) << "breakdowns at least 30 s before the gold time " << gold << " s";
}

TEST_P(ContentCampaignLocationTest, EveryOfferedBuildingHasFreeCellsAWalkFromTheRoad)
{
    const sContentXml settings("content/data/" + Name() + "_settings.xml");
    ASSERT_TRUE(settings.parsed);
    const cXmlNode* root = &settings.document.root;
    const sField field(root);
    ASSERT_FALSE(field.work.empty()) << "no road where the work cars start";
    const std::vector<bool> reached = field.Reached();
    for (const cXmlNode* type : Elements(Element(root, "available_building_types")))
        EXPECT_TRUE(field.HasRoomFor(Rules().Size(Text(type, "name")), reached)) << Text(type, "name");
    // Every building and plot standing at the start can be reached too: its repairs and its sale need it.
    for (const cXmlNode* building : Elements(Element(root, "buildings")))
        EXPECT_TRUE(reached[size_t(Number(building, "index", 0))]) << Text(building, "type") << " at "
                                                                   << Text(building, "index");
}

// The requirements of every location against what the ones before it give a player who reached their design
// medals: the level before it, the route to its island, its researches, the tourist and income totals, the wealth.
TEST(ContentCampaignTest, EveryLocationOpensWithWhatTheLocationsBeforeItGive)
{
    const auto table = CampaignTable();
    ASSERT_EQ(table.size(), size_t(kCampaignLength));
    sCampaignProgress progress;
    int island = 0;
    for (int number = 1; number <= kCampaignLength; ++number)
    {
        SCOPED_TRACE(LocationName(number));
        const auto& row = table[size_t(number - 1)];
        const sContentXml file("content/data/locations/" + LocationName(number) + ".xml");
        ASSERT_TRUE(file.parsed);
        const cXmlNode* root = &file.document.root;
        const cXmlNode* availability = Element(root, "availability");
        EXPECT_EQ(Number(availability, "level", -1), number - 1 == 0 ? -1 : number - 1);
        const int at = Number(availability, "island", 0);
        EXPECT_TRUE(at == island || at == island + 1) << "the islands come one after the other";
        if (at != island)
        {
            const auto route = Rules().researches.find("route_" + std::to_string(at));
            ASSERT_NE(route, Rules().researches.end()) << "the route to island " << at;
            progress.wealth -= route->second.price;
            EXPECT_GE(progress.wealth, 0) << "the route to island " << at << " costs more than the wealth";
            island = at;
        }
        for (const cXmlNode* type : Elements(Element(root, "available_building_types")))
            if (Text(type, "name").find('#') != std::string::npos)
                progress.researchPoints -= ResearchCost(Text(type, "name"), progress.researched);
        EXPECT_GE(progress.researchPoints, 0) << "too few research points for what the location needs";
        EXPECT_LE(Number(availability, "tourist", 0), progress.touristTotal);
        EXPECT_LE(Number(availability, "income", 0), progress.incomeTotal);
        EXPECT_LE(Number(availability, "money", 0), progress.wealth);

        // The player passes it with its design medal.
        const int medal = MedalIndex(row.at("medal"));
        ASSERT_LT(medal, 4) << row.at("medal");
        const sContentXml settings("content/data/" + LocationName(number) + "_settings.xml");
        const sContentXml desc("content/data/levels_desc.xml");
        const cXmlNode* points = Element(Element(&desc.document.root, "locations_desc"), LocationName(number));
        ASSERT_NE(points, nullptr) << "levels_desc.xml has no research points for it";
        const char* const pointNames[] = {"common", "bronze", "silver", "gold"};
        const char* const moneyNames[] = {"none_money", "bronze_money", "silver_money", "gold_money"};
        const int goldTime = Number(Element(&settings.document.root, "settings"), "gold_time", 0);
        progress.wealth += (long long)progress.incomeTotal * goldTime / 2 / 30;
        progress.researchPoints += Number(points, pointNames[medal], 0);
        progress.incomeTotal += Number(Element(root, "settings"), moneyNames[medal], 0);
        const std::string& goals = row.at("goals");
        std::smatch found;
        if (std::regex_search(goals, found, std::regex("tourists (\\d+)")))
            progress.touristTotal += std::stoi(found[1].str());
    }
}

// The campaign ends at the fortieth location: the descriptions, the settings and the map stop there, and the map
// shows all forty, none over another or under the global panel's strips, none under the holiday house.
TEST(ContentCampaignTest, TheMapShowsFortyLocationsApartAndClearOfThePanels)
{
    const sContentXml desc("content/data/levels_desc.xml");
    std::vector<std::string> described;
    for (const cXmlNode* location : Elements(Element(&desc.document.root, "locations_desc")))
        described.push_back(location->name);
    std::vector<std::string> expected;
    for (int number = 1; number <= kCampaignLength; ++number)
        expected.push_back(LocationName(number));
    std::vector<std::string> sorted = described;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_TRUE(ContentFile("content/data/" + LocationName(kCampaignLength + 1) + "_settings.xml").empty());

    const sContentXml map("content/data/scenes/map.rscene");
    ASSERT_TRUE(map.parsed);
    const cXmlNode* scale = Element(Element(&map.document.root, "object"), "object");
    ASSERT_NE(scale, nullptr);
    std::map<std::string, std::pair<int, int>> buttons;
    std::set<std::string> shadows;
    std::pair<int, int> house{0, 0};
    std::vector<std::string> checks;
    for (const cXmlNode* child : Elements(scale))
    {
        const std::vector<int> local = Numbers(Text(child, "local"));
        if (child->name == "level_button" && local.size() == 12)
        {
            buttons[Text(child, "name")] = {local[9], local[10]};
            for (int slot = 1; !Text(child, ("check" + std::to_string(slot)).c_str()).empty(); ++slot)
                checks.push_back(Text(child, ("check" + std::to_string(slot)).c_str()));
        }
        if (Text(child, "name") == "shadow")
            for (const cXmlNode* shadow : Elements(child))
                shadows.insert(Text(shadow, "name"));
        if (Text(child, "name") == "bonus")
            for (const cXmlNode* bonus : Elements(child))
                if (Text(bonus, "name") == "try_house")
                    house = {Numbers(Text(bonus, "local"))[9], Numbers(Text(bonus, "local"))[10]};
    }
    ASSERT_EQ(buttons.size(), size_t(kCampaignLength));
    // The requirement pop-up has a row for each research a location names.
    const std::string hint = ContentFile("content/data/scenes/location_hint.rscene");
    for (const std::string& check : checks)
    {
        if (check.rfind("building, ", 0) == 0)
        {
            EXPECT_NE(hint.find("name=\"" + check.substr(10) + "\""), std::string::npos) << check;
        }
    }
    EXPECT_EQ(shadows.size(), size_t(kCampaignLength));
    // A button is 64 by 64 with its route mark up to 49 above its middle and its medal star (30 units at 0.8, 42
    // below the middle) down to 54 below; the global panel's strips end at 110 from the bottom and begin at 712.
    for (const auto& [name, at] : buttons)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(shadows.count(name));
        EXPECT_GE(at.second - 54, 110);
        EXPECT_LE(at.second + 49, 712);
        EXPECT_GE(at.first - 32, 0);
        EXPECT_LE(at.first + 32, 1024);
        EXPECT_TRUE(std::abs(at.first - house.first) >= 68 || std::abs(at.second - house.second) >= 68)
            << "under the holiday house";
        for (const auto& [other, there] : buttons)
        {
            if (other != name)
            {
                EXPECT_TRUE(std::abs(at.first - there.first) >= 64 || std::abs(at.second - there.second) >= 103)
                    << "over " << other;
            }
        }
    }
}

// The award for sixty rescued tourists needs that many drownings over a campaign played once.
TEST(ContentCampaignTest, TheCampaignDrownsEnoughTouristsForTheRescueAward)
{
    int drownings = 0;
    for (int number = 1; number <= kCampaignLength; ++number)
    {
        const sContentXml settings("content/data/" + LocationName(number) + "_settings.xml");
        for (const cXmlNode* event : Elements(Element(&settings.document.root, "events")))
            drownings += Text(event, "type") == "drown_tourist";
    }
    EXPECT_GE(drownings, 60);
}

INSTANTIATE_TEST_SUITE_P(Campaign, ContentCampaignLocationTest, ::testing::Range(1, kCampaignLength + 1),
                         [](const testing::TestParamInfo<int>& info) { return LocationName(info.param); });

} // namespace
