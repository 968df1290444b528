#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "game/buildings/cBuildingVisual.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

class cFieldGrid;

// The path questions over a field grid. One cost field per question, filled by an iterative relaxation that ends
// with the same costs as the recursive fill the path rules are stated in (entering a road cell costs 1, a free cell
// 11, a building cell 21; negative values are markers and never change). IsReachable asks whether road cells join
// two rectangles; FindPath gives a walker's points from a start rectangle to the cell next to a target.
//
// The grid owns its paths. What the questions read of the cells (each one's penalty and whether it may be walked
// or driven on) is kept side by side in flat arrays, read again only after the grid said its cells changed
// (ForgetCells: every write of a cell's kind or availability, and every cell handed out for writing). With the
// other scratch kept between calls (columns, costs, entries, the bucket queue) a question allocates nothing once
// warm but the points it returns. Main thread only; no lock.
class cFieldPaths
{
public:
    using cCellRect = cBuildingVisual::cCellRect;

    // Cost markers of the path questions.
    static constexpr int32_t kFromMark = -1;
    static constexpr int32_t kTargetMark = -2;
    static constexpr int32_t kBlocked = -3;
    static constexpr int32_t kUnreached = INT32_MAX;
    // What entering a cell costs beyond the step of 1.
    static constexpr int32_t kRoadPenalty = 0;
    static constexpr int32_t kGroundPenalty = 10;
    static constexpr int32_t kBuildingPenalty = 20;

    explicit cFieldPaths(const cFieldGrid& grid) : m_grid(grid) {}
    cFieldPaths(const cFieldPaths&) = delete;
    cFieldPaths& operator=(const cFieldPaths&) = delete;

    // The grid's cells changed: the next question reads them again.
    void ForgetCells() { m_bCellsKnown = false; }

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
    // What the cells are, by the bits of m_ground.
    static constexpr uint8_t kRoadBit = 1;
    static constexpr uint8_t kWalkableBit = 2;

    // Reads the cells into the flat arrays when the grid changed them or its size.
    void LearnCells() const;
    // Every cell's cost: kUnreached where a cell has one of the bits, kBlocked elsewhere; the costs live in m_costs.
    std::vector<int32_t>& ResetCosts(uint8_t open) const;
    void MarkRect(std::vector<int32_t>& costs, const cCellRect& rect, int32_t mark) const;
    // Into m_entries: the entries at cost 1 from the four neighbours of every cell of the rectangles still holding
    // the mark (a cell of overlapping rectangles enters twice, which changes no cost).
    void EntriesAround(const std::vector<int32_t>& costs, const cCellRect* rects, size_t count, int32_t mark) const;
    // Into m_around: the on-grid neighbours of every cell of the rectangle, in cell index and step order.
    void NeighboursOf(const cCellRect& rect) const;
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

    const cFieldGrid& m_grid;
    // The cells as the questions read them, valid while m_bCellsKnown: the column of every cell (for the width
    // they were read at), its entry penalty and its ground bits.
    mutable bool m_bCellsKnown = false;
    mutable int32_t m_knownWidth = 0;
    mutable std::vector<uint16_t> m_columns;
    mutable std::vector<uint8_t> m_penalties;
    mutable std::vector<uint8_t> m_ground;
    // A question's costs, entries, the neighbours of its target and the fill's sorted seeds.
    mutable std::vector<int32_t> m_costs;
    mutable std::vector<cFillEntry> m_entries;
    mutable std::vector<int32_t> m_around;
    struct cSeed
    {
        int32_t index, cost;
    };
    mutable std::vector<cSeed> m_seeds;
    // The relaxation's buckets by cost modulo their count (larger than the largest step of 21), side by side in
    // one block kept between calls, so a fill allocates nothing once warm.
    mutable std::vector<int32_t> m_queue;
};
