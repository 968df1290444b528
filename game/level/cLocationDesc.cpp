/*
 * Reads a location's record from its own XML file and from the shared descriptions document, and
 * uses the saved game to decide whether the location is open or shown. ReadLocationDesc finds or
 * inserts the record, loads the file and hands its root to FillLocationDesc. FillLocationDesc
 * reads the ranked rewards and income, the requirements through the kRequirementFields table, and
 * the building types. Any failure resets the file handle, and IsOpen refuses a record without one.
 * An absent attribute is read as its default's digits, so it still passes through the same range
 * check.
 */
#include "game/level/cLocationDesc.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cGameState.h"

#include <algorithm>

namespace {

// What a location asks before it opens, with the range the map can serve for each. A requirement outside its
// range keeps the location closed: opening it on a damaged number would be a guess.
struct cRequirementField
{
    const char* attribute;
    // Pointer to the record member that receives the checked value, so one loop serves every
    // requirement. `missing` is the value an absent attribute reads as.
    int32_t cLocationDesc::*member;
    int32_t missing;
    cIntRange range;
};
// A missing "level" reads as -1, which IsLevelPassed treats as no location to pass first. A
// missing "quest" also reads as -1, the bottom of its range.
const cRequirementField kRequirementFields[] = {
    {"island", &cLocationDesc::m_island, 0, GameLimits::kIsland},
    {"money", &cLocationDesc::m_moneyRequired, 0, GameLimits::kRequirement},
    {"tourist", &cLocationDesc::m_tourist, 0, GameLimits::kRequirement},
    {"income", &cLocationDesc::m_income, 0, GameLimits::kRequirement},
    {"level", &cLocationDesc::m_level, -1, GameLimits::kRequiredLocation},
    {"quest", &cLocationDesc::m_quest, -1, cIntRange{-1, GameLimits::kInt32Max}},
};
constexpr const char* kRewardRanks[] = {"common", "bronze", "silver", "gold"};
constexpr const char* kMoneyRanks[] = {"none_money", "bronze_money", "silver_money", "gold_money"};

// The attribute's text; a missing one reads as the default's digits. A present one must be a number (a decimal
// prefix): a text that is no number is refused with the field, not read as 0.
std::string AttributeText(const cXmlNode* element, const char* attribute, int32_t missing)
{
    const cXmlNode* node = element ? element->FindAttribute(attribute) : nullptr;
    return node ? std::string(node->value.view()) : std::to_string(missing);
}

// A rank's amount outside its range counts as 0.
void ReadRanks(std::array<int32_t, cLocationDesc::kRanks>& out, const cXmlNode* element, const char* const (&names)[4],
               const std::string& file, const cIntRange& range)
{
    // Ranks start at 1: the four names fill entries 1 to 4, and entry 0 keeps whatever it held.
    size_t rank = 1;
    for (const char* name : names)
    {
        const std::string field = FieldName(element ? element->name.view() : std::string_view(), name);
        out[rank++] = CheckedIntText({file, field}, AttributeText(element, name, 0), range, 0);
    }
}

// False when a requirement is refused (logged).
bool ReadRequirements(cLocationDesc& desc, const cXmlNode* availability, const std::string& file)
{
    bool servable = true;
    for (const cRequirementField& field : kRequirementFields)
    {
        const std::string text = AttributeText(availability, field.attribute, field.missing);
        const std::string name = FieldName("availability", field.attribute);
        // The check comes before the && so that every field is checked and logged, even after an
        // earlier one was refused.
        servable = AcceptIntText({file, name}, text, field.range, "the location stays closed on the map",
                                 desc.*field.member) && servable;
    }
    return servable;
}

int32_t RankOf(const cGameState& state, const std::string& location)
{
    const auto found = state.m_locations.find(location);
    return found == state.m_locations.end() ? 0 : found->second.result;
}

bool IsLevelPassed(const cGameState& state, int32_t level)
{
    // A level number of 3 looks up the saved result of "location3". Any non-zero rank counts as
    // passed, and a negative number asks for nothing.
    return level < 0 || RankOf(state, "location" + std::to_string(level)) != 0;
}

bool IsRouteOpen(int32_t island)
{
    // Island 0 needs no route, while island 2 needs "route_2" unlocked.
    return island == 0 || IsBuildingUnlocked(IslandRouteName(island));
}

} // namespace

