#pragma once

#include "engine/core/xml/cXmlResource.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class cGameState;
class cXmlNode;

// What one location of the level map asks before it opens, what it adds to the player's income total once passed
// and the research points each result earns. Results are indexed by the medal rank kept per location in the saved
// game: 0 not passed, 1 passed without medal, 2 bronze, 3 silver, 4 gold; entry 0 of both tables stays 0.
//
// The level map reads it (ReadLocationDesc); its pop-ups, the results window, the game panel and the running level
// keep copies. A copy shares the location file (the handle counts it).
class cLocationDesc
{
public:
    static constexpr int kRanks = 5;

    // The default record of the location: what a location the map has not described starts with.
    static cLocationDesc ForLocation(std::string name)
    {
        cLocationDesc desc;
        desc.m_name = std::move(name);
        return desc;
    }

    // Whether the player may enter the location now: the building types, the previous location, the money, the
    // tourist and income totals and the island's route, checked in that order (a total equal to the requirement
    // is enough). A location whose own file is missing or damaged never opens.
    bool IsOpen(const cGameState& state) const;
    // The previous location and the island's route alone: whether the location shows on the map at all.
    bool IsReachable(const cGameState& state) const;
    // The rank's contribution to the income total; 0 for a rank outside 0..4.
    int32_t GetMoneyFor(int rank) const;
    int32_t GetResearchPointsFor(int rank) const;
    bool HasFile() const { return bool(m_file); }

    // The location's name (the table's key is the same).
    std::string m_name;
    std::array<int32_t, kRanks> m_researchReward = {0, 0, 0, 0, 0};
    cXmlHandle m_file;
    std::array<int32_t, kRanks> m_money = {0, 0, 0, 0, 0};
    int32_t m_island = -1;
    int32_t m_moneyRequired = -1;
    int32_t m_income = 0;
    int32_t m_tourist = 0;
    // The number of the location to pass first; negative: none.
    int32_t m_level = -1;
    int32_t m_quest = -1;
    std::vector<std::string> m_buildingTypes;
};

// Ordered by name as byte strings, so "location10" comes before "location2".
using cLocationDescTable = std::map<std::string, cLocationDesc>;

// The record of the location in the table (a default one is inserted for a new name).
cLocationDesc& LookupLocationDesc(cLocationDescTable& table, const std::string& name);

// Fills the table's record for the location from its own XML resource (named like the location) and from its entry
// under "locations_desc" of the descriptions document (`levelsDesc`, its root element; null when it did not load;
// `levelsDescFile` names it in log lines). A location whose file is missing or damaged keeps its record, is
// logged, and stays closed.
//
// Numbers are checked against what the map serves (GameLimits.h): research points 0 to 10^6 and income amounts 0
// to 10^9 per rank (one outside reads as 0), the island 0 to 1,000, the money, tourists and income asked 0 to the
// 32-bit limit, the location to pass first -1 to 40, the quest -1 or more. A requirement outside its range keeps
// the location closed. Each refusal is logged with the file, the field and the value.
void ReadLocationDesc(cLocationDescTable& table, const std::string& name, const cXmlNode* levelsDesc,
                      const std::string& levelsDescFile);

// The reading half of ReadLocationDesc over a location file's root element (`file` names it in log lines): the
// rewards of the record's name under `levelsDesc`, the income by rank, the requirements and the building types.
// False when a requirement was refused: the caller keeps the location closed.
bool FillLocationDesc(cLocationDesc& desc, const cXmlNode& root, const std::string& file, const cXmlNode* levelsDesc,
                      const std::string& levelsDescFile);

// "route_" and the island number: the research that opens the island.
std::string IslandRouteName(int32_t island);
