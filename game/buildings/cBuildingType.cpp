#include "game/buildings/cBuildingType.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"
#include "game/progress/GameLimits.h"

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

// Every number a type gives, with the range the game serves for it: the fields of the record and the attributes
// the building kinds read by name. A number outside its range (or NaN, or an infinity) is not stored: the type
// reads as if it did not give it, so the field keeps its default (or the type before it's value) and a kind's
// attribute its kind's default. "size" is checked on its own (two numbers).
struct cTypeIntNumber
{
    const char* name;
    cIntRange range;
};
constexpr cTypeIntNumber kTypeIntNumbers[] = {
    {"income", GameLimits::kMoney},
    {"materials", GameLimits::kMaterials},
    {"worker", GameLimits::kWorkers},
    {"raiting_0", GameLimits::kRating},
    {"demolish_worker", GameLimits::kWorkers},
    {"upgrade_cost_0", GameLimits::kMoney},
    {"upgrade_cost_1", GameLimits::kMoney},
    {"upgrade_cost_2", GameLimits::kMoney},
    {"upgrade_cost_3", GameLimits::kMoney},
    // Hotels and rating buildings: the tourists a hotel houses, the places a rating building adds.
    {"max_people", GameLimits::kPeople},
    {"people", GameLimits::kPeople},
    // A hotel's income per tourist at each level.
    {"income_0", GameLimits::kMoney},
    {"income_1", GameLimits::kMoney},
    {"income_2", GameLimits::kMoney},
    {"income_3", GameLimits::kMoney},
    // What an upgrade to each level and a repair take.
    {"materials_1", GameLimits::kMaterials},
    {"materials_2", GameLimits::kMaterials},
    {"materials_3", GameLimits::kMaterials},
    {"repair_mat", GameLimits::kMaterials},
    {"worker_1", GameLimits::kWorkers},
    {"worker_2", GameLimits::kWorkers},
    {"worker_3", GameLimits::kWorkers},
    {"repair_wor", GameLimits::kWorkers},
};
constexpr const char* kTypeSecondsNumbers[] = {"building_time", "demolish_time", "periodicity_buy_time",
                                               "repair_time"};
constexpr const char* kTypeNumberLeftOut = "the type reads as if it gave none";

// "x, y", or "x" alone, which sets only x. Each is a whole number (AcceptIntText); a part that is none, or lies
// outside the footprints the game serves, leaves both as they were.
void ReadSize(const cNumberSource& source, const std::string& text, cBuildingType& type)
{
    constexpr const char* kKeepsSize = "the type keeps its size";
    const std::string_view size(text);
    const size_t comma = size.find(',');
    int32_t x = 0;
    int32_t y = 0;
    if (!AcceptIntText(source, size.substr(0, comma), GameLimits::kFootprintCells, kKeepsSize, x) ||
        (comma != std::string_view::npos &&
         !AcceptIntText(source, size.substr(comma + 1), GameLimits::kFootprintCells, kKeepsSize, y)))
        return;
    type.m_sizeX = x;
    if (comma != std::string_view::npos)
        type.m_sizeY = y;
}

// False, logged, when the attribute is a number of the type outside the range the game serves for it.
bool AcceptTypeNumber(const cNumberSource& source, const cXmlNode& attribute)
{
    for (const cTypeIntNumber& number : kTypeIntNumbers)
        if (attribute.name == number.name)
            return AcceptIntText(source, attribute.value, number.range, kTypeNumberLeftOut);
    for (const char* seconds : kTypeSecondsNumbers)
        if (attribute.name == seconds)
            return AcceptFloatText(source, attribute.value, GameLimits::kSeconds, kTypeNumberLeftOut);
    return true;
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
bool StoreKnown(const cNumberSource& source, const std::string& name, const std::string& value, cBuildingType& type)
{
    if (name == "name")
        type.m_name = value;
    else if (name == "pad_type")
        type.m_padType = PadTypeOf(value);
    else if (name == "size")
        ReadSize(source, value, type);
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

void cBuildingType::Read(const cXmlNode& element, std::string_view file, cBuildingType& type)
{
    type.m_name.clear();
    type.m_padType = PAD_NONE;
    type.m_rating = 0;
    type.m_buildingTime = 5.0f;
    type.m_demolishTime = 5.0f;
    type.m_demolishWorkers = 1;
    std::memset(type.m_upgradeCost, 0, sizeof(type.m_upgradeCost));
    type.m_attributes.clear();
    const std::string field =
        "building_config/building[" + cXmlNode::GetAttributeString(&element, "name", std::string()) + "]/";
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
    {
        const std::string fieldName = field + attribute->name;
        const cNumberSource source{file, fieldName};
        if (!AcceptTypeNumber(source, *attribute))
            continue;
        if (!StoreKnown(source, attribute->name, attribute->value, type))
            type.m_attributes[attribute->name] = attribute->value;
    }
    const std::string missing = MissingCarriedFields(element);
    if (!missing.empty())
        LOG_WARNING("Building type \"%s\" has no %s; it keeps the values of the type before it",
                    type.m_name.c_str(), missing.c_str());
}
