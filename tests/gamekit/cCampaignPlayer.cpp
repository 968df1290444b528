/*
 * Drives a seeded player through the shipped campaign one location at a time, carrying progress
 * between calls as a saved game state held in memory. Each step loads that saved block into a
 * fresh game kit, changes it and saves it back. VisitMap spends research points, advances income
 * and research on a simulated clock, buys the island route and checks whether the location opens.
 * PlayLevel starts the level from the same saved block, lets a cResortPlayer act once per
 * simulated second and records medals, goals and counters, while Pass records a chosen result
 * instead of playing.
 */
#include "tests/gamekit/cCampaignPlayer.h"

#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlResource.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/panels/cIncomeTick.h"
#include "game/flow/research/ResearchRules.h"
#include "game/level/LevelCompletion.h"
#include "game/level/cLevel.h"
#include "game/level/cLocationDesc.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cResortPlayer.h"
#include "tests/gamekit/cShippedLocation.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The frame step of a slow machine (the frame clock's limit), on the map and in the level.
constexpr float kCampaignStep = 0.1f;
// Ten steps of kCampaignStep make one simulated second (10 x 0.1 = 1.0), so PlayLevel lets the
// player act once per game second.
constexpr int kCampaignFramesPerSecond = 10;

// The shipped content folder; ReadCampaign reads its level list and ChangeSavedProgress starts
// each kit in it.
const std::string kContent = FM_SOURCE_DIR "/content";

// The research to start on the way to `key`: the key itself, or the first research it needs that is not done
// (a lift's survey needs the one of the lift before it); the key when it is unknown or done.
std::string FirstStepTo(const ResearchTable& table, const std::string& key)
{
    // Unknown or finished keys come back unchanged, and so does a prerequisite missing from the
    // table once the recursion reaches it.
    const auto research = table.find(key);
    if (research == table.end() || IsResearchDone(key))
        return key;
    // Only the first unfinished prerequisite is followed, depth first: for C needing B needing A
    // with none done, the result is A.
    for (const std::string& needed : research->second.prerequisites)
        if (!IsResearchDone(needed))
            return FirstStepTo(table, needed);
    return key;
}

// The researches the player may start now: not done, prerequisites done, paid by the points; routes are bought
// on the map with the wealth instead. The first research a location ahead asks (the map's requirement pop-ups name
// them), or the first research on its way, comes first, and while it is not paid yet the points are saved for it;
// else the cheapest first.
std::vector<std::string> AffordableResearches(const cGameState& state, const ResearchTable& table,
                                              const std::vector<const cLocationDesc*>& ahead)
{
    // The rfind at position 0 is a prefix test, so every key starting with "route_" is left to
    // BuyRoute.
    const auto startable = [&](const std::string& key) {
        const auto research = table.find(key);
        return key.rfind("route_", 0) != 0 && research != table.end() && !IsResearchDone(key) &&
               ArePrerequisitesDone(research->second);
    };
    // money_time is compared with the research points, so it is the points price here.
    const auto paid = [&](const std::string& key) { return table.at(key).money_time <= state.GetPurse().GetResearchPoints(); };
    // `ahead` starts with the target location. The first asked type whose first step can start
    // decides alone: it is returned if paid, otherwise an empty list, so nothing else spends the
    // points. Only when no asked research can start do the cheapest go.
    for (const cLocationDesc* next : ahead)
        for (const std::string& asked : next->m_buildingTypes)
        {
            const std::string first = FirstStepTo(table, asked);
            if (startable(first))
                return paid(first) ? std::vector<std::string>{first} : std::vector<std::string>{};
        }
    std::vector<std::string> keys;
    for (const auto& [key, research] : table)
        if (startable(key) && paid(key))
            keys.push_back(key);
    // stable_sort keeps the table's iteration order among researches of equal price.
    std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        return table.at(a).money_time < table.at(b).money_time;
    });
    return keys;
}

