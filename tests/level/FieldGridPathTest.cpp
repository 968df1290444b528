#include "engine/core/Random.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace {

using field_test::cFieldFixture;
using cCellRect = cFieldGrid::cCellRect;

// A cell's entry penalty by what stands on it, as the path rules give it: the yardsticks below never ask the grid.
int32_t RulePenalty(const FieldCell& cell)
{
    return cell.kind == CELL_ROAD ? 0 : cell.kind == CELL_BUILDING ? 20 : 10;
}

// The relaxation as the path rules state it: depth first and recursive, neighbours left, right, up, down. The
// grid fills iteratively; this is the yardstick its costs are held to.
void RecursiveFill(const cFieldGrid& grid, std::vector<int32_t>& costs, int32_t x, int32_t y, int32_t cost)
{
    if (!grid.IsOnGrid(x, y))
        return;
    const int32_t index = x + grid.GetWidth() * y;
    const int32_t result = cost + RulePenalty(*grid.GetCell(index));
    if (costs[size_t(index)] <= result)
        return;
    costs[size_t(index)] = result;
    RecursiveFill(grid, costs, x - 1, y, result + 1);
    RecursiveFill(grid, costs, x + 1, y, result + 1);
    RecursiveFill(grid, costs, x, y - 1, result + 1);
    RecursiveFill(grid, costs, x, y + 1, result + 1);
}

std::vector<std::pair<int, int>> CellsOf(const cFieldGrid& grid, const std::vector<cVector3>& points)
{
    std::vector<std::pair<int, int>> cells;
    for (const cVector3& point : points)
    {
        int32_t x = -1;
        int32_t y = -1;
        grid.WorldToCell(point, x, y);
        cells.emplace_back(x, y);
    }
    return cells;
}

TEST(FieldGridFillTest, TheIterativeFillEndsWithTheRecursiveFillsCostsOnRandomSmallGrids)
{
    for (int width : {3, 5, 7})
    {
        cFieldFixture f(width, 5);
        SeedRandom(uint32_t(width));
        for (int round = 0; round < 40; ++round)
        {
            f.grid->Init(f.field);
            for (int index = 0; index < f.grid->GetCellCount(); ++index)
            {
                const int roll = Random() % 10;
                if (roll < 4)
                    f.grid->PlaceRoad(index);
                else if (roll < 6)
                    f.grid->PlaceBuilding(index, "shed", true);
            }
            std::vector<int32_t> costs(size_t(f.grid->GetCellCount()));
            for (int32_t& cost : costs)
            {
                const int roll = Random() % 10;
                cost = roll == 0 ? cFieldPaths::kBlocked : roll == 1 ? 0 : INT32_MAX;
            }
            std::vector<int32_t> expected = costs;
            std::vector<cFieldPaths::cFillEntry> entries;
            for (int i = 0; i < 3; ++i)
            {
                const int32_t x = Random() % (width + 2) - 1;
                const int32_t y = Random() % 7 - 1;
                const int32_t cost = 1 + Random() % 30;
                entries.push_back({x, y, cost});
                RecursiveFill(*f.grid, expected, x, y, cost);
            }
            std::vector<int32_t> together = costs;
            f.grid->GetPaths().FillCosts(together, entries);
            EXPECT_EQ(together, expected) << "width " << width << ", round " << round;
            std::vector<int32_t> oneByOne = costs;
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                f.grid->GetPaths().FillCosts(oneByOne, it->x, it->y, it->cost);
            EXPECT_EQ(oneByOne, expected) << "in the other order; width " << width << ", round " << round;
        }
    }
}

// One row, filled from its left end: road, ground, building, ground, road. Each cell costs its left neighbour's
// cost + 1 plus its penalty (road 0, ground 10, building 20).
TEST(FieldGridFillTest, EachCellAddsItsPenaltyRoadNothingGroundTenBuildingTwenty)
{
    cFieldFixture f(5, 1);
    f.grid->PlaceRoad(0);
    f.grid->PlaceBuilding(2, "shed", true);
    f.grid->PlaceRoad(4);
    std::vector<int32_t> costs(5, INT32_MAX);
    f.grid->GetPaths().FillCosts(costs, 0, 0, 1);
    EXPECT_EQ(costs, (std::vector<int32_t>{1, 12, 33, 44, 45}));
}

