#include "game/flow/research/ResearchRules.h"

#include "engine/core/cLogger.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMaxResearchLevel = 3;

const cResearchInfo* Find(const ResearchTable& table, const std::string& key)
{
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

bool IsSpecialBuilding(const std::string& name)
{
    std::vector<std::string> specials;
    if (cResearchButtons* buttons = GetResearchButtons())
        buttons->GetSpecialBuildings(specials);
    return std::find(specials.begin(), specials.end(), name) != specials.end();
}

// The research name and level a key opens, by the unlocking rule; false for a key that names no level.
bool SplitKey(const std::string& key, std::string& name, std::string& levelText)
{
    size_t cut = key.find('#');
    if (cut == std::string::npos)
    {
        cut = key.rfind('_');
        if (cut == std::string::npos || !IsSpecialBuilding(key.substr(0, cut)))
            return false;
    }
    name = key.substr(0, cut);
    levelText = key.substr(cut + 1);
    return true;
}

bool Refuse(const char* what, const std::string& key)
{
    LOG_INFO("The research \"%s\" is not bought: %s", key.c_str(), what);
    return false;
}

} // namespace

bool IsResearchDone(const std::string& key)
{
    return IsBuildingUnlocked(key);
}

bool ArePrerequisitesDone(const cResearchInfo& research)
{
    return std::all_of(research.prerequisites.begin(), research.prerequisites.end(), IsResearchDone);
}

void CompleteResearch(cGameState& state, const std::string& key)
{
    state.m_blueprints[key] = true;
    std::string name;
    std::string levelText;
    if (!SplitKey(key, name, levelText))
        return;
    const long level = std::strtol(levelText.c_str(), nullptr, 10);
    if (level < 1 || level > kMaxResearchLevel)
    {
        LOG_ERROR("The research \"%s\" names the level %ld, outside 1 to 3: no research level changes", key.c_str(),
                  level);
        return;
    }
    int32_t& stored = state.m_researchLevels.try_emplace(name, kMaxResearchLevel).first->second;
    stored = std::max(stored, int32_t(level));
}

bool StartResearch(cGameState& state, const ResearchTable& table, const std::string& key)
{
    const cResearchInfo* research = Find(table, key);
    if (!research)
        return Refuse("it is not in the research table", key);
    if (IsResearchDone(key))
        return Refuse("it is done already", key);
    if (!ArePrerequisitesDone(*research))
        return Refuse("a research it needs is not done", key);
    if (research->money_time > state.m_nResearchPoints)
        return Refuse("the player has too few research points", key);
    const bool timed = research->time > 0.0f;
    // A second timed research would replace the running one, whose price is already paid.
    if (timed && state.m_bResearching)
        return Refuse("another research is running", key);
    state.m_nResearchPoints -= research->money_time;
    if (!timed)
    {
        CompleteResearch(state, key);
        return true;
    }
    state.m_researchName = key;
    state.m_fResearchTime = 0.0f;
    state.m_bResearching = true;
    return true;
}

bool FinishResearchNow(cGameState& state, const ResearchTable& table)
{
    const std::string key = state.m_researchName;
    if (!state.m_bResearching)
        return Refuse("no research is running to finish", key);
    const cResearchInfo* research = Find(table, key);
    if (!research)
        return Refuse("it is not in the research table", key);
    if (research->money_fast > state.m_nResearchPoints)
        return Refuse("the player has too few research points to finish it now", key);
    state.m_nResearchPoints -= research->money_fast;
    state.m_bResearching = false;
    CompleteResearch(state, key);
    return true;
}

bool BuyRoute(cGameState& state, const ResearchTable& table, const std::string& route)
{
    const cResearchInfo* research = Find(table, route);
    if (!research)
        return Refuse("the route is not in the research table", route);
    if (IsResearchDone(route))
        return Refuse("the route is open already", route);
    if (!ArePrerequisitesDone(*research))
        return Refuse("a research the route needs is not done", route);
    if (research->money_fast > state.m_nWealth)
        return Refuse("the player has too little money for the route", route);
    state.m_nWealth -= research->money_fast;
    CompleteResearch(state, route);
    return true;
}

bool AdvanceResearch(cGameState& state, const ResearchTable& table, float dt)
{
    if (!state.m_bResearching)
        return false;
    const cResearchInfo* research = Find(table, state.m_researchName);
    if (!research)
    {
        LOG_ERROR("The running research \"%s\" is not in the research table: it is stopped",
                  state.m_researchName.c_str());
        state.m_bResearching = false;
        return false;
    }
    state.m_fResearchTime += dt;
    if (state.m_fResearchTime < research->time)
        return false;
    state.m_bResearching = false;
    CompleteResearch(state, state.m_researchName);
    return true;
}

float ResearchFraction(const cGameState& state, const cResearchInfo& research)
{
    if (!(research.time > 0.0f))
        return 1.0f;
    return std::clamp(state.m_fResearchTime / research.time, 0.0f, 1.0f);
}
