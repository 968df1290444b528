#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One research of "building_config": how long it runs, its two prices and the researches that must be unlocked
// before it can be bought.
struct cResearchInfo
{
    float time = 0.0f;
    // The price of a research that runs its time.
    int32_t money_time = 0;
    // The price of an immediate research.
    int32_t money_fast = 0;
    std::vector<std::string> prerequisites;
};
