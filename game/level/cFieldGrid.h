#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "game/buildings/cBuildingVisual.h"
#include "game/level/FieldCell.h"
#include "game/level/cFieldBuildings.h"
#include "game/level/cFieldPaths.h"

#include <cstdint>
#include <string>
#include <vector>

class cBuilding;
class cGameObject;
class cRoadPiece;
class cScriptInterface;
struct cBuildingType;

// The level's playing field as a rectangle of square cells.
//
// What it keeps: for every cell whether it may be built on, whether it is water, its cell type and what stands on
// it (nothing, a building or a road piece, with the position in the grid's lists); the buildings in placement
// order, each with its number in the purchase order, and the road pieces in laying order; the field object's box in
// world space and the size of one cell.
// Cell index = x + width * y; row 0 is the top row (largest y). A footprint is a cell rectangle with exclusive
// right and bottom (cBuildingVisual::cCellRect).
//
// The overlay: the field object ("field", a child of the level) is drawn only while placing, one quad per cell
// showing a quarter of one tile of its texture's 2 x 2 atlas (whether the cell fits the footprint under the
// cursor). The quads live in the field mesh's own vertex and index buffers.
//
// Paths: the grid's path questions (IsReachable, FindPath) are answered by its cFieldPaths.
//
// Ownership: buildings and road pieces are children of the level, which destroys them; the grid keeps them in its
// lists until Init deletes them or RemoveBuilding forgets one. Main thread only; no lock.
class cFieldGrid
{
public:
    using cCellRect = cBuildingVisual::cCellRect;

    // The overlay's quad vertices: position and one texture coordinate pair.
    struct cOverlayVertex
    {
        float x, y, z;
        float u, v;
    };
    // The largest field: four overlay vertices per cell must fit 16-bit indices.
    static constexpr int32_t kMaxCells = 16384;

    // The level owns the grid; buildings and roads are made under it.
    explicit cFieldGrid(cGameObject& level);
    cFieldGrid(const cFieldGrid&) = delete;
    cFieldGrid& operator=(const cFieldGrid&) = delete;

    // The level script that hears "OnBuild"; null calls nothing.
    void SetScript(cScriptInterface* script) { m_pScript = script; }

    // The first call takes the field object: its properties "width" and "height", its box (cell size; published
    // for the footprints), its mesh for the overlay; it is hidden. A field without a usable size, or whose cells
    // are not finite and larger than 0 in its model and in the world, is refused with a log line and the grid
    // stays without cells (GetCellFault says why). Every call resets every cell but its cell type, deletes the
    // buildings and road pieces, hides the overlay and refreshes it.
    bool Init(cGameObject* field);
    // What left the offered field without usable cells ("cells of inf by inf (40 by 40 in its model)", "a width
    // of "0", no whole number from 1 to 16384"): a level on it could never be played. Empty when the cells were
    // usable or no field was offered.
    const std::string& GetCellFault() const { return m_cellFault; }

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetCellCount() const { return int32_t(m_cells.size()); }
    // The cell of that index, or null off the grid. The writable cell counts as changed for the path questions:
    // write through it at once, never keep it past the next question.
    FieldCell* GetCell(int32_t index);
    const FieldCell* GetCell(int32_t index) const;
    const FieldCell* GetCell(int32_t x, int32_t y) const;
    bool IsOnGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    const cBoundingBox& GetFieldBox() const { return m_fieldBox; }
    const cBoundingBox& GetCellBox() const { return m_cellBox; }
    const std::vector<cBuilding*>& GetBuildings() const { return m_buildings.InPlacementOrder(); }
    // The buildings of one kind, in placement order. A kind that comes in purchase order (it declares
    // kInPurchaseOrder: the hotels, where the one the player buys goes last) comes sorted by the grid's numbers.
    // The list is the grid's own (cFieldBuildings): a caller that may place, buy or remove buildings while it
    // walks the list walks a copy.
    template <class T>
    const std::vector<T*>& BuildingsOf() const { return m_buildings.OfKind<T>(); }
    // Whether the building stands on this field.
    bool Holds(const cBuilding* building) const { return m_buildings.Holds(building); }
    const std::vector<cRoadPiece*>& GetRoadPieces() const { return m_roads; }
    const std::vector<FieldCell>& GetCells() const { return m_cells; }

    // --- cells and the world
    // Whether the point (z ignored) lies on the field, and its cell. The left and top edges belong to the field,
    // the right and bottom edges do not.
    bool WorldToCell(const cVector3& point, int32_t& x, int32_t& y) const;
    // The centre of the cell in the world, z 0.
    cVector3 CellPosition(int32_t x, int32_t y) const;

