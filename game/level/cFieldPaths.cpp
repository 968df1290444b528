#include "game/level/cFieldPaths.h"

#include "game/level/cFieldGrid.h"

#include <algorithm>

namespace {

// Neighbour order of every fill and trace: left, right, up, down.
constexpr int32_t kStepX[4] = {-1, 1, 0, 0};
constexpr int32_t kStepY[4] = {0, 0, -1, 1};

} // namespace

int32_t cFieldPaths::EntryPenalty(int32_t index) const
{
    switch (m_grid.GetCells()[size_t(index)].kind)
    {
    case CELL_ROAD:
        return kRoadPenalty;
    case CELL_BUILDING:
        return kBuildingPenalty;
    default:
        return kGroundPenalty;
    }
}

void cFieldPaths::FillCosts(std::vector<int32_t>& costs, int32_t x, int32_t y, int32_t cost) const
{
    FillCosts(costs, {{x, y, cost}});
}

void cFieldPaths::FillCosts(std::vector<int32_t>& costs, const std::vector<cFillEntry>& entries) const
{
    Fill(costs, entries, {});
}

void cFieldPaths::LearnCells() const
{
    const std::vector<FieldCell>& cells = m_grid.GetCells();
    const size_t count = cells.size();
    const int32_t width = m_grid.GetWidth();
    if (m_bCellsKnown && m_penalties.size() == count && m_knownWidth == width)
        return;
    m_columns.resize(count);
    m_penalties.resize(count);
    m_ground.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const FieldCell& cell = cells[i];
        m_columns[i] = uint16_t(i % size_t(width));
        m_penalties[i] = uint8_t(EntryPenalty(int32_t(i)));
        const bool road = cell.kind == CELL_ROAD;
        m_ground[i] = uint8_t((road ? kRoadBit : 0) | (road || cell.available ? kWalkableBit : 0));
    }
    m_knownWidth = width;
    m_bCellsKnown = true;
}

// Dial's bucket queue: every step adds 1 plus a penalty of at most 20, so the costs waiting at any time span fewer
// values than there are buckets, and each bucket holds one cost. Cells come out in order of cost; a cell whose cost
// dropped after it was queued (an entry cheaper than the way that reached it first) comes out again at the lower
// cost first and is skipped at the stale one. The entries join the queue when the walk reaches their cost, so they
// may be given in any order. The final costs are the cheapest over all entries and paths, which is where the
// recursive relaxation ends as well.
//
// Once a cell of `watched` holds a cost (not a marker) no higher than the walk's, every cell at or below that cost
// is final, and the questions read no other: the cheapest watched cell (the first of equal ones), and from there
// only cells cheaper than the cell they stand on. The fill stops there; its other costs may be higher than the full
// fill's. The stop is tested once per cost, a handful of reads per step.
void cFieldPaths::Fill(std::vector<int32_t>& costs, const std::vector<cFillEntry>& entries,
                      const std::vector<int32_t>& watched) const
{
    LearnCells();
    const size_t count = m_grid.GetCells().size();
    const int32_t width = m_grid.GetWidth();
    std::vector<cSeed>& seeds = m_seeds;
    seeds.clear();
    for (const cFillEntry& entry : entries)
        if (m_grid.IsOnGrid(entry.x, entry.y))
        {
            const int32_t index = entry.x + width * entry.y;
            seeds.push_back({index, entry.cost + m_penalties[size_t(index)]});
        }
    std::stable_sort(seeds.begin(), seeds.end(), [](const cSeed& a, const cSeed& b) { return a.cost < b.cost; });
    // A bucket holds one cost at a time and a cell at most once per cost: a cell's share of the queue each.
    const size_t share = count;
    if (m_queue.size() < kFillBuckets * share)
        m_queue.assign(kFillBuckets * share, 0);
    std::array<int32_t*, kFillBuckets> buckets;
    std::array<int32_t*, kFillBuckets> ends;
    for (size_t b = 0; b < kFillBuckets; ++b)
        buckets[b] = ends[b] = m_queue.data() + b * share;
    int32_t* const cost = costs.data();
    ptrdiff_t waiting = 0;
    const auto relax = [&](const cSeed& seed) {
        if (seed.cost >= cost[seed.index])
            return;
        cost[seed.index] = seed.cost;
        *ends[size_t(seed.cost) % kFillBuckets]++ = seed.index;
        ++waiting;
    };
    const auto reached = [&](int32_t walk) {
        return std::any_of(watched.begin(), watched.end(),
                           [&](int32_t index) { return cost[index] >= 0 && cost[index] <= walk; });
    };
    size_t nextSeed = 0;
    int32_t walk = 0;
    while (waiting > 0 || nextSeed < seeds.size())
    {
        if (waiting == 0)
            walk = seeds[nextSeed].cost;
        for (; nextSeed < seeds.size() && seeds[nextSeed].cost <= walk; ++nextSeed)
            relax(seeds[nextSeed]);
        if (reached(walk))
            return;
        waiting += Walk(walk, buckets[size_t(walk) % kFillBuckets], ends, cost);
        ++walk;
    }
}