// The paths keep what they read of the cells between questions; every way a cell changes must reach the next
// one. The middle cell's penalty shows what the fill saw: road 0, ground 10, building 20.
TEST(FieldGridFillTest, EveryChangeOfACellReachesTheNextFill)
{
    cFieldFixture f(3, 1);
    const auto middlePenalty = [&f] {
        std::vector<int32_t> costs(3, INT32_MAX);
        f.grid->GetPaths().FillCosts(costs, 1, 0, 0);
        return costs[1];
    };
    cBuilding* shed = nullptr;
    struct cCase
    {
        const char* change;
        std::function<void()> make;
        int32_t penalty;
    };
    const cCase cases[] = {
        {"nothing yet", [] {}, 10},
        {"a road is laid", [&] { f.grid->PlaceRoad(1); }, 0},
        {"the grid starts again", [&] { f.grid->Init(f.field); }, 10},
        {"a building is placed", [&] { shed = f.grid->PlaceBuilding(1, "shed", true); }, 20},
        {"the building is removed", [&] { f.grid->RemoveBuilding(shed); }, 10},
        {"the cell is written directly", [&] { f.grid->GetCell(1)->kind = CELL_ROAD; }, 0},
    };
    for (const cCase& test : cases)
    {
        test.make();
        EXPECT_EQ(middlePenalty(), test.penalty) << test.change;
    }
}

// The path rules written out plainly, apart from the grid's own fill: relaxation by whole sweeps over the field
// until no cost drops.
constexpr int32_t kRuleStepX[4] = {-1, 1, 0, 0};
constexpr int32_t kRuleStepY[4] = {0, 0, -1, 1};

// The costs the rules end with: the cells next to those holding `from` are entered at 1, a filled cell's
// neighbours at its cost + 1; a cell takes an entry's cost plus its penalty when that is below what it holds.
// Marked cells (negative, or `from`) keep their marks and pass nothing on but the start's entries.
std::vector<int32_t> RuleCosts(const cFieldGrid& grid, std::vector<int32_t> costs, int32_t from)
{
    const int32_t width = grid.GetWidth();
    const std::vector<int32_t> initial = costs;
    std::vector<bool> filled(costs.size(), false);
    for (bool changed = true; changed;)
    {
        changed = false;
        for (int32_t index = 0; index < int32_t(costs.size()); ++index)
        {
            int64_t entry = INT64_MAX;
            for (int step = 0; step < 4; ++step)
            {
                const int32_t nx = index % width + kRuleStepX[step];
                const int32_t ny = index / width + kRuleStepY[step];
                if (!grid.IsOnGrid(nx, ny))
                    continue;
                const size_t n = size_t(nx + width * ny);
                if (filled[n])
                    entry = std::min(entry, int64_t(costs[n]) + 1);
                else if (initial[n] == from)
                    entry = std::min(entry, int64_t(1));
            }
            if (entry == INT64_MAX)
                continue;
            const int64_t value = entry + RulePenalty(*grid.GetCell(index));
            if (value < costs[size_t(index)])
            {
                costs[size_t(index)] = int32_t(value);
                filled[size_t(index)] = true;
                changed = true;
            }
        }
    }
    return costs;
}

// The cheapest reached neighbour of the cells marked as the target, the first in cell order and step order on
// equal costs; -1 for none.
int32_t RuleTargetNeighbour(const cFieldGrid& grid, const std::vector<int32_t>& costs)
{
    const int32_t width = grid.GetWidth();
    int32_t best = -1;
    int32_t bestCost = INT32_MAX;
    for (int32_t index = 0; index < int32_t(costs.size()); ++index)
        for (int step = 0; costs[size_t(index)] == cFieldPaths::kTargetMark && step < 4; ++step)
        {
            const int32_t nx = index % width + kRuleStepX[step];
            const int32_t ny = index / width + kRuleStepY[step];
            if (!grid.IsOnGrid(nx, ny))
                continue;
            const int32_t cost = costs[size_t(nx + width * ny)];
            if (cost >= 0 && cost < bestCost)
            {
                bestCost = cost;
                best = nx + width * ny;
            }
        }
    return best;
}

void MarkCells(const cFieldGrid& grid, std::vector<int32_t>& costs, const cCellRect& rect, int32_t mark)
{
    for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, grid.GetHeight()); ++y)
        for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, grid.GetWidth()); ++x)
            costs[size_t(x + grid.GetWidth() * y)] = mark;
}