    // --- placing; an index or footprint off the grid is refused with a log line and places nothing
    // A building of the type from the library with its top-left cell at the index, in front of the buildings
    // before it. Not loading: its construction starts, the script hears "OnBuild" and it counts for the awards.
    // The footprint is not checked against the ground (CheckPlacement is the callers' test).
    cBuilding* PlaceBuilding(int32_t index, const std::string& typeName, bool loading);
    // A building run by a script: no construction, no script call, no award, no cell types.
    cBuilding* PlaceSpecialBuilding(int32_t index, const std::string& typeName);
    // A road piece on an available, free land cell; nothing elsewhere. Road shapes are not refreshed here.
    void PlaceRoad(int32_t index);
    // Asks the player about demolishing the building on the cell; "hq" is never offered.
    void DemolishAt(int32_t index);
    // Forgets the building and frees its cells; the caller deletes it. Nothing for a building not on the grid.
    void RemoveBuilding(cBuilding* building);
    // --- the purchase order: the grid numbers the buildings it holds, 1 for the first one placed, each one placed
    // or bought the next number; the numbers are the field's own, so every level (every Init) counts afresh.
    // The player bought the building on offer: it goes after every building placed or bought before it.
    void NumberAsBought(const cBuilding* building) { m_buildings.NumberAsBought(building); }
    // The building's number in the purchase order; 0 for one not on the grid.
    uint64_t GetPurchaseNumber(const cBuilding* building) const { return m_buildings.GetPurchaseNumber(building); }
    // The first building whose footprint holds the cell, or null.
    cBuilding* FindBuildingAt(int32_t index) const;
    // The building of this grid behind the script-registry handle; null for a stale or foreign handle.
    cBuilding* FindByHandle(int32_t handle) const;
    // Recomputes the shape of every road piece.
    void UpdateRoadShapes();

    // --- placement test and overlay
    // Whether a building of the type fits the rectangle: on the grid, every cell available and free, and the
    // ground its pad type asks for (land; water; shore: water under the bottom row, land under the others).
    // Marks every on-grid cell of the rectangle as fitting or not and refreshes the overlay.
    bool CheckPlacement(const cCellRect& rect, const cBuildingType& type);
    void ClearHighlights();
    // The highlights cleared, the field shown or hidden. Every building's range marker hides: on a busy field the
    // reaches of the shops standing there covered the buildings, and the player placing a building looks for the
    // reach of that one (LayReachUnderBuildings).
    void ShowOverlay(bool on);
    // The reach of the building being placed (its ghost's "range_0") shows where the ghost stands, laid on the
    // field under every building, so the buildings stay in sight through it. Nothing for a ghost without one.
    void LayReachUnderBuildings(cGameObject& ghost) const;
    bool IsOverlayVisible() const;
    // Chooses every cell's tile and writes the overlay's vertices.
    void UpdateOverlay();
    const std::vector<cOverlayVertex>& GetOverlayVertices() const { return m_overlay; }

    // A random free, available water cell at least two columns from either side (where drowning tourists
    // appear), or -1.
    int32_t RandomCell() const;

    // --- paths
    // Whether road cells touching both rectangles join them.
    bool IsReachable(const cCellRect& from, const cCellRect& to) const;
    // A walker's points from a cell of a start rectangle to the cell next to the target, in walking order (cell
    // centres); none when the target cannot be reached.
    std::vector<cVector3> FindPath(const std::vector<cCellRect>& starts, const cCellRect& target) const;

    // The fills and traces behind the path questions.
    const cFieldPaths& GetPaths() const { return m_paths; }

private:
    bool ReadField(cGameObject& field);
    void BuildOverlay();
    void DeletePlaced();
    bool CheckIndex(int32_t index, const char* what) const;
    bool PlaceOnCells(cBuilding& building, int32_t index, const std::string& typeName);
    void CountForAwards(cBuilding& building, const std::string& typeName);
    void MarkBuildingCells(cBuilding& building, bool handCellTypes);
    void PositionBuilding(cBuilding& building, float z);
    int32_t ChooseTile(const FieldCell& cell, const cBuildingType* selected) const;

    cGameObject& m_level;
    cScriptInterface* m_pScript = nullptr;
    std::vector<cOverlayVertex> m_overlay;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<FieldCell> m_cells;
    cFieldBuildings m_buildings;
    std::vector<cRoadPiece*> m_roads;
    cBoundingBox m_cellBox;
    cBoundingBox m_fieldBox;
    cGameObject* m_pField = nullptr;
    std::string m_cellFault;
    cFieldPaths m_paths;
};
