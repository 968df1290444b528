#include "game/buildings/cBuildingType.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t PadTypeOf(const std::string& text)
{
    if (text == "land")
        return cBuildingType::PAD_LAND;
    if (text == "water")
        return cBuildingType::PAD_WATER;
    return cBuildingType::PAD_SHORE;
}

// "x, y" as "%i, %i": a text without a leading number leaves both, a single number sets only x.
void ReadSize(const std::string& text, cBuildingType& type)
{
    int x = 0;
    int y = 0;
    const int read = std::sscanf(text.c_str(), "%i, %i", &x, &y);
    if (read >= 1)
        type.m_sizeX = x;
    if (read == 2)
        type.m_sizeY = y;
}

// The upgrade cost index of "upgrade_cost_0" .. "upgrade_cost_3", or -1.
int UpgradeCostIndex(const std::string& name)
{
    constexpr std::string_view prefix = "upgrade_cost_";
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const char digit = name.back();
    return digit >= '0' && digit <= '3' ? digit - '0' : -1;
}

// Stores a known attribute; false for one the type keeps as text.
bool StoreKnown(const std::string& name, const std::string& value, cBuildingType& type)
{
    if (name == "name")
        type.m_name = value;
    else if (name == "pad_type")
        type.m_padType = PadTypeOf(value);
    else if (name == "size")
        ReadSize(value, type);
    else if (name == "income")
        type.m_income = TextToInt(value);
    else if (name == "materials")
        type.m_materials = TextToInt(value);
    else if (name == "worker")
        type.m_worker = TextToInt(value);
    else if (name == "raiting_0")
        type.m_rating = TextToInt(value);
    else if (name == "building_time")
        type.m_buildingTime = TextToFloat(value);
    else if (name == "demolish_time")
        type.m_demolishTime = TextToFloat(value);
    else if (name == "periodicity_buy_time")
        type.m_buyPeriodicity = TextToFloat(value);
    else if (name == "demolish_worker")
        type.m_demolishWorkers = TextToInt(value);
    else if (const int index = UpgradeCostIndex(name); index >= 0)
        type.m_upgradeCost[index] = TextToInt(value);
    else
        return false;
    return true;
}

// The carried-over fields the element leaves out, as one list for the warning.
std::string MissingCarriedFields(const cXmlNode& element)
{
    std::string missing;
    for (const char* name : {"size", "income", "materials", "worker", "periodicity_buy_time"})
    {
        if (element.FindAttribute(name))
            continue;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    }
    return missing;
}

} // namespace

std::string cBuildingType::GetAttribute(const std::string& name, const std::string& defaultValue) const
{
    const auto it = m_attributes.find(name);
    return it == m_attributes.end() ? defaultValue : it->second;
}

void cBuildingType::Read(const cXmlNode& element, cBuildingType& type)
{
    type.m_name.clear();
    type.m_padType = PAD_NONE;
    type.m_rating = 0;
    type.m_buildingTime = 5.0f;
    type.m_demolishTime = 5.0f;
    type.m_demolishWorkers = 1;
    std::memset(type.m_upgradeCost, 0, sizeof(type.m_upgradeCost));
    type.m_attributes.clear();
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
    {
        if (!StoreKnown(attribute->name, attribute->value, type))
            type.m_attributes[attribute->name] = attribute->value;
    }
    const std::string missing = MissingCarriedFields(element);
    if (!missing.empty())
        LOG_WARNING("Building type \"%s\" has no %s; it keeps the values of the type before it\n",
                    type.m_name.c_str(), missing.c_str());
}
