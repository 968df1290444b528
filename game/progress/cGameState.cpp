/*
 * Keeps the game's saved progress for one profile, along with the running level's unsaved
 * counters, and tracks which game state is current. Save and ReadFields move the 24 saved fields
 * in one fixed order, with nothing between them to mark where a field starts. Load checks a block
 * that was read whole, and resets a block that was cut short. MakeCurrent registers the state and
 * seeds research levels from the research buttons and the last passed location. Build and tourist
 * counters grant awards when they reach the count an award table entry asks for.
 */
#include "game/progress/cGameState.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/scene/cGameObject.h"
#include "game/progress/AwardTable.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ResearchKey.h"
#include "game/progress/SaveGameIO.h"
#include "game/progress/cAwardManager.h"
#include "game/progress/cResearchButtons.h"

#include <algorithm>

namespace
{
// AddAward grants kAllCupsAward when the award list reaches this size, and BroughtAllCups expects
// that award at this index.
constexpr int kAwardsForAllCups = 10;
// Shared by LocationKeyNumber and GetNextLocationName, so the keys the game builds are the keys it
// parses.
constexpr std::string_view kLocationPrefix = "location";
} // namespace

cGameState::cGameState()
{
    // Reset leaves the cursor flags alone, so the constructor sets them here.
    m_bSystemCursor = true;
    m_bHardwareCursor = true;
    Reset();
}

cGameState::~cGameState()
{
    s_current.ResetIf(this);
}

std::unique_ptr<cProfile> CreateGameState()
{
    return std::make_unique<cGameState>();
}

// The order here must match ReadFields field for field: the block carries no field tags, version
// or length.
void cGameState::Save(cStream& stream)
{
    SaveWriteFloat(stream, m_fLevelTime);
    SaveWriteFloat(stream, m_fIncomeTimer);
    SaveWriteInt(stream, m_nReserved);
    m_purse.Write(stream, cPurse::eItem::Wealth);
    SaveWriteLocationMap(stream, m_locations);
    SaveWriteBoolMap(stream, m_blueprints);
    SaveWriteBool(stream, m_bResearching);
    SaveWriteString(stream, m_researchName);
    SaveWriteFloat(stream, m_fResearchTime);
    SaveWriteBool(stream, m_bMale);
    SaveWriteInt(stream, m_nLogo);
    SaveWriteStringVector(stream, m_bonuses);
    SaveWriteGoalMap(stream, m_goals);
    SaveWriteStringMap(stream, m_questProgress);
    SaveWriteStringVector(stream, m_activeQuests);
    SaveWriteStringListMap(stream, m_characterQuests);
    SaveWriteStringVector(stream, m_characters);
    m_purse.Write(stream, cPurse::eItem::ResearchPoints);
    SaveWriteStringMap(stream, m_questStartup);
    SaveWriteStringIntMap(stream, m_researchLevels);
    SaveWriteInt(stream, m_nResearchTier);
    SaveWriteStringIntMap(stream, m_buildCounts);
    SaveWriteInt(stream, m_nSavedTourists);
    SaveWriteIntVector(stream, m_awards);
}

// The && chain stops at the first field that fails. Fields before it hold the new values and
// fields after it hold the old ones, which is why Load resets everything on failure.
bool cGameState::ReadFields(cStream& stream)
{
    return SaveReadFloat(stream, m_fLevelTime) && SaveReadFloat(stream, m_fIncomeTimer) &&
           SaveReadInt(stream, m_nReserved) && m_purse.Read(stream, cPurse::eItem::Wealth) &&
           SaveReadLocationMap(stream, m_locations) && SaveReadBoolMap(stream, m_blueprints) &&
           SaveReadBool(stream, m_bResearching) && SaveReadString(stream, m_researchName) &&
           SaveReadFloat(stream, m_fResearchTime) && SaveReadBool(stream, m_bMale) &&
           SaveReadInt(stream, m_nLogo) && SaveReadStringVector(stream, m_bonuses) &&
           SaveReadGoalMap(stream, m_goals) && SaveReadStringMap(stream, m_questProgress) &&
           SaveReadStringVector(stream, m_activeQuests) && SaveReadStringListMap(stream, m_characterQuests) &&
           SaveReadStringVector(stream, m_characters) && m_purse.Read(stream, cPurse::eItem::ResearchPoints) &&
           SaveReadStringMap(stream, m_questStartup) && SaveReadStringIntMap(stream, m_researchLevels) &&
           SaveReadInt(stream, m_nResearchTier) && SaveReadStringIntMap(stream, m_buildCounts) &&
           SaveReadInt(stream, m_nSavedTourists) && SaveReadIntVector(stream, m_awards);
}