// The walker's cells by the rules: from the target's cheapest neighbour down to the cheapest lower neighbour
// (left, right, up, down; the first on equal costs) until a start cell, in walking order.
std::vector<std::pair<int, int>> RulePath(const cFieldGrid& grid, const std::vector<cCellRect>& starts,
                                          const cCellRect& target)
{
    std::vector<int32_t> costs(size_t(grid.GetCellCount()));
    for (int32_t index = 0; index < grid.GetCellCount(); ++index)
    {
        const FieldCell& cell = *grid.GetCell(index);
        costs[size_t(index)] = cell.kind == CELL_ROAD || cell.available ? INT32_MAX : cFieldPaths::kBlocked;
    }
    for (const cCellRect& start : starts)
        MarkCells(grid, costs, start, 0);
    MarkCells(grid, costs, target, cFieldPaths::kTargetMark);
    costs = RuleCosts(grid, costs, 0);
    std::vector<std::pair<int, int>> cells;
    int32_t at = RuleTargetNeighbour(grid, costs);
    while (at >= 0)
    {
        const int32_t x = at % grid.GetWidth();
        const int32_t y = at / grid.GetWidth();
        cells.emplace(cells.begin(), x, y);
        int32_t next = -1;
        for (int step = 0; costs[size_t(at)] >= 1 && step < 4; ++step)
        {
            const int32_t nx = x + kRuleStepX[step];
            const int32_t ny = y + kRuleStepY[step];
            const int32_t lowest = next < 0 ? costs[size_t(at)] : costs[size_t(next)];
            if (grid.IsOnGrid(nx, ny) && costs[size_t(nx + grid.GetWidth() * ny)] >= 0 &&
                costs[size_t(nx + grid.GetWidth() * ny)] < lowest)
                next = nx + grid.GetWidth() * ny;
        }
        at = next;
    }
    return cells;
}

bool RuleReachable(const cFieldGrid& grid, const cCellRect& from, const cCellRect& to)
{
    std::vector<int32_t> costs(size_t(grid.GetCellCount()));
    for (int32_t index = 0; index < grid.GetCellCount(); ++index)
        costs[size_t(index)] = grid.GetCell(index)->kind == CELL_ROAD ? INT32_MAX : cFieldPaths::kBlocked;
    MarkCells(grid, costs, from, cFieldPaths::kFromMark);
    MarkCells(grid, costs, to, cFieldPaths::kTargetMark);
    costs = RuleCosts(grid, costs, cFieldPaths::kFromMark);
    return RuleTargetNeighbour(grid, costs) >= 0;
}

cCellRect RandomRect(const cFieldGrid& grid)
{
    const int32_t x = Random() % grid.GetWidth();
    const int32_t y = Random() % grid.GetHeight();
    return {x, y, x + 1 + Random() % 3, y + 1 + Random() % 2};
}

// Seeded fields of several sizes and mixes (roads, buildings, cells not to be walked), up to the size of the
// largest location: the grid's walks and answers are the rules' to the cell, ties included.
TEST(FieldGridRulesTest, PathsAndReachabilityMatchTheRulesOnRandomFields)
{
    struct cCase
    {
        int width, height, roadPercent, buildingPercent, blockedPercent;
    };
    const cCase cases[] = {{6, 5, 40, 10, 10}, {17, 11, 50, 15, 5}, {32, 24, 40, 20, 10}, {64, 64, 40, 5, 3}};
    for (const cCase& c : cases)
    {
        cFieldFixture f(c.width, c.height);
        SeedRandom(uint32_t(c.width * 1000 + c.height));
        for (int round = 0; round < 6; ++round)
        {
            f.grid->Init(f.field);
            for (int index = 0; index < f.grid->GetCellCount(); ++index)
            {
                const int roll = Random() % 100;
                if (roll < c.roadPercent)
                    f.grid->PlaceRoad(index);
                else if (roll < c.roadPercent + c.buildingPercent)
                    f.grid->PlaceBuilding(index, "shed", true);
                if (Random() % 100 < c.blockedPercent)
                    f.grid->GetCell(index)->available = 0;
            }
            for (int question = 0; question < 4; ++question)
            {
                std::vector<cCellRect> starts(size_t(1 + Random() % 2));
                for (cCellRect& start : starts)
                    start = RandomRect(*f.grid);
                const cCellRect target = RandomRect(*f.grid);
                const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height) + ", round " +
                                          std::to_string(round) + ", question " + std::to_string(question);
                EXPECT_EQ(CellsOf(*f.grid, f.grid->FindPath(starts, target)), RulePath(*f.grid, starts, target))
                    << where;
                EXPECT_EQ(f.grid->IsReachable(starts[0], target), RuleReachable(*f.grid, starts[0], target))
                    << where;
            }
        }
    }
}

