/*
 * The rules behind the lab's purchases: each buy looks its research up in the table, refuses
 * through Refuse with a log line on any failed check, and only then spends from the purse. A timed
 * research is paid at its start and then lives in the game state as m_researchName,
 * m_fResearchTime and m_bResearching, which AdvanceResearch moves forward each frame.
 * FinishResearchNow ends that same running research early for money_fast. Every completed key goes
 * through CompleteResearch, which records the key and raises the research level it names.
 */
#include "game/flow/research/ResearchRules.h"

#include "engine/core/cLogger.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ResearchKey.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"

#include <algorithm>

namespace {

// Null for a key the table lacks; every caller refuses on null before using the entry.
const cResearchInfo* Find(const ResearchTable& table, const std::string& key)
{
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

// Always false, so a caller can log and return the refusal in one statement.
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

bool IsResearchLeftOut(const std::string& key)
{
    // A key that does not parse as a research key is never left out.
    const std::optional<cResearchKey> opened = ParseResearchKey(key);
    return opened && IsLeftOutForDamage(opened->name);
}

bool ArePrerequisitesDone(const cResearchInfo& research)
{
    return std::all_of(research.prerequisites.begin(), research.prerequisites.end(), IsResearchDone);
}

void CompleteResearch(cGameState& state, const std::string& key)
{
    state.m_blueprints[key] = true;
    const std::optional<cResearchKey> opened = ParseResearchKey(key);
    if (!opened)
        return;
    // The key is already recorded above, so a bad level skips only the level change.
    if (!GameLimits::kResearchPriceLevel.Contains(opened->level))
    {
        LOG_ERROR("The research \"%s\" names the level %d, outside 1 to 3: no research level changes", key.c_str(),
                  opened->level);
        return;
    }
    int32_t& stored = state.m_researchLevels.try_emplace(opened->name, GameLimits::kTopResearchLevel).first->second;
    // Taking the maximum means a lower level finishing later never lowers the stored level.
    stored = std::max(stored, opened->level);
}

bool StartResearch(cGameState& state, const ResearchTable& table, const std::string& key)
{
    const cResearchInfo* research = Find(table, key);
    if (!research)
        return Refuse("it is not in the research table", key);
    if (IsResearchLeftOut(key))
        return Refuse("its research line is left out for damage", key);
    if (IsResearchDone(key))
        return Refuse("it is done already", key);
    if (!ArePrerequisitesDone(*research))
        return Refuse("a research it needs is not done", key);
    // A non-positive time counts as untimed, so such a research completes at once even while
    // another one runs.
    const bool timed = research->time > 0.0f;
    // A second timed research would replace the running one, whose price is already paid.
    if (timed && state.m_bResearching)
        return Refuse("another research is running", key);
    // The points are spent before anything else changes, so a refusal here leaves the state
    // untouched.
    if (!state.GetPurse().Spend(cPurse::eItem::ResearchPoints, research->money_time))
        return Refuse("the player has too few research points", key);
    if (!timed)
    {
        CompleteResearch(state, key);
        return true;
    }
    state.m_researchName = key;
    // The elapsed time restarts at zero, so nothing from an earlier research carries over.
    state.m_fResearchTime = 0.0f;
    state.m_bResearching = true;
    return true;
}

bool FinishResearchNow(cGameState& state, const ResearchTable& table)
{
    // The key is copied before the check so that the refusal's log line can still name it.
    const std::string key = state.m_researchName;
    if (!state.m_bResearching)
        return Refuse("no research is running to finish", key);
    const cResearchInfo* research = Find(table, key);
    if (!research)
        return Refuse("it is not in the research table", key);
    if (!state.GetPurse().Spend(cPurse::eItem::ResearchPoints, research->money_fast))
        return Refuse("the player has too few research points to finish it now", key);
    // The running flag is cleared first, then the same key is completed as a finished research.
    state.m_bResearching = false;
    CompleteResearch(state, key);
    return true;
}

bool BuyRoute(cGameState& state, const ResearchTable& table, const std::string& route)
{
    const cResearchInfo* research = Find(table, route);
    if (!research)
        return Refuse("the route is not in the research table", route);
    if (IsResearchLeftOut(route))
        return Refuse("the line of routes is left out for damage", route);
    if (IsResearchDone(route))
        return Refuse("the route is open already", route);
    if (!ArePrerequisitesDone(*research))
        return Refuse("a research the route needs is not done", route);
    // Routes cost Wealth at money_fast, unlike lab researches, which cost research points at
    // money_time.
    if (!state.GetPurse().Spend(cPurse::eItem::Wealth, research->money_fast))
        return Refuse("the player has too little money for the route", route);
    CompleteResearch(state, route);
    return true;
}

bool BuyResearchLevel(cGameState& state, const std::string& name)
{
    // For example, level 1 with a top level of 3 passes this check, is priced by GetMoneyTime at
    // level 1 and is stored as level 2.
    const int32_t level = state.GetResearchLevel(name);
    // Not yet available (-1) is no level to buy from: the game opens it (at a location, or by a quest), and a
    // purchase before that would pass the gate.
    if (level < 0 || level >= GameLimits::kTopResearchLevel)
    {
        LOG_ERROR("The research \"%s\" at level %d has no next level to buy; nothing is bought", name.c_str(), level);
        return false;
    }
    const int32_t price = cBuildingConfig::GetInstance()->GetMoneyTime(name, level);
    // The balance is read before Spend so that the log line shows what the player had when the
    // purchase failed.
    const int32_t points = state.GetPurse().GetResearchPoints();
    if (!state.GetPurse().Spend(cPurse::eItem::ResearchPoints, price))
    {
        LOG_INFO("The level %d of \"%s\" costs %d research points and the player has %d: nothing is bought", level + 1,
                 name.c_str(), price, points);
        return false;
    }
    state.m_researchLevels[name] = level + 1;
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
    // With a time of 5 and steps of 2, the third step reaches 6 and finishes; the extra 1 is not
    // carried anywhere.
    if (state.m_fResearchTime < research->time)
        return false;
    state.m_bResearching = false;
    CompleteResearch(state, state.m_researchName);
    return true;
}

float ResearchFraction(const cGameState& state, const cResearchInfo& research)
{
    // The negated test also treats NaN as untimed.
    if (!(research.time > 0.0f))
        return 1.0f;
    // For example, 2.5 elapsed of 10 gives 0.25; elapsed time past the end is clamped to 1.
    return std::clamp(state.m_fResearchTime / research.time, 0.0f, 1.0f);
}