bool cGameState::Load(cStream& stream, int)
{
    m_bGameDataLoaded = ReadFields(stream);
    if (m_bGameDataLoaded)
    {
        // A state with no source path is named "the saved game" in the check's log lines.
        CheckLoadedFields(GetSourcePath().empty() ? std::string("the saved game") : GetSourcePath());
        return true;
    }
    // Half a saved game is worse than none: nothing read from a damaged block is kept.
    LOG_ERROR("Saved game is damaged or cut short; the player starts over (the profile counts as damaged)");
    // A partial read may already have overwritten the gender, logo, bonuses and characters, which
    // Reset keeps, so every saved field is reset.
    ResetSavedFields();
    return false;
}

// Also clears the unsaved ledger, income total and last location. The gender, logo, bonuses,
// characters, people counters, m_nNewLocation and the loaded flag are left as they are.
void cGameState::Reset()
{
    m_fLevelTime = 0.0f;
    m_fIncomeTimer = 0.0f;
    m_nReserved = 0;
    m_purse.Set(cPurse::eItem::Wealth, 0);
    m_purse.Set(cPurse::eItem::ResearchPoints, 0);
    m_fResearchTime = 0.0f;
    m_nIncomeTotal = 0;
    // Clear goes through Set, so panels subscribed to the ledger hear about each value that moves
    // to 0.
    m_ledger.Clear();
    m_bResearching = false;
    m_researchName.clear();
    m_lastLocation.clear();
    m_locations.clear();
    m_blueprints.clear();
    m_goals.clear();
    m_questProgress.clear();
    m_questStartup.clear();
    m_characterQuests.clear();
    m_activeQuests.clear();
    m_researchLevels.clear();
    m_buildCounts.clear();
    m_awards.clear();
    m_nResearchTier = 0;
    m_nSavedTourists = 0;
}

void cGameState::ResetSavedFields()
{
    Reset();
    m_bMale = true;
    m_nLogo = 0;
    m_bonuses.clear();
    m_characters.clear();
}

void cGameState::MakeCurrent()
{
    s_current.Set(this);
    // Only a state with no research levels, such as a new player's, is seeded. For example,
    // buttons A and B become -1 each, and InitResearchLevels then raises the open ones to 0.
    if (m_researchLevels.empty())
    {
        // A new player: every research name starts unavailable until InitResearchLevels opens it.
        std::vector<std::string> names;
        if (cResearchButtons* buttons = GetResearchButtons())
            buttons->GetAllButtons(names);
        for (const std::string& name : names)
            m_researchLevels[name] = -1;
    }
    // Runs for loaded profiles too, so a location passed since the last save opens its research.
    InitResearchLevels();
    m_nNewLocation = 0;
    m_bSystemCursor = true;
    m_bHardwareCursor = true;
}

// EnableResearch only inserts 0 or raises -1 to 0, so bought levels are never lowered. Without
// research buttons, nothing changes.
void cGameState::InitResearchLevels()
{
    cResearchButtons* buttons = GetResearchButtons();
    if (!buttons)
    {
        LOG_WARNING("No research configuration: research levels stay as they are");
        return;
    }
    std::vector<std::string> names;
    buttons->GetAvailableButtons(names, GetLastPassedLocation());
    for (const std::string& name : names)
        EnableResearch(name);
}

// When the game data has not been read yet, the file is loaded first, so a listed profile that was
// never opened still shows its own logo.
void cGameState::ShowInfo(cGameObject* form)
{
    if (!m_bGameDataLoaded)
        cProfile::Load();
    cGameObject* logo = form ? form->FindChild("logo") : nullptr;
    if (!logo)
    {
        LOG_INFO("Profile summary form has no \"logo\" child; the logo is not shown");
        return;
    }
    logo->SetVisible(true);
    logo->SetProperty("logo", IntToString(m_nLogo));
}

void cGameState::HideInfo(cGameObject* form)
{
    if (cGameObject* logo = form ? form->FindChild("logo") : nullptr)
        logo->SetVisible(false);
}

// For example, "location12" gives 12, while "location012", "location", "location3x" and "other7"
// give 0. At most 18 digits keeps the value below the int64_t limit.
int64_t cGameState::LocationKeyNumber(const std::string& key)
{
    // Plain decimal only, the way the game writes the keys: a reading of a leading number would let "location3x"
    // or "location 3" pass for location 3.
    if (key.size() <= kLocationPrefix.size() || key.size() > kLocationPrefix.size() + 18 ||
        key.compare(0, kLocationPrefix.size(), kLocationPrefix) != 0 || key[kLocationPrefix.size()] == '0')
        return 0;
    int64_t number = 0;
    for (size_t i = kLocationPrefix.size(); i < key.size(); ++i)
    {
        if (key[i] < '0' || key[i] > '9')
            return 0;
        number = number * 10 + (key[i] - '0');
    }
    return number;
}