// A 5 x 3 field (# blocked, B a building, = road) between a start S and a target T:
//   row 0:  # . = = #
//   row 1:  S . B . T
//   row 2:  # # # # #
// The ground cell and the two road cells round the building cost less than crossing it: the walker goes round.
TEST(FieldGridDetourTest, AWalkerGoesRoundABuildingWhenTheWayRoundCostsLessThanCrossingIt)
{
    cFieldFixture f(5, 3);
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}})
        f.SetBlocked(x, y);
    f.grid->PlaceRoad(f.Index(2, 0));
    f.grid->PlaceRoad(f.Index(3, 0));
    f.grid->PlaceBuilding(f.Index(2, 1), "shed", true);
    const std::vector<cVector3> points = f.grid->FindPath({cCellRect{0, 1, 1, 2}}, cCellRect{4, 1, 5, 2});
    // (1, 1) 11, (1, 0) 22, (2, 0) 23, (3, 0) 24, (3, 1) 35; over the building (3, 1) would cost 43.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}};
    EXPECT_EQ(CellsOf(*f.grid, points), expected);
}

// A 6 x 4 field, no water:
//   row 0:  S . . . . .
//   row 1:  R R R # . .      (# blocked)
//   row 2:  . . R # . T
//   row 3:  . . R R R R
class FieldGridPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.SetBlocked(3, 1);
        f.SetBlocked(3, 2);
        for (auto [x, y] : {std::pair{0, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}})
            f.grid->PlaceRoad(f.Index(x, y));
    }

    cFieldFixture f{6, 4};
};

TEST_F(FieldGridPathTest, AWalkerFollowsTheRoadsFromItsStartToTheCellNextToTheTarget)
{
    const std::vector<cVector3> points = f.grid->FindPath({cCellRect{0, 0, 1, 1}}, cCellRect{5, 2, 6, 3});
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 3},
                                                       {3, 3}, {4, 3}, {5, 3}};
    EXPECT_EQ(CellsOf(*f.grid, points), expected);
    EXPECT_FLOAT_EQ(points.front().x, 20.0f) << "points are cell centres";
    EXPECT_FLOAT_EQ(points.front().y, 140.0f);
}

TEST_F(FieldGridPathTest, OpenGroundCostsMoreThanRoadsSoAShortCutOverGrassMustSaveMuchRoad)
{
    const std::vector<cVector3> points = f.grid->FindPath({cCellRect{4, 0, 5, 1}}, cCellRect{5, 2, 6, 3});
    // Over the grass: (4, 1) costs 11, then (4, 2) and (5, 1) both 22; the road way to (5, 3) costs 24.
    const std::vector<std::pair<int, int>> expected = {{4, 0}, {4, 1}, {4, 2}};
    EXPECT_EQ(CellsOf(*f.grid, points), expected) << "left of the target comes before above it on equal costs";
}