// The map's totals: each passed location's income by its result and the tourists it ended with.
void CountTotals(cGameState& state, const cLocationDescTable& table)
{
    // Both totals are reset first, so repeated calls recount instead of adding up.
    state.m_nIncomeTotal = 0;
    state.m_nPeopleTotal = 0;
    for (const auto& [name, desc] : table)
    {
        // Locations without a saved record add nothing; each record adds the money its result
        // earns.
        const auto record = state.m_locations.find(name);
        if (record == state.m_locations.end())
            continue;
        state.m_nIncomeTotal += desc.GetMoneyFor(record->second.result);
        state.m_nPeopleTotal += record->second.tourists;
    }
}

// The requirements of the location the state does not meet, as the map's requirement pop-up names them.
std::string ClosedBy(const cGameState& state, const cLocationDesc& desc)
{
    std::ostringstream out;
    for (const std::string& type : desc.m_buildingTypes)
        if (!IsBuildingUnlocked(type))
            out << "research " << type << " (points " << state.GetPurse().GetResearchPoints() << "); ";
    // A negative m_level means the location asks for no earlier location.
    if (desc.m_level >= 0 && state.GetLastPassedLocation() < desc.m_level)
        out << "location" << desc.m_level << " not passed; ";
    if (state.GetPurse().GetWealth() < desc.m_moneyRequired)
        out << "wealth " << state.GetPurse().GetWealth() << " of " << desc.m_moneyRequired << "; ";
    if (state.m_nPeopleTotal < desc.m_tourist)
        out << "tourists " << state.m_nPeopleTotal << " of " << desc.m_tourist << "; ";
    if (state.m_nIncomeTotal < desc.m_income)
        out << "income " << state.m_nIncomeTotal << " of " << desc.m_income << "; ";
    // Islands numbered 0 or below have no route to buy.
    if (desc.m_island > 0 && !IsBuildingUnlocked(IslandRouteName(desc.m_island)))
        out << "route of island " << desc.m_island << "; ";
    return out.str();
}

// The level's goals that are not met, "name current/target" each.
std::string OpenGoals(const cShippedLocation& location)
{
    std::ostringstream out;
    // The state is reached through const_cast because GetState is called on a non-const object; it
    // is only read here.
    const cGameState& state = const_cast<cShippedLocation&>(location).GetState();
    for (const std::string& goal : location.GetGoals().GetGoalList())
    {
        const auto record = state.m_goals.find(goal);
        // Goals without a record in the state are skipped, as are goals already met.
        if (record != state.m_goals.end() && record->second.current < record->second.target)
            out << goal << " " << record->second.current << "/" << record->second.target << " ";
    }
    return out.str();
}

} // namespace

cCampaignPlayer::cCampaignPlayer(uint32_t seed, cResortPlayer::eStyle style) : m_seed(seed), m_style(style) {}

std::vector<std::string> cCampaignPlayer::ReadCampaign()
{
    // A missing file leaves the text empty, both finds fail, and the list comes back empty.
    std::ifstream file(kContent + "/data/levels_desc.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    const size_t begin = xml.find("<locations_desc>");
    const size_t end = xml.find("</locations_desc>");
    std::vector<std::string> names;
    if (begin == std::string::npos || end == std::string::npos)
        return names;
    // Only the text between the opening and the closing tag is searched, in document order.
    const std::string list = xml.substr(begin, end - begin);
    // Matches an element name "location" plus digits followed by whitespace, '/' or '>', so
    // "<location12>" gives "location12" while closing tags, which begin with "</", are not
    // matched.
    const std::regex element("<(location[0-9]+)[\\s/>]");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), element); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

bool cCampaignPlayer::LoadProgress(cGameState& state) const
{
    // An empty saved game is a new player: the state stays as constructed and loading counts as
    // done.
    if (m_progress.GetSize() == 0)
        return true;
    // Reads from a rewound copy, so m_progress keeps its position and each later step can load it
    // again.
    cMemoryStream copy(m_progress);
    copy.Seek(0, cStream::ORIGIN_BEGIN);
    return state.Load(copy, cGameState::kGameDataVersion);
}

