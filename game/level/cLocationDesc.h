#pragma once

#include <array>
#include <cstdint>
#include <string>

// The description of one location that the level keeps a copy of: its name and the research points each result
// earns (index 1 passed, 2 bronze, 3 silver, 4 gold; 0 unused). The level map's location table fills it from
// "locations_desc"; a location the table lacks gets these defaults.
struct cLocationDesc
{
    std::string m_name;
    std::array<int32_t, 5> m_researchReward = {0, 0, 0, 0, 0};
};