TEST_F(FieldGridPathTest, AStartNextToTheTargetGivesOnePoint)
{
    const std::vector<cVector3> points = f.grid->FindPath({cCellRect{0, 0, 1, 1}}, cCellRect{1, 0, 2, 1});
    EXPECT_EQ(CellsOf(*f.grid, points), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(FieldGridPathTest, AnUnreachableTargetGivesNoPoints)
{
    // Every neighbour of the target blocked, the road under it too.
    f.SetBlocked(4, 2);
    f.SetBlocked(5, 1);
    f.grid->GetCell(f.Index(5, 3))->available = 0;
    f.grid->GetCell(f.Index(5, 3))->kind = CELL_FREE;
    EXPECT_TRUE(f.grid->FindPath({cCellRect{0, 0, 1, 1}}, cCellRect{5, 2, 6, 3}).empty());
}

TEST_F(FieldGridPathTest, OpenGroundCutOffFromTheStartIsNoWayToTheTarget)
{
    // The right part (columns 4 and 5, rows 0 to 2) is open ground, but the blocked column 3 and a blocked row
    // under it cut it off: the fill never reaches it, and the walker must not be sent there.
    f.SetBlocked(3, 0);
    for (int x = 4; x < 6; ++x)
    {
        f.grid->GetCell(f.Index(x, 3))->kind = CELL_FREE;
        f.SetBlocked(x, 3);
    }
    EXPECT_TRUE(f.grid->FindPath({cCellRect{0, 0, 1, 1}}, cCellRect{5, 2, 6, 3}).empty());
}

TEST_F(FieldGridPathTest, OnlyRoadsTouchingBothRectanglesJoinThem)
{
    EXPECT_TRUE(f.grid->IsReachable(cCellRect{0, 0, 2, 1}, cCellRect{4, 2, 6, 3})) << "over the road";
    EXPECT_FALSE(f.grid->IsReachable(cCellRect{4, 0, 6, 1}, cCellRect{4, 1, 6, 2}))
        << "touching rectangles without a road between them";
    EXPECT_FALSE(f.grid->IsReachable(cCellRect{0, 2, 1, 3}, cCellRect{4, 0, 5, 1})) << "no road at all";
}

TEST_F(FieldGridPathTest, ARoadThatTouchesTheTargetButNotTheStartDoesNotJoinThem)
{
    // The road (4, 3) .. (5, 3) is cut from the rest at (3, 3); it still touches the target.
    f.grid->GetCell(f.Index(3, 3))->kind = CELL_FREE;
    EXPECT_FALSE(f.grid->IsReachable(cCellRect{0, 0, 1, 1}, cCellRect{5, 2, 6, 3}));
}

TEST_F(FieldGridPathTest, RoadShapesFollowTheirNeighbours)
{
    const auto shapeAt = [&](int x, int y) {
        return f.grid->GetRoadPieces()[size_t(f.grid->GetCell(x, y)->index)]->GetShape();
    };
    f.grid->UpdateRoadShapes();
    EXPECT_EQ(shapeAt(0, 1), cRoadPiece::kRight);
    EXPECT_EQ(shapeAt(2, 1), cRoadPiece::kLeft | cRoadPiece::kBelow);
    EXPECT_EQ(shapeAt(2, 3), cRoadPiece::kAbove | cRoadPiece::kRight);
    EXPECT_EQ(shapeAt(2, 3), 9) << "roads above and to the right";
    f.grid->PlaceRoad(f.Index(0, 3));
    EXPECT_EQ(shapeAt(0, 3), 0) << "a lone piece";
    for (auto [x, y] : {std::pair{1, 2}, {1, 0}})
        f.grid->PlaceRoad(f.Index(x, y));
    f.grid->UpdateRoadShapes();
    EXPECT_EQ(shapeAt(1, 1), 15) << "a crossing";
    EXPECT_EQ(f.grid->GetRoadPieces()[size_t(f.grid->GetCell(0, 1)->index)]->GetNeighbour(1), -1)
        << "nothing left of the border";
    EXPECT_EQ(f.grid->GetRoadPieces()[0]->GetModelName(), "road_piece.shape_" + std::to_string(shapeAt(0, 1)));
}

TEST_F(FieldGridPathTest, RoadsAreLaidOnlyOnAvailableFreeLand)
{
    f.SetWater(0, 3);
    const size_t roads = f.grid->GetRoadPieces().size();
    f.grid->PlaceRoad(f.Index(0, 3));
    f.grid->PlaceRoad(f.Index(3, 1));
    f.grid->PlaceRoad(f.Index(2, 2));
    EXPECT_EQ(f.grid->GetRoadPieces().size(), roads);
    f.grid->PlaceRoad(f.Index(5, 0));
    ASSERT_EQ(f.grid->GetRoadPieces().size(), roads + 1);
    const cVector3 position = f.grid->GetRoadPieces().back()->GetNode().GetWorldPosition();
    EXPECT_FLOAT_EQ(position.x, 220.0f);
    EXPECT_FLOAT_EQ(position.y, 140.0f);
    EXPECT_FLOAT_EQ(position.z, -3.0f);
}

} // namespace