void cCampaignPlayer::SaveProgress(cGameState& state)
{
    // A fresh stream replaces the old one, so only the latest state is kept.
    m_progress = cMemoryStream();
    state.Save(m_progress);
}

sLocationOutcome cCampaignPlayer::Play(const std::string& location)
{
    sLocationOutcome outcome;
    outcome.location = location;
    // The level runs only when the map opened the location; otherwise the outcome holds closedBy
    // and mapWait.
    if (VisitMap(location, outcome))
        PlayLevel(location, outcome);
    return outcome;
}

bool cCampaignPlayer::Pass(const std::string& location, int32_t result, int32_t tourists)
{
    sLocationOutcome outcome;
    // The map runs first, so researches and the route are bought as in Play; a closed location
    // records nothing.
    if (!VisitMap(location, outcome))
        return false;
    return ChangeSavedProgress([&](cGameState& state) {
        cLocationDescTable table;
        const cXmlHandle levelsDesc("levels_desc");
        // Only this location's description is read; without the levels_desc resource a null root
        // is passed.
        ReadLocationDesc(table, location, levelsDesc ? &levelsDesc->GetRoot() : nullptr, "levels_desc");
        // The number is the text from the first digit on: "location12" gives 12.
        const int32_t number = std::stoi(location.substr(location.find_first_of("0123456789")));
        RecordLocationResult(state, location, number, result, tourists);
        // Research points are granted for the given result, as a won level would grant them.
        const int32_t points = LookupLocationDesc(table, location).GetResearchPointsFor(result);
        state.GetPurse().Add(cPurse::eItem::ResearchPoints, points);
    });
}

bool cCampaignPlayer::ChangeSavedProgress(const std::function<void(cGameState&)>& step)
{
    // Each change runs in its own kit with the player's seed; the kit destroys every singleton
    // when built and when it goes, so only m_progress carries over between steps.
    cGameLogicKit kit(m_seed);
    kit.StartIn(kContent);
    // The research buttons service is installed for this step only.
    cScopedService<cResearchButtons> research(ResearchButtonsSlot(), &BuildingConfigResearch());
    cGameState state;
    // When loading fails the step is not run and m_progress stays as it was.
    if (!LoadProgress(state))
        return false;
    step(state);
    SaveProgress(state);
    return true;
}

bool cCampaignPlayer::VisitMap(const std::string& location, sLocationOutcome& outcome)
{
    const bool loaded = ChangeSavedProgress([&](cGameState& state) {
        // The state is made current before the building library loads; the research helpers below
        // take no state argument.
        state.MakeCurrent();
        cBuildingLibrary::GetInstance()->LoadConfig();
        const ResearchTable& researches = cBuildingLibrary::GetInstance()->GetResearches();
        const cXmlHandle levelsDesc("levels_desc");
        cLocationDescTable table;
        // Every campaign location is read because the totals sum over all of them and the
        // look-ahead spans later ones.
        const std::vector<std::string> campaign = ReadCampaign();
        for (const std::string& name : campaign)
            ReadLocationDesc(table, name, levelsDesc ? &levelsDesc->GetRoot() : nullptr, "levels_desc");
        const cLocationDesc& desc = LookupLocationDesc(table, location);
        std::vector<const cLocationDesc*> ahead;
        // The target and each location after it in campaign order: for [l1, l2, l3] and l2, ahead
        // is [l2, l3]; a target not in the list leaves it empty.
        for (const std::string& name : campaign)
            if (name == location || !ahead.empty())
                ahead.push_back(&LookupLocationDesc(table, name));
        CountTotals(state, table);
        const std::string route = IslandRouteName(desc.m_island);
        // Each pass starts researches, buys the route, checks the location, then advances income
        // and research by 0.1 s; the wait limit caps this at 7200 / 0.1 = 72000 passes.
        for (;;)
        {
            // New researches are started only while none runs; an empty choice or a failed start
            // ends the attempt for this pass.
            while (!state.m_bResearching)
            {
                const std::vector<std::string> affordable = AffordableResearches(state, researches, ahead);
                if (affordable.empty() || !StartResearch(state, researches, affordable.front()))
                    break;
                ++outcome.researches;
            }
            // The route's buy button is enabled once the wealth covers its price.
            const auto price = researches.find(route);
            if (desc.m_island > 0 && !IsBuildingUnlocked(route) && price != researches.end() &&
                state.GetPurse().GetWealth() >= price->second.money_fast)
                BuyRoute(state, researches, route);
            outcome.opened = desc.IsOpen(state);
            // An open location still waits for a running research to finish, so the level starts
            // with it done.
            if ((outcome.opened && !state.m_bResearching) || outcome.mapWait >= kLongestMapWait)
                break;
            cIncomeTick::Advance(state, kCampaignStep);
            AdvanceResearch(state, researches, kCampaignStep);
            outcome.mapWait += kCampaignStep;
        }
        // The requirement list is built only for a location still closed after the wait.
        if (!outcome.opened)
            outcome.closedBy = ClosedBy(state, desc);
    });
    // False when the saved game failed to load or the location stayed closed.
    return loaded && outcome.opened;
}

