#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class cXmlNode;

// One building type of "building_config": the numbers every building of the type shares, and the attributes the
// derived buildings read by name (kept as text in `m_attributes`).
struct cBuildingType
{
    // Terrain rule of the placement test.
    enum ePadType : int32_t
    {
        PAD_NONE = 0,
        PAD_LAND = 1,
        PAD_WATER = 2,
        // Water under the last row of the footprint, land under the others.
        PAD_SHORE = 3,
    };

    std::string m_name;
    int32_t m_padType = PAD_NONE;
    // A building never has less than one cell: a type that never gives its size (or whose size is refused) has one.
    int32_t m_sizeX = 1;
    int32_t m_sizeY = 1;
    int32_t m_income = 0;
    int32_t m_materials = 0;
    int32_t m_worker = 0;
    int32_t m_rating = 0;
    float m_buildingTime = 5.0f;
    float m_demolishTime = 5.0f;
    float m_buyPeriodicity = 0.0f;
    int32_t m_demolishWorkers = 1;
    // Index 0 is the sale price of the base building, index n the price of a building upgraded to level n.
    int32_t m_upgradeCost[4] = {0, 0, 0, 0};
    std::map<std::string, std::string> m_attributes;

    // The attribute's text, or the default when the type has no such attribute.
    std::string GetAttribute(const std::string& name, const std::string& defaultValue = std::string()) const;

    // Reads one `building` element into `type`. Every field with a default starts from it; size, income,
    // materials, worker and the buy periodicity keep what `type` held (the previous element's values), which a
    // warning names. Known attributes are stored in document order, so a repeated one keeps its last value; every
    // other attribute goes into the attribute table.
    // Limits (GameLimits.h): the footprint 1 to 128 cells each way; prices, incomes and a hotel's income per
    // tourist 0 to a billion; materials 0 to a million; workers 0 to 200; a hotel's tourists and a rating
    // building's places 0 to 100,000; rating 0 to 100,000; times and the sale period 0 to a million seconds.
    // A number outside its range, NaN or an infinity is logged with the file (`file`), the type and the field,
    // and is not stored: the type reads as if it did not give that number.
    static void Read(const cXmlNode& element, std::string_view file, cBuildingType& type);
};
