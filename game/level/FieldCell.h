#pragma once

#include <cstdint>
#include <string>

// What stands on a field cell.
enum eCellKind : int32_t
{
    CELL_FREE = 0,
    CELL_BUILDING = 1,
    CELL_ROAD = 2,
};

// The placement overlay's marks: none, fits the hovered footprint, does not fit.
enum eCellHighlight : int32_t
{
    HIGHLIGHT_NONE = 0,
    HIGHLIGHT_FITS = 1,
    HIGHLIGHT_BLOCKED = 2,
};

// One cell of the field grid.
struct FieldCell
{
    // May be built and walked on; 0 for the cells the settings call "unavailable".
    uint8_t available = 1;
    // A cell type of the building configuration, or empty.
    std::string cellType;
    int32_t kind = CELL_FREE;
    // 1 water, 0 land.
    int32_t water = 0;
    int32_t highlight = HIGHLIGHT_NONE;
    // Position in the grid's buildings (kind building) or road pieces (kind road); -1 for none.
    int32_t index = -1;

    bool IsFree() const { return kind == CELL_FREE; }
};