void cCampaignPlayer::PlayLevel(const std::string& location, sLocationOutcome& outcome)
{
    // The level is played from the saved progress with the same seed as the map.
    cShippedLocation shipped(m_seed);
    cGameState& state = shipped.GetState();
    // Any failing start leaves `started` false and the saved game unchanged.
    if (!LoadProgress(state) || !shipped.Start(location, true) || !shipped.WaitForGoals(kCampaignStep))
        return;
    cLevel& level = shipped.GetLevel();
    // Gold, silver and bronze are taken as MEDAL_GOLD and the two enumerators after it.
    for (int medal = 0; medal < 3; ++medal)
        outcome.medalTimes[medal] = level.GetGoalsSide().GetMedalTime(cGoalsLevel::eMedal(cGoalsLevel::MEDAL_GOLD + medal));
    if (!shipped.CloseGoals(kCampaignStep))
        return;
    outcome.started = true;
    cResortPlayer player(shipped, m_style);
    // The limit is twice the bronze time: bronze at 600 s gives 1200 s of level time and at most
    // 2400 loop passes.
    const float limit = outcome.medalTimes[2] * kLevelTimeLimit;
    // A level whose clock stands still (held by a note nobody closes) ends the play at twice the frames the limit
    // takes, rather than never.
    const int seconds = int(limit) * 2;
    // Each pass is one player action followed by up to ten 0.1 s frames; play stops at a win, at
    // the level time limit or at the pass cap.
    for (int second = 0; !outcome.won && state.m_fLevelTime < limit && second < seconds; ++second)
    {
        player.Act();
        for (int frame = 0; frame < kCampaignFramesPerSecond && !outcome.won; ++frame)
        {
            shipped.GetKit().Step(kCampaignStep);
            outcome.won = level.GetCompletion().IsCompleted();
        }
        // Recorded once: the first pass that ends with the gold time reached and the level not yet
        // won.
        if (!outcome.won && outcome.openAtGold.empty() && state.m_fLevelTime >= outcome.medalTimes[0])
            outcome.openAtGold = OpenGoals(shipped);
    }
    outcome.levelTime = state.m_fLevelTime;
    // The result stays 0 when the level left no record for the location.
    if (const auto record = state.m_locations.find(location); record != state.m_locations.end())
        outcome.result = record->second.result;
    if (!outcome.won)
        outcome.openGoals = OpenGoals(shipped);
    outcome.rescues = player.GetRescues();
    outcome.repairs = player.GetRepairs();
    outcome.built = player.GetBuilt();
    outcome.upgrades = player.GetUpgrades();
    outcome.offersBought = player.GetOffersBought();
    // What the scripts offered the map's "apply_bonus" takes, as the map would.
    for (const std::string& bonus : cShippedLocation::GetBonuses())
        if (std::find(state.m_bonuses.begin(), state.m_bonuses.end(), bonus) == state.m_bonuses.end())
            state.m_bonuses.push_back(bonus);
    // Saved whether or not the level was won, so the next location starts from what this one left.
    SaveProgress(state);
}
