#include "engine/core/cLogger.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <string_view>

// The numbers of a saved game, checked once it is read: a bit flip that keeps the file's checksum, or a file from
// elsewhere, must not reach the map, the panels and the level as a number they cannot serve. A refused field gets
// a new player's value for it (a refused entry of a list or map goes) with a log line naming the file, the field
// and the value; everything else the player saved is kept.

namespace {

constexpr const char* kSavedNewPlayersValue = "the player goes on with a new player's value";
constexpr const char* kSavedEntryDropped = "the entry is left out";

// What a play leaves in the purse, narrower than what the purse holds (any 32-bit number). A debt is a charge taken
// past the balance (a script's charge of wealth, add_param "wealth" below zero; a saved game may also hold a debt
// of points, cPurse.h), and a charge is a price, at most the most money the game serves (GameLimits::kMoney): one
// made on an empty purse leaves the deepest debt a play makes. That debt, and any smaller one, keeps its meaning:
// a wealth in debt keeps every location closed, and points in debt buy nothing, until the income or the rewards
// pay it back. A deeper one is damage that would take years to pay back, with the map opening nothing meanwhile:
// it reads as a new player's 0, not as the deepest debt, which would leave the player just as stuck.
constexpr cIntRange kSavedPurse{-GameLimits::kMoney.max, GameLimits::kInt32Max};

void CheckSavedSeconds(const std::string& file, const char* field, float& value)
{
    value = CheckedFloat({file, field}, value, GameLimits::kSeconds, 0.0f);
}

void CheckSavedInt(const std::string& file, const char* field, int32_t& value, const cIntRange& range)
{
    if (!AcceptInt({file, field}, value, range, kSavedNewPlayersValue))
        value = int32_t(std::clamp<int64_t>(0, range.min, range.max));
}

void CheckSavedPurse(const std::string& file, const char* field, cPurse& purse, cPurse::eItem item)
{
    int32_t value = purse.Get(item);
    CheckSavedInt(file, field, value, kSavedPurse);
    purse.Set(item, value);
}

void CheckSavedLocations(const std::string& file, std::map<std::string, cLocationRecord>& locations)
{
    for (auto it = locations.begin(); it != locations.end();)
    {
        const std::string field = "locations/" + it->first;
        const int64_t number = cGameState::LocationKeyNumber(it->first);
        if (!AcceptInt({file, field}, number, GameLimits::kLocationNumber, kSavedEntryDropped))
        {
            it = locations.erase(it);
            continue;
        }
        cLocationRecord& record = it->second;
        if (!AcceptInt({file, field + "/result"}, record.result, GameLimits::kLocationResult,
                       "the location counts as not passed"))
            record.result = 0;
        CheckSavedInt(file, (field + "/tourists").c_str(), record.tourists, GameLimits::kPeople);
        ++it;
    }
}

void CheckSavedIntMap(const std::string& file, const char* name, std::map<std::string, int32_t>& map,
                 const cIntRange& range, int32_t instead)
{
    for (auto& [key, value] : map)
        value = CheckedInt({file, std::string(name) + "/" + key}, value, range, instead);
}

void CheckSavedAwards(const std::string& file, std::vector<int32_t>& awards)
{
    std::vector<int32_t> kept;
    for (int32_t id : awards)
    {
        const bool held = std::find(kept.begin(), kept.end(), id) != kept.end();
        if (AcceptInt({file, "awards"}, id, GameLimits::kAwardId, kSavedEntryDropped) && !held)
            kept.push_back(id);
        else if (held)
            LOG_WARNING("%s: awards holds %d twice; the second is left out", file.c_str(), id);
    }
    awards = std::move(kept);
}

void CheckSavedGoals(const std::string& file, std::map<std::string, cGoalRecord>& goals)
{
    for (auto& [name, goal] : goals)
        goal.kind = CheckedInt({file, "goals/" + name + "/kind"}, goal.kind, GameLimits::kGoalKind, 1);
}

} // namespace

void cGameState::CheckLoadedFields(const std::string& file)
{
    CheckSavedSeconds(file, "level_time", m_fLevelTime);
    CheckSavedSeconds(file, "income_timer", m_fIncomeTimer);
    CheckSavedSeconds(file, "research_time", m_fResearchTime);
    CheckSavedPurse(file, "wealth", m_purse, cPurse::eItem::Wealth);
    CheckSavedPurse(file, "research_points", m_purse, cPurse::eItem::ResearchPoints);
    CheckSavedInt(file, "research_tier", m_nResearchTier, GameLimits::kResearchTier);
    CheckSavedInt(file, "saved_tourists", m_nSavedTourists, GameLimits::kAwardCount);
    CheckSavedInt(file, "logo", m_nLogo, GameLimits::kLogo);
    CheckSavedLocations(file, m_locations);
    // A research level nobody can read again opens as a new player's does: InitResearchLevels raises -1 to 0
    // where the player's progress allows.
    CheckSavedIntMap(file, "research_levels", m_researchLevels, GameLimits::kResearchLevel, -1);
    CheckSavedIntMap(file, "build_counts", m_buildCounts, GameLimits::kAwardCount, 0);
    CheckSavedAwards(file, m_awards);
    CheckSavedGoals(file, m_goals);
}
