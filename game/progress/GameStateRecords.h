#pragma once

#include <cstdint>
#include <string>

// One goal of the running level, as the goals window shows it.
struct cGoalRecord
{
    std::string icon;     // name of the goal icon object to show
    bool done = false;    // set once current >= target, compared unsigned
    uint32_t current = 0;
    uint32_t target = 0;  // 0: the goal has no counter
    int32_t kind = 0;     // 1, 2 or 3: which marker of the goals window
    std::string textId;   // text identifier of the goal's description

    bool operator==(const cGoalRecord&) const = default;
};

// What the player reached at one location.
struct cLocationRecord
{
    int32_t result = 0;   // 0 not passed, 1 passed without medal, 2 bronze, 3 silver, 4 gold
    int32_t tourists = 0; // tourists in the resort when the result was reached

    bool operator==(const cLocationRecord&) const = default;
};