// A result of 0 means not passed. Keys that do not parse give 0. For example, location3 with
// result 2, location7 with result 0 and location50 with result 1 give 3.
int cGameState::GetLastPassedLocation() const
{
    int last = 0;
    for (const auto& [key, record] : m_locations)
    {
        // A record a script made for a number past the last location is none the map shows.
        const int64_t number = LocationKeyNumber(key);
        if (record.result != 0 && number <= kLastLocation)
            last = std::max(last, int(number));
    }
    return last;
}

std::string cGameState::GetNextLocationName() const
{
    // With none passed this gives "location1". With location40 passed, min(41, 40) keeps it at
    // "location40".
    return std::string(kLocationPrefix) + IntToString(std::min(GetLastPassedLocation() + 1, kLastLocation));
}

// An exact type match is tried first. A prefix match counts under the type cut at its last '_', so
// "tower_2" and "tower_3" share the counter "tower". A type without '_' keeps its whole name.
int cGameState::CountBuiltBuilding(const std::string& type)
{
    const cAwardManager* awards = cAwardManager::GetInstance();
    std::string key = type;
    const cAwardEntry* entry = awards->FindByType(type);
    if (!entry)
    {
        entry = awards->FindByTypePrefix(type);
        if (!entry)
            return 0;
        key = type.substr(0, type.rfind('_'));
    }
    // Counting goes on past the count; only reaching it exactly grants the award.
    if (++m_buildCounts[key] != entry->count)
        return 0;
    // An id of 0 means the award name is unknown.
    const int id = AwardId(entry->name);
    if (id == 0 || !AddAward(id))
        return 0;
    return id;
}

int cGameState::CountSavedTourist()
{
    // Counted even when the award table has no saved-tourist entry.
    ++m_nSavedTourists;
    const cAwardEntry* entry = cAwardManager::GetInstance()->FindByType(cAwardManager::kSavedTouristsType);
    if (!entry || entry->count != m_nSavedTourists || !AddAward(kSavedTouristsAward))
        return 0;
    return kSavedTouristsAward;
}

// The recursive call pushes the eleventh entry, so it cannot reach ten again. The caller's id
// returns true even if the all-cups award was already held.
bool cGameState::AddAward(int id)
{
    if (HasAward(id))
        return false;
    m_awards.push_back(id);
    if (m_awards.size() == kAwardsForAllCups)
        AddAward(kAllCupsAward);
    return true;
}

bool cGameState::HasAward(int id) const
{
    return std::find(m_awards.begin(), m_awards.end(), id) != m_awards.end();
}

// True only when id sits at index 9 and the all-cups award at index 10, meaning this award was the
// tenth one and triggered the grant.
bool cGameState::BroughtAllCups(int id) const
{
    return id != kAllCupsAward && m_awards.size() > kAwardsForAllCups && m_awards[kAwardsForAllCups - 1] == id &&
           m_awards[kAwardsForAllCups] == kAllCupsAward;
}

void cGameState::EnableResearch(const std::string& name)
{
    // An absent name is added at 0, -1 is raised to 0, and levels of 1 or more are kept.
    const auto [entry, added] = m_researchLevels.try_emplace(name, 0);
    if (!added && entry->second == -1)
        entry->second = 0;
}

int cGameState::GetResearchLevel(const std::string& name) const
{
    const auto found = m_researchLevels.find(name);
    // A name with no entry counts as fully researched.
    return found == m_researchLevels.end() ? GameLimits::kTopResearchLevel : found->second;
}

bool cGameState::IsResearchComplete(const std::string& name) const
{
    return GetResearchLevel(name) >= GameLimits::kTopResearchLevel;
}

bool cGameState::AreAllResearched(const std::vector<std::string>& names) const
{
    return std::all_of(names.begin(), names.end(), [this](const std::string& name) { return IsResearchComplete(name); });
}

// A type that ParseResearchKey rejects needs no research. For "name#2", a reached level of 1 stays
// locked, while 2 or 3 unlocks it.
bool IsBuildingUnlocked(const std::string& type)
{
    const std::optional<cResearchKey> key = ParseResearchKey(type);
    if (!key)
        return true;
    // Without a current game state no research is recorded, which reads as complete.
    const cGameState* state = cGameState::GetCurrent();
    const int reached = state ? state->GetResearchLevel(key->name) : GameLimits::kTopResearchLevel;
    return reached >= key->level;
}