// The cells of one cost, each entering its four neighbours. A step from this cost reaches one of three buckets (by
// the penalty: road, ground, building), whose ends stay in registers rather than in the array. Gives how many
// entries joined the queue less those that left it.
ptrdiff_t cFieldPaths::Walk(int32_t walk, int32_t* begin, std::array<int32_t*, kFillBuckets>& ends,
                            int32_t* cost) const
{
    const uint8_t* const penalty = m_penalties.data();
    const uint16_t* const column = m_columns.data();
    const int32_t width = m_grid.GetWidth();
    const int32_t last = m_grid.GetCellCount() - width;
    int32_t*& end = ends[size_t(walk) % kFillBuckets];
    int32_t*& roadEnd = ends[size_t(walk + 1 + kRoadPenalty) % kFillBuckets];
    int32_t*& groundEnd = ends[size_t(walk + 1 + kGroundPenalty) % kFillBuckets];
    int32_t*& buildingEnd = ends[size_t(walk + 1 + kBuildingPenalty) % kFillBuckets];
    int32_t* road = roadEnd;
    int32_t* ground = groundEnd;
    int32_t* building = buildingEnd;
    const auto enter = [&](int32_t index) {
        const int32_t entry = penalty[index];
        const int32_t value = walk + 1 + entry;
        if (value >= cost[index])
            return;
        cost[index] = value;
        int32_t*& to = entry == kRoadPenalty ? road : entry == kGroundPenalty ? ground : building;
        *to++ = index;
    };
    // Nothing joins the walk's own bucket while it is emptied: every step costs at least 1.
    for (const int32_t* at = begin; at != end; ++at)
    {
        const int32_t index = *at;
        if (cost[index] != walk)
            continue;
        // Left, right, up, down; the column table spares a division per cell.
        const int32_t x = column[index];
        if (x > 0)
            enter(index - 1);
        if (x + 1 < width)
            enter(index + 1);
        if (index >= width)
            enter(index - width);
        if (index < last)
            enter(index + width);
    }
    const ptrdiff_t change = (road - roadEnd) + (ground - groundEnd) + (building - buildingEnd) - (end - begin);
    roadEnd = road;
    groundEnd = ground;
    buildingEnd = building;
    end = begin;
    return change;
}

void cFieldPaths::TracePath(const std::vector<int32_t>& costs, int32_t x, int32_t y,
                            std::vector<cVector3>& points) const
{
    const int32_t width = m_grid.GetWidth();
    while (costs[size_t(x + width * y)] >= 1)
    {
        int32_t best = costs[size_t(x + width * y)];
        int32_t bestStep = -1;
        for (int32_t step = 0; step < 4; ++step)
        {
            const int32_t nx = x + kStepX[step];
            const int32_t ny = y + kStepY[step];
            if (!m_grid.IsOnGrid(nx, ny))
                continue;
            const int32_t cost = costs[size_t(nx + width * ny)];
            if (cost >= 0 && cost < best)
            {
                best = cost;
                bestStep = step;
            }
        }
        if (bestStep < 0)
            return;
        x += kStepX[bestStep];
        y += kStepY[bestStep];
        points.push_back(m_grid.CellPosition(x, y));
    }
}

