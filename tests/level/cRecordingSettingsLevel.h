/*
 * Records the level's side of the settings reader and scenario actions: each command appends a
 * short text line to calls in the order it is made, so a test can compare the whole sequence.
 * Queries answer from fields the test fills. Commands can be made to fail through placeSucceeds,
 * the gone handles and missingTypes, and each looked-up cell is also kept, in lookedUp.
 */
#pragma once

#include "game/level/cScenarioAction.h"
#include "game/level/cSettingsLevel.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The level's side as a recording: every call the settings reader or a scenario action makes is one line of
// `calls`, in order; the buildings the actions look at are plain lists the test fills.
class cRecordingSettingsLevel : public cSettingsLevel
{
public:
    std::vector<std::string> calls;
    // Actions passed to AddSettingsEvent are kept here in order; adding one writes no line to
    // calls, though clearing them does.
    std::vector<std::unique_ptr<cScenarioAction>> events;
    // By default the field is 4 cells wide with 16 cells, so four rows.
    int width = 4;
    int cellCount = 16;
    // The cell type names that IsCellType accepts.
    std::set<std::string> cellTypes{"slope", "view"};
    bool placeSucceeds = true;

    std::vector<cScenarioBuilding> unstable;
    std::vector<cScenarioBuilding> hotels;
    std::vector<cScenarioBuilding> buildings;
    // Answers FindBuildingAt; a cell missing from this map reports no building.
    std::map<int, cScenarioBuilding> byCell;
    // Handles of buildings that went after the action looked: commands on them fail.
    std::set<int32_t> gone;
    // Types the building configuration lacks: offering one fails.
    std::set<std::string> missingTypes;

    void ClearSettingsEvents() override
    {
        events.clear();
        calls.push_back("clear events");
    }
    void AddSettingsEvent(std::unique_ptr<cScenarioAction> action) override { events.push_back(std::move(action)); }
    void ClearOfferedTypes() override { calls.push_back("clear offered"); }
    bool OfferBuildingType(const std::string& type) override
    {
        // A missing type fails before anything is recorded.
        if (missingTypes.contains(type))
            return false;
        calls.push_back("offer " + type);
        return true;
    }
    void SetLevelProperty(const std::string& name, const std::string& value) override
    {
        calls.push_back("level " + name + "=" + value);
    }
    int GetFieldWidth() const override { return width; }
    int GetCellCount() const override { return cellCount; }
    bool PlaceSettingsBuilding(int cell, const std::string& type) override
    {
        calls.push_back("place " + std::to_string(cell) + " " + type);
        // The place line is written before the result is returned, so a failed placement still
        // appears in calls.
        return placeSucceeds;
    }
    void SetPlacedBuildingOwned(bool owned) override { calls.push_back(owned ? "owned" : "not owned"); }
    void SetPlacedBuildingProperty(const std::string& name, const std::string& value) override
    {
        calls.push_back("building " + name + "=" + value);
    }
    bool IsCellType(const std::string& name) const override { return cellTypes.count(name) != 0; }
    void SetCellAvailable(int cell, bool available) override
    {
        calls.push_back(Cell("available", cell) + (available ? " yes" : " no"));
    }
    void SetCellType(int cell, const std::string& cellType) override
    {
        calls.push_back(Cell("type", cell) + " " + cellType);
    }
    // One line per call: "water 3" or "land 3" for cell 3.
    void SetCellWater(int cell, bool water) override { calls.push_back(Cell(water ? "water" : "land", cell)); }
    void PlaceRoad(int cell) override { calls.push_back(Cell("road", cell)); }
    void AddWorkCell(const ::cCellRect& cell) override
    {
        calls.push_back("work " + std::to_string(cell.left) + "," + std::to_string(cell.top) + "," +
                        std::to_string(cell.right) + "," + std::to_string(cell.bottom));
    }
    void ShowResources() override { calls.push_back("show resources"); }
    void RefreshRoads() override { calls.push_back("refresh roads"); }

    void DrownTourist() override { calls.push_back("drown"); }
    std::vector<cScenarioBuilding> GetUnstableBuildings() const override { return unstable; }
    std::vector<cScenarioBuilding> GetHotels() const override { return hotels; }
    std::vector<cScenarioBuilding> GetBuildings() const override { return buildings; }
    std::optional<cScenarioBuilding> FindBuildingAt(int cell) const override
    {
        // Every lookup is recorded, found or not; lookedUp is mutable so that this const query can
        // append to it.
        lookedUp.push_back(cell);
        const auto found = byCell.find(cell);
        return found == byCell.end() ? std::nullopt : std::optional<cScenarioBuilding>(found->second);
    }
    bool BreakBuilding(int32_t handle) override
    {
        // A gone handle fails without a line, so calls holds only the commands that took effect.
        if (gone.count(handle))
            return false;
        calls.push_back("break " + std::to_string(handle));
        return true;
    }
    bool PutOnSale(int32_t handle, float seconds) override
    {
        if (gone.count(handle))
            return false;
        // The seconds are cut to a whole number: 2.9 is written as "for 2".
        calls.push_back("sale " + std::to_string(handle) + " for " + std::to_string(int(seconds)));
        return true;
    }

    mutable std::vector<int> lookedUp;

private:
    // Formats e.g. ("road", 7) as "road 7".
    static std::string Cell(const char* what, int cell) { return std::string(what) + " " + std::to_string(cell); }
};
