#include "game/level/cLocationDesc.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"
#include "game/progress/cGameState.h"

#include <algorithm>

namespace {

// A missing attribute gives the default; a present one reads as a decimal prefix (no digits: 0).
int32_t ReadInt(const cXmlNode* element, const char* attribute, int32_t missing)
{
    const cXmlNode* node = element ? element->FindAttribute(attribute) : nullptr;
    return node ? cXmlNode::ValueToInt(node) : missing;
}

void ReadRanks(std::array<int32_t, cLocationDesc::kRanks>& out, const cXmlNode* element,
               std::initializer_list<const char*> names)
{
    size_t rank = 1;
    for (const char* name : names)
        out[rank++] = ReadInt(element, name, 0);
}

int32_t RankOf(const cGameState& state, const std::string& location)
{
    const auto found = state.m_locations.find(location);
    return found == state.m_locations.end() ? 0 : found->second.result;
}

bool IsLevelPassed(const cGameState& state, int32_t level)
{
    return level < 0 || RankOf(state, "location" + std::to_string(level)) != 0;
}

bool IsRouteOpen(int32_t island)
{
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
    if (state.m_nWealth < m_moneyRequired || state.m_nPeopleTotal < m_tourist || state.m_nIncomeTotal < m_income)
        return false;
    return IsRouteOpen(m_island);
}

bool cLocationDesc::IsReachable(const cGameState& state) const
{
    return IsLevelPassed(state, m_level) && IsRouteOpen(m_island);
}

int32_t cLocationDesc::GetMoneyFor(int rank) const
{
    return rank > 0 && rank < kRanks ? m_money[size_t(rank)] : 0;
}

int32_t cLocationDesc::GetResearchPointsFor(int rank) const
{
    return rank > 0 && rank < kRanks ? m_researchReward[size_t(rank)] : 0;
}

cLocationDesc& LookupLocationDesc(cLocationDescTable& table, const std::string& name)
{
    return table.try_emplace(name, cLocationDesc::ForLocation(name)).first->second;
}

void ReadLocationDesc(cLocationDescTable& table, const std::string& name, const cXmlNode* levelsDesc)
{
    cLocationDesc& desc = LookupLocationDesc(table, name);
    desc.m_file.Assign(name);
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
        desc.m_file.Reset();
        return;
    }
    const cXmlNode* rewards = levelsDesc ? levelsDesc->FindChild("locations_desc") : nullptr;
    ReadRanks(desc.m_researchReward, rewards ? rewards->FindChild(name) : nullptr,
              {"common", "bronze", "silver", "gold"});
    ReadRanks(desc.m_money, root.FindChild("settings"), {"none_money", "bronze_money", "silver_money", "gold_money"});
    const cXmlNode* availability = root.FindChild("availability");
    desc.m_island = ReadInt(availability, "island", 0);
    desc.m_moneyRequired = ReadInt(availability, "money", 0);
    desc.m_tourist = ReadInt(availability, "tourist", 0);
    desc.m_income = ReadInt(availability, "income", 0);
    desc.m_level = ReadInt(availability, "level", -1);
    desc.m_quest = ReadInt(availability, "quest", -1);
    if (const cXmlNode* types = root.FindChild("available_building_types"))
        for (const cXmlNode* type = types->firstChild; type; type = type->next)
            desc.m_buildingTypes.push_back(cXmlNode::GetAttributeString(type, "name", ""));
}
