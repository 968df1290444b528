#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "game/buildings/cBuildingVisual.h"
#include "game/level/FieldCell.h"

#include <array>
#include <cstddef>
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
// order and the road pieces in laying order; the field object's box in world space and the size of one cell.
// Cell index = x + width * y; row 0 is the top row (largest y). A footprint is a cell rectangle with exclusive
// right and bottom (cBuildingVisual::cCellRect).
//
// The overlay: the field object ("field", a child of the level) is drawn only while placing, one quad per cell
// showing a quarter of one tile of its texture's 2 x 2 atlas (whether the cell fits the footprint under the
// cursor). The quads live in the field mesh's own vertex and index buffers.
//
// Paths: one cost field per question, filled by an iterative relaxation that ends with the same costs as the
// recursive fill the path rules are stated in (entering a road cell costs 1, a free cell 11, a building cell 21;
// negative values are markers and never change). IsReachable asks whether road cells join two rectangles;
// FindPath gives a walker's points from a start rectangle to the cell next to a target.
//
// Ownership: buildings and road pieces are children of the level, which destroys them; the grid keeps them in its
// lists until Init deletes them or RemoveBuilding forgets one. Main thread only; no lock.
class cFieldGrid
{
public:
    using cCellRect = cBuildingVisual::cCellRect;

    // Cost markers of the path questions.
    static constexpr int32_t kFromMark = -1;
    static constexpr int32_t kTargetMark = -2;
    static constexpr int32_t kBlocked = -3;
    static constexpr int32_t kUnreached = INT32_MAX;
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
    // for the footprints), its mesh for the overlay; it is hidden. A field without a usable size is refused with a
    // log line and the grid stays without cells. Every call resets every cell but its cell type, deletes the
    // buildings and road pieces, hides the overlay and refreshes it.
    bool Init(cGameObject* field);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetCellCount() const { return int32_t(m_cells.size()); }
    // The cell of that index, or null off the grid.
    FieldCell* GetCell(int32_t index);
    const FieldCell* GetCell(int32_t index) const;
    const FieldCell* GetCell(int32_t x, int32_t y) const;
    bool IsOnGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    const cBoundingBox& GetFieldBox() const { return m_fieldBox; }
    const cBoundingBox& GetCellBox() const { return m_cellBox; }
    const std::vector<cBuilding*>& GetBuildings() const { return m_buildings; }
    const std::vector<cRoadPiece*>& GetRoadPieces() const { return m_roads; }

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
    // The first building whose footprint holds the cell, or null.
    cBuilding* FindBuildingAt(int32_t index) const;
    // Recomputes the shape of every road piece.
    void UpdateRoadShapes();

    // --- placement test and overlay
    // Whether a building of the type fits the rectangle: on the grid, every cell available and free, and the
    // ground its pad type asks for (land; water; shore: water under the bottom row, land under the others).
    // Marks every on-grid cell of the rectangle as fitting or not and refreshes the overlay.
    bool CheckPlacement(const cCellRect& rect, const cBuildingType& type);
    void ClearHighlights();
    // The range markers of owned buildings, the highlights cleared, the field shown or hidden.
    void ShowOverlay(bool on);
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

    // One relaxation entry: the cell (x, y) entered at `cost`.
    struct cFillEntry
    {
        int32_t x, y, cost;
    };
    // The cell's entry penalty is added to `cost`; a cell whose cost is already as low or lower, or that lies off
    // the grid, is left; otherwise it takes the sum and its four neighbours are entered at that cost + 1, until no
    // cell can be reached more cheaply. `costs` holds one value per cell.
    void FillCosts(std::vector<int32_t>& costs, int32_t x, int32_t y, int32_t cost) const;
    // The same for several entries at once: the costs the entries would give one after another, in any order.
    void FillCosts(std::vector<int32_t>& costs, const std::vector<cFillEntry>& entries) const;
    // From the cell, steps to the cheapest lower neighbour (left, right, up, down; the first on equal costs) until
    // the cost is below 1 or no neighbour is lower, appending each cell's centre.
    void TracePath(const std::vector<int32_t>& costs, int32_t x, int32_t y, std::vector<cVector3>& points) const;
    // The entry penalty of a cell: 10 free, 0 road, 20 building.
    int32_t EntryPenalty(int32_t index) const;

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
    void MarkRect(std::vector<int32_t>& costs, const cCellRect& rect, int32_t mark) const;
    // The entries at cost 1 from the four neighbours of every cell holding the mark.
    std::vector<cFillEntry> EntriesAround(const std::vector<int32_t>& costs, int32_t mark) const;
    // The on-grid neighbours of every cell holding the mark, in cell index and step order.
    std::vector<int32_t> NeighboursOf(const std::vector<int32_t>& costs, int32_t mark) const;
    // FillCosts, stopping once a cell of `watched` is reached at the lowest cost any of them can get; none
    // watched, it runs to the end.
    void Fill(std::vector<int32_t>& costs, const std::vector<cFillEntry>& entries,
              const std::vector<int32_t>& watched) const;
    // The fill's buckets: more than the largest step (21), so each holds one cost at a time.
    static constexpr size_t kFillBuckets = 32;
    // One cost's cells of the fill's queue (from `begin`) entering their neighbours.
    ptrdiff_t Walk(int32_t walk, int32_t* begin, std::array<int32_t*, kFillBuckets>& ends, int32_t* cost) const;
    // The cheapest reached cell of the list, the first of equal ones; -1 for none.
    static int32_t CheapestOf(const std::vector<int32_t>& costs, const std::vector<int32_t>& cells);

    cGameObject& m_level;
    cScriptInterface* m_pScript = nullptr;
    std::vector<cOverlayVertex> m_overlay;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<FieldCell> m_cells;
    std::vector<cBuilding*> m_buildings;
    std::vector<cRoadPiece*> m_roads;
    cBoundingBox m_cellBox;
    cBoundingBox m_fieldBox;
    cGameObject* m_pField = nullptr;
    // The column of every cell, and the entry penalties of the last fill (scratch of FillCosts).
    std::vector<uint16_t> m_columns;
    mutable std::vector<uint8_t> m_penalties;
    // The relaxation's buckets by cost modulo their count (larger than the largest step of 21), side by side in
    // one block kept between calls, so a fill allocates nothing once warm.
    mutable std::vector<int32_t> m_queue;
};
