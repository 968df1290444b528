#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a scenario action reads of one building, taken when the action looks. The handle names the building in the
// level's commands; a building that has gone since makes the command fail instead of reaching freed memory.
struct cScenarioBuilding
{
    int32_t handle = 0;
    std::string type;
    bool owned = false;
    bool working = false;         // in the state WORKING
    bool processRunning = false;  // building, repairing, upgrading or selling right now
    bool awaitingRepair = false;
    bool breakDue = false;
    bool countsAsWorking = false;  // counts as in use without an income (hotels)
    int32_t income = 0;
    float breakTimer = 0.0f;
    bool canBePutOnSale = false;
};

// The level's side that the scenario actions act on. The level implements it over its grid and the buildings'
// live-instance lists; tests implement it with a recording fixture.
class cScenarioLevel
{
public:
    virtual ~cScenarioLevel() = default;

    // The drowning event: a random water cell, the sound, the rescue, the script's "OnTouristDrow".
    virtual void DrownTourist() = 0;
    // The unstable buildings in the order of their live-instance list.
    virtual std::vector<cScenarioBuilding> GetUnstableBuildings() const = 0;
    // The hotels in the order of their live-instance list.
    virtual std::vector<cScenarioBuilding> GetHotels() const = 0;
    // Every building of the level, in the level's building order.
    virtual std::vector<cScenarioBuilding> GetBuildings() const = 0;
    // The building covering the cell, or none (also for a cell off the grid).
    virtual std::optional<cScenarioBuilding> FindBuildingAt(int cell) const = 0;
    // Both are false, and change nothing, when the handle names no live building.
    virtual bool BreakBuilding(int32_t handle) = 0;
    virtual bool PutOnSale(int32_t handle, float seconds) = 0;
};