std::vector<int32_t>& cFieldPaths::ResetCosts(uint8_t open) const
{
    LearnCells();
    m_costs.resize(m_ground.size());
    for (size_t i = 0; i < m_ground.size(); ++i)
        m_costs[i] = (m_ground[i] & open) ? kUnreached : kBlocked;
    return m_costs;
}

void cFieldPaths::MarkRect(std::vector<int32_t>& costs, const cCellRect& rect, int32_t mark) const
{
    const int32_t width = m_grid.GetWidth();
    for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, m_grid.GetHeight()); ++y)
        for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, width); ++x)
            costs[size_t(x + width * y)] = mark;
}

void cFieldPaths::EntriesAround(const std::vector<int32_t>& costs, const cCellRect* rects, size_t count,
                                int32_t mark) const
{
    const int32_t width = m_grid.GetWidth();
    m_entries.clear();
    for (const cCellRect* rect = rects; rect != rects + count; ++rect)
        for (int32_t y = std::max(rect->top, 0); y < std::min(rect->bottom, m_grid.GetHeight()); ++y)
            for (int32_t x = std::max(rect->left, 0); x < std::min(rect->right, width); ++x)
            {
                if (costs[size_t(x + width * y)] != mark)
                    continue;
                for (int32_t step = 0; step < 4; ++step)
                    m_entries.push_back({x + kStepX[step], y + kStepY[step], 1});
            }
}

void cFieldPaths::NeighboursOf(const cCellRect& rect) const
{
    const int32_t width = m_grid.GetWidth();
    m_around.clear();
    for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, m_grid.GetHeight()); ++y)
        for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, width); ++x)
            for (int32_t step = 0; step < 4; ++step)
            {
                const int32_t nx = x + kStepX[step];
                const int32_t ny = y + kStepY[step];
                if (m_grid.IsOnGrid(nx, ny))
                    m_around.push_back(nx + width * ny);
            }
}

// A neighbour the fill never reached does not count: it is open ground cut off from the start, and a walker sent
// there, or a delivery counted as connected through it, would cross what cannot be crossed.
int32_t cFieldPaths::CheapestOf(const std::vector<int32_t>& costs, const std::vector<int32_t>& cells)
{
    int32_t best = -1;
    int32_t bestCost = kUnreached;
    for (const int32_t cell : cells)
    {
        const int32_t cost = costs[size_t(cell)];
        if (cost >= 0 && cost < bestCost)
        {
            bestCost = cost;
            best = cell;
        }
    }
    return best;
}

bool cFieldPaths::IsReachable(const cCellRect& from, const cCellRect& to) const
{
    std::vector<int32_t>& costs = ResetCosts(kRoadBit);
    MarkRect(costs, from, kFromMark);
    MarkRect(costs, to, kTargetMark);
    NeighboursOf(to);
    EntriesAround(costs, &from, 1, kFromMark);
    Fill(costs, m_entries, m_around);
    return CheapestOf(costs, m_around) >= 0;
}

std::vector<cVector3> cFieldPaths::FindPath(const std::vector<cCellRect>& starts, const cCellRect& target) const
{
    std::vector<int32_t>& costs = ResetCosts(kWalkableBit);
    for (const cCellRect& start : starts)
        MarkRect(costs, start, 0);
    MarkRect(costs, target, kTargetMark);
    NeighboursOf(target);
    EntriesAround(costs, starts.data(), starts.size(), 0);
    Fill(costs, m_entries, m_around);
    std::vector<cVector3> points;
    const int32_t first = CheapestOf(costs, m_around);
    if (first < 0)
        return points;
    const int32_t width = m_grid.GetWidth();
    points.push_back(m_grid.CellPosition(first % width, first / width));
    TracePath(costs, first % width, first / width, points);
    std::reverse(points.begin(), points.end());
    return points;
}
