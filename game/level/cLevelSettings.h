#pragma once

#include "game/level/cSettingsLevel.h"

#include <memory>
#include <vector>

class cFieldGrid;
struct cWalkerGround;
class cLevelRescue;
class cBuilding;
class cLevel;

// The level as the settings reader and the scenario actions see it. A side object rather than a base of cLevel:
// the level already answers FindBuildingAt for its scene neighbours with a scene object, while the actions ask
// for a snapshot of the building.
//
// Buildings reach the actions as script-registry handles; a command on a handle whose building has gone, or that
// names something not on this level's grid, fails and changes nothing.
class cLevelSettings : public cSettingsLevel
{
public:
    cLevelSettings(cLevel& level, cFieldGrid& grid, cWalkerGround& ground, cLevelRescue& rescue)
        : m_level(level), m_grid(grid), m_ground(ground), m_rescue(rescue)
    {
    }

    // The settings file's events, read by the timed happenings (cLevelEvents). Shared: an action keeps itself
    // alive while it runs, whatever a script it calls does to the lists.
    using tActions = std::vector<std::shared_ptr<cScenarioAction>>;
    tActions& GetSettingsEvents() { return m_settingsEvents; }

    // --- cSettingsLevel
    void ClearSettingsEvents() override;
    void AddSettingsEvent(std::unique_ptr<cScenarioAction> action) override;
    void ClearOfferedTypes() override;
    bool OfferBuildingType(const std::string& type) override;
    void SetLevelProperty(const std::string& name, const std::string& value) override;
    int GetFieldWidth() const override;
    int GetCellCount() const override;
    bool PlaceSettingsBuilding(int cell, const std::string& type) override;
    void SetPlacedBuildingOwned(bool owned) override;
    void SetPlacedBuildingProperty(const std::string& name, const std::string& value) override;
    bool IsCellType(const std::string& name) const override;
    void SetCellAvailable(int cell, bool available) override;
    void SetCellType(int cell, const std::string& cellType) override;
    void SetCellWater(int cell, bool water) override;
    void PlaceRoad(int cell) override;
    void AddWorkCell(const cCellRect& cell) override;
    void ShowResources() override;
    void RefreshRoads() override;

    // --- cScenarioLevel
    void DrownTourist() override;
    // The unstable buildings and the hotels of this level's field, in their order (cFieldGrid::BuildingsOf).
    std::vector<cScenarioBuilding> GetUnstableBuildings() const override;
    std::vector<cScenarioBuilding> GetHotels() const override;
    std::vector<cScenarioBuilding> GetBuildings() const override;
    std::optional<cScenarioBuilding> FindBuildingAt(int cell) const override;
    // Only unstable buildings break down: false, with a log line, for any other building.
    bool BreakBuilding(int32_t handle) override;
    bool PutOnSale(int32_t handle, float seconds) override;

private:
    template <class tBuilding>
    std::vector<cScenarioBuilding> SnapshotsOf(const std::vector<tBuilding*>& buildings) const;
    cBuilding* FindLiveBuilding(int32_t handle) const;
    cBuilding* PlacedBuilding() const;

    cLevel& m_level;
    cFieldGrid& m_grid;
    cWalkerGround& m_ground;
    cLevelRescue& m_rescue;
    tActions m_settingsEvents;
    // Registry handle of the building the settings placed last; 0 for none.
    int32_t m_placed = 0;
};