std::string IslandRouteName(int32_t island)
{
    return "route_" + std::to_string(island);
}

bool cLocationDesc::IsOpen(const cGameState& state) const
{
    if (!HasFile())
        return false;
    if (!std::all_of(m_buildingTypes.begin(), m_buildingTypes.end(), IsBuildingUnlocked))
        return false;
    if (!IsLevelPassed(state, m_level))
        return false;
    if (state.GetPurse().GetWealth() < m_moneyRequired || state.m_nPeopleTotal < m_tourist ||
        state.m_nIncomeTotal < m_income)
        return false;
    return IsRouteOpen(m_island);
}

bool cLocationDesc::IsReachable(const cGameState& state) const
{
    return IsLevelPassed(state, m_level) && IsRouteOpen(m_island);
}

int32_t cLocationDesc::GetMoneyFor(int rank) const
{
    // Only ranks 1 to 4 index the table. For example, rank 4 reads m_money[4], which was filled
    // from "gold_money".
    return rank > 0 && rank < kRanks ? m_money[size_t(rank)] : 0;
}

int32_t cLocationDesc::GetResearchPointsFor(int rank) const
{
    return rank > 0 && rank < kRanks ? m_researchReward[size_t(rank)] : 0;
}

cLocationDesc& LookupLocationDesc(cLocationDescTable& table, const std::string& name)
{
    // try_emplace leaves an existing record untouched; the default from ForLocation is stored only
    // for a new name.
    return table.try_emplace(name, cLocationDesc::ForLocation(name)).first->second;
}

void ReadLocationDesc(cLocationDescTable& table, const std::string& name, const cXmlNode* levelsDesc,
                      const std::string& levelsDescFile)
{
    cLocationDesc& desc = LookupLocationDesc(table, name);
    desc.m_file.Assign(name);
    // Cleared before the file checks, so a location that then fails to load keeps no income from
    // an earlier read.
    desc.m_money = {0, 0, 0, 0, 0};
    if (!desc.m_file)
    {
        LOG_ERROR("The location \"%s\" has no description file: it stays closed on the map", name.c_str());
        return;
    }
    const cXmlNode& root = desc.m_file->GetRoot();
    if (!root.firstChild)
    {
        LOG_ERROR("The description file of the location \"%s\" is damaged or empty: it stays closed on the map",
                  name.c_str());
        // Resetting the handle makes HasFile false, which keeps IsOpen false.
        desc.m_file.Reset();
        return;
    }
    if (!FillLocationDesc(desc, root, XmlFileName(*desc.m_file.Get()), levelsDesc, levelsDescFile))
        desc.m_file.Reset();
}

bool FillLocationDesc(cLocationDesc& desc, const cXmlNode& root, const std::string& file, const cXmlNode* levelsDesc,
                      const std::string& levelsDescFile)
{
    const cXmlNode* rewards = levelsDesc ? levelsDesc->FindChild("locations_desc") : nullptr;
    ReadRanks(desc.m_researchReward, rewards ? rewards->FindChild(desc.m_name) : nullptr, kRewardRanks,
              levelsDescFile, GameLimits::kResearchReward);
    ReadRanks(desc.m_money, root.FindChild("settings"), kMoneyRanks, file, GameLimits::kMoney);
    const bool servable = ReadRequirements(desc, root.FindChild("availability"), file);
    // Cleared so that a repeated read replaces the list instead of appending to it. A type element
    // without a "name" attribute is kept as an empty string.
    desc.m_buildingTypes.clear();
    if (const cXmlNode* types = root.FindChild("available_building_types"))
        for (const cXmlNode* type = types->firstChild; type; type = type->next)
            desc.m_buildingTypes.push_back(cXmlNode::GetAttributeString(type, "name", ""));
    return servable;
}
