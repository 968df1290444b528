#pragma once

#include "game/level/cScenarioLevel.h"

#include <memory>
#include <string>

class cScenarioAction;

// One cell as the rectangle the work cells keep (right and bottom exclusive).
struct cCellRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The level's side that the settings reader fills. The level implements it over its properties, its grid, the
// building library and the game panel; tests implement it with a recording fixture. The events the reader makes
// act on the same level, so this is also the actions' side.
class cSettingsLevel : public cScenarioLevel
{
public:
    // Deletes the level's settings events.
    virtual void ClearSettingsEvents() = 0;
    virtual void AddSettingsEvent(std::unique_ptr<cScenarioAction> action) = 0;
    // Empties the building library's offered types.
    virtual void ClearOfferedTypes() = 0;
    // Offers the type (cBuildingLibrary::OpenBuilding) and refreshes the game panel's page buttons; false, offering
    // nothing, when the building configuration has no such type.
    virtual bool OfferBuildingType(const std::string& type) = 0;
    // A property of the level by name, as text (level variables and any other name).
    virtual void SetLevelProperty(const std::string& name, const std::string& value) = 0;

    // The grid's width and its number of cells; 0 cells when the level has no grid.
    virtual int GetFieldWidth() const = 0;
    virtual int GetCellCount() const = 0;
    // Places a building with cFieldGrid::PlaceBuilding while loading (no construction, script call or award);
    // false when nothing was placed. The two setters below act on the building placed last.
    virtual bool PlaceSettingsBuilding(int cell, const std::string& type) = 0;
    virtual void SetPlacedBuildingOwned(bool owned) = 0;
    virtual void SetPlacedBuildingProperty(const std::string& name, const std::string& value) = 0;

    // True when the building configuration knows the name as a cell type (GetCellTypeValue).
    virtual bool IsCellType(const std::string& name) const = 0;
    virtual void SetCellAvailable(int cell, bool available) = 0;
    // Stores the cell type in the cell and hands it to the building covering the cell (cBuilding::AddCellBonus).
    virtual void SetCellType(int cell, const std::string& cellType) = 0;
    virtual void SetCellWater(int cell, bool water) = 0;
    // cFieldGrid::PlaceRoad, which lays nothing on water or under a building.
    virtual void PlaceRoad(int cell) = 0;
    // Appends to the level's work cells.
    virtual void AddWorkCell(const cCellRect& cell) = 0;

    // The game state's money, materials and workers (0 busy) onto the resources panel.
    virtual void ShowResources() = 0;
    // Every road piece's shape, and the grid overlay when it is visible.
    virtual void RefreshRoads() = 0;
};
