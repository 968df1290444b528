/*
 * Checks the field grid that cFieldFixture builds: which rectangles a building type may cover and
 * how each covered cell is highlighted, how world points map to cells and back, and what placing,
 * removing, demolishing and re-initialising do to cells, indices, the ledger and the level's
 * children. The fixture tests share one 6 x 4 field whose SetUp marks water, blocks a cell and
 * places a shed, so the shed is building index 0 before each of them begins. The FieldGridInitTest
 * cases build a separate grid per case to see Init refuse bad sizes and cells that are not finite.
 * Each refusal logs to stderr, sets a fault text and leaves no cells, placements or mappings.
 */
#include "game/buildings/special/cSpecialBuilding.h"
#include "game/progress/cGameState.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using field_test::cAskRecordingBuilding;
using field_test::cFieldFixture;
using field_test::kCell;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A 6 x 4 field: row 3 (the bottom row) is water, cell (4, 1) is blocked, cell (5, 0) holds a shed.
class FieldGridPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Water and the blocked cell are written straight onto the cells after the fixture's Init,
        // so only row 3 is water and only (4, 1) is unavailable.
        for (int x = 0; x < 6; ++x)
            f.SetWater(x, 3);
        f.SetBlocked(4, 1);
        // The true flag places the shed as a loaded building, so it stands without costing
        // materials; it is index 0, which the index and z checks below count on.
        ASSERT_NE(f.grid->PlaceBuilding(f.Index(5, 0), "shed", true), nullptr);
    }

    // Index(x, y) is x + 6 * y here, so (5, 0) is 5, (0, 3) is 18 and 24 is one past the last
    // cell.
    cFieldFixture f{6, 4};
};

// One row of the placement table; the cases list the rectangle as left, top, right, bottom, with
// right and bottom exclusive, as the highlight loop reads it.
struct cPlacementCase
{
    const char* why;
    const char* type;
    cFieldGrid::cCellRect rect;
    bool valid;
    // The highlights the rectangle's on-grid cells get, row by row.
    std::vector<int32_t> highlights;
};

TEST_F(FieldGridPlacementTest, CheckPlacementFollowsThePadTypeRowByRowAndMarksEveryCellOnTheGrid)
{
    constexpr int32_t F = HIGHLIGHT_FITS;
    constexpr int32_t B = HIGHLIGHT_BLOCKED;
    // The verdict follows the pad type row by row. In "water needs water in every row", the dock
    // rectangle covers column 1 over rows 2 and 3: row 2 is land and turns B, row 3 is water and
    // turns F, and the whole placement fails. Shore wants water only in the bottom row and land
    // above it.
    const cPlacementCase cases[] = {
        {"land on land", "hut", {0, 0, 2, 1}, true, {F, F}},
        {"land reaching into water", "hut", {0, 2, 2, 4}, false, {F, F, B, B}},
        {"water on water", "dock", {1, 3, 2, 4}, true, {F}},
        {"water on land", "dock", {1, 2, 2, 3}, false, {B}},
        {"water needs water in every row", "dock", {1, 2, 2, 4}, false, {B, F}},
        {"shore: bottom row on water, the rest on land", "pier", {2, 2, 3, 4}, true, {F, F}},
        {"shore wholly on land", "pier", {2, 1, 3, 3}, false, {F, B}},
        {"a shore rectangle one row tall stands on water", "pier", {2, 3, 3, 4}, true, {F}},
        {"a blocked cell", "hut", {3, 1, 5, 2}, false, {F, B}},
        {"an occupied cell", "hut", {4, 0, 6, 1}, false, {F, B}},
        {"a type without a pad type never fits", "rock", {0, 0, 1, 1}, false, {B}},
        {"sticking out to the right: every on-grid cell red", "hut", {5, 1, 7, 2}, false, {B}},
        {"sticking out at the top", "pier", {0, -1, 1, 1}, false, {B}},
        {"sticking out at the bottom", "pier", {0, 3, 1, 5}, false, {B}},
        {"sticking out to the left", "hut", {-1, 0, 1, 1}, false, {B}},
    };
    for (const cPlacementCase& c : cases)
    {
        // Highlights stay on the cells between calls, so each case clears them first or it would
        // read the previous case's colours.
        f.grid->ClearHighlights();
        EXPECT_EQ(f.grid->CheckPlacement(c.rect, f.Type(c.type)), c.valid) << c.why;
        std::vector<int32_t> highlights;
        // The rectangle is clamped to the 6 x 4 grid, so only on-grid cells are compared; {5, 1,
        // 7, 2} reads just (5, 1), which must be B.
        for (int y = std::max(c.rect.top, 0); y < std::min(c.rect.bottom, 4); ++y)
            for (int x = std::max(c.rect.left, 0); x < std::min(c.rect.right, 6); ++x)
                highlights.push_back(f.grid->GetCell(x, y)->highlight);
        EXPECT_EQ(highlights, c.highlights) << c.why;
    }
}

// Rows count down from the field's top at y = 160: the cell row is (160 - y) / 40 rounded down, so
// y = 120 gives row 1, y = 120.01 gives row 0, and y = 0 would give row 4, which lies off the
// grid.
TEST_F(FieldGridPlacementTest, WorldToCellTakesTheLeftAndTopEdgesAndLeavesTheRightAndBottomEdges)
{
    struct
    {
        float x, y;
        bool on;
        int32_t cellX, cellY;
    } const cases[] = {
        {0.0f, 160.0f, true, 0, 0},          // top-left corner
        {39.99f, 120.01f, true, 0, 0},
        {40.0f, 120.0f, true, 1, 1},         // a cell's left and top edges are its own
        {239.99f, 0.01f, true, 5, 3},        // just inside the bottom-right corner
        {240.0f, 80.0f, false, 0, 0},        // the right edge
        {120.0f, 0.0f, false, 0, 0},         // the bottom edge
        {-0.01f, 80.0f, false, 0, 0},
        {120.0f, 160.01f, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        int32_t x = -1;
        int32_t y = -1;
        // Every case uses a z of 55, and the expected cells show that z plays no part in the
        // mapping.
        EXPECT_EQ(f.grid->WorldToCell(cVector3(c.x, c.y, 55.0f), x, y), c.on) << c.x << ", " << c.y;
        if (c.on)
        {
            EXPECT_EQ(x, c.cellX) << c.x << ", " << c.y;
            EXPECT_EQ(y, c.cellY) << c.x << ", " << c.y;
        }
    }
    // A cell's centre is its left edge plus half a cell across, and 160 minus its top offset plus
    // half a cell down: (1, 2) gives x = 40 + 20 = 60 and y = 160 - (80 + 20) = 60.
    const cVector3 centre = f.grid->CellPosition(1, 2);
    EXPECT_FLOAT_EQ(centre.x, 60.0f);
    EXPECT_FLOAT_EQ(centre.y, 60.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
}

TEST_F(FieldGridPlacementTest, APlacedBuildingCoversItsFootprintAndLiesInFrontOfTheOnesBefore)
{
    // The index names the footprint's top-left cell, so the 2 x 1 hut covers (1, 1) and (2, 1).
    cBuilding* hut = f.grid->PlaceBuilding(f.Index(1, 1), "hut", true);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->GetCellRect().left, 1);
    EXPECT_EQ(hut->GetCellRect().right, 3);
    EXPECT_EQ(hut->GetCellRect().bottom, 2);
    const cVector3 position = hut->GetNode().GetWorldPosition();
    EXPECT_FLOAT_EQ(position.x, 80.0f) << "between the centres of (1, 1) and (2, 1)";
    EXPECT_FLOAT_EQ(position.y, 100.0f);
    // The shed is the one building already placed, so the expected z is -5 - 1 = -6.
    EXPECT_FLOAT_EQ(position.z, -6.0f) << "5 in front of the field and 1 per building already placed";
    EXPECT_EQ(f.grid->GetCell(1, 1)->kind, CELL_BUILDING);
    // Both footprint cells carry the hut's index in the building list, which is 1 because the shed
    // holds 0.
    EXPECT_EQ(f.grid->GetCell(2, 1)->index, 1);
    EXPECT_EQ(f.grid->FindBuildingAt(f.Index(2, 1)), hut);
    EXPECT_EQ(f.grid->FindBuildingAt(f.Index(3, 1)), nullptr) << "the cell just right of the building";
    EXPECT_EQ(hut->GetState(), cBuilding::WORKING) << "loaded buildings stand";
}

TEST_F(FieldGridPlacementTest, APlayersBuildingStartsItsConstructionAndTakesItsMaterials)
{
    cGameState state;
    // The ledger that the placement charges is this state's ledger, as the materials check below
    // shows, so the state is made current before the hut is placed.
    state.MakeCurrent();
    state.GetLedger().Set(cLedger::eItem::Materials, 2);
    cBuilding* hut = f.grid->PlaceBuilding(f.Index(0, 0), "hut", false);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->GetState(), cBuilding::BUILDING);
    // The hut costs 3 materials, and the ledger is clamped at 0 rather than going negative.
    EXPECT_EQ(state.GetLedger().GetMaterials(), 0) << "3 materials from 2 leave none, never fewer";
    EXPECT_NE(hut->GetProgress(), nullptr);
    EXPECT_FALSE(hut->IsProgressStarted()) << "the bar waits for the workers";
}

TEST_F(FieldGridPlacementTest, CellTypesUnderTheFootprintGoToTheBuilding)
{
    struct cCountingBuilding : cBuilding
    {
        using cBuilding::cBuilding;
        void AddCellBonus(const std::string& type) override { types.push_back(type); }
        std::vector<std::string> types;
    };
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // The counting creator records every cell type that the footprint hands to AddCellBonus.
    library->RegisterCreator(library->GetCreators(), "hut", [](const std::string& type, cGameObject* parent) {
        return static_cast<cBuilding*>(new cCountingBuilding(type, parent));
    });
    f.grid->GetCell(f.Index(1, 0))->cellType = "slope";
    auto* hut = static_cast<cCountingBuilding*>(f.grid->PlaceBuilding(f.Index(0, 0), "hut", true));
    ASSERT_NE(hut, nullptr);
    // Only (1, 0) has a type set, so "slope" is the single bonus; the untyped cell (0, 0) adds
    // nothing.
    EXPECT_EQ(hut->types, (std::vector<std::string>{"slope"}));
    cBuilding* special = f.grid->PlaceSpecialBuilding(f.Index(0, 1), "hut");
    ASSERT_NE(special, nullptr);
    EXPECT_NE(dynamic_cast<cSpecialBuilding*>(special), nullptr)
        << "a script's building is a special building, whatever creator its type has";
    // The special building is placed second, after the shed and the hut, yet it still sits at -5,
    // so its z takes no per-building term.
    EXPECT_FLOAT_EQ(special->GetNode().GetWorldPosition().z, -5.0f) << "no count term";
}

TEST_F(FieldGridPlacementTest, AnIndexOrFootprintOffTheGridIsRefusedWithALogLineAndPlacesNothing)
{
    const size_t before = f.grid->GetBuildings().size();
    const size_t children = f.level->GetChildren().Size();
    struct
    {
        int32_t index;
        const char* type;
    } const cases[] = {{-1, "shed"}, {24, "shed"}, {1000, "hut"}, {f.Index(5, 2), "hut"}, {f.Index(0, 3), "pier"}};
    for (const auto& c : cases)
    {
        CaptureStderr();
        EXPECT_EQ(f.grid->PlaceBuilding(c.index, c.type, true), nullptr) << c.index;
        // Only PlaceBuilding's log line is checked here; PlaceSpecialBuilding is only required to
        // return null.
        EXPECT_NE(GetCapturedStderr().find("refused"), std::string::npos) << c.index;
        EXPECT_EQ(f.grid->PlaceSpecialBuilding(c.index, c.type), nullptr) << c.index;
    }
    CaptureStderr();
    f.grid->PlaceRoad(24);
    f.grid->DemolishAt(-3);
    // Both calls share one capture, so this requires a "refused" line from at least one of the
    // road or the demolition.
    EXPECT_NE(GetCapturedStderr().find("refused"), std::string::npos);
    EXPECT_EQ(f.grid->GetBuildings().size(), before);
    // The level's child count is unchanged, so a refused building is not left in the level as a
    // child object.
    EXPECT_EQ(f.level->GetChildren().Size(), children) << "a refused building is not left in the level";
    EXPECT_EQ(f.grid->FindBuildingAt(24), nullptr);
}

TEST_F(FieldGridPlacementTest, RemovingABuildingFreesItsCellsAndMovesTheLaterIndicesDown)
{
    cBuilding* shed = f.grid->GetBuildings()[0];
    cBuilding* first = f.grid->PlaceBuilding(f.Index(0, 0), "hut", true);
    cBuilding* second = f.grid->PlaceBuilding(f.Index(0, 1), "hut", true);
    cBuilding* third = f.grid->PlaceBuilding(f.Index(2, 1), "shed", true);
    // The indices are now shed 0, first 1, second 2 and third 3.
    ASSERT_TRUE(first && second && third);
    cAskRecordingBuilding stranger("shed", f.level);
    // The stranger has never been placed on the grid, so removing it must leave every index where
    // it was.
    f.grid->RemoveBuilding(&stranger);
    EXPECT_EQ(f.grid->GetCell(0, 1)->index, 2) << "a building not on the grid changes nothing";
    f.grid->RemoveBuilding(first);
    EXPECT_EQ(f.grid->GetBuildings(), (std::vector<cBuilding*>{shed, second, third}));
    EXPECT_EQ(f.grid->GetCell(0, 0)->kind, CELL_FREE);
    EXPECT_EQ(f.grid->GetCell(1, 0)->index, -1);
    // Buildings after the removed one shift down by one, so second drops from 2 to 1 and third
    // from 3 to 2.
    EXPECT_EQ(f.grid->GetCell(0, 1)->index, 1);
    EXPECT_EQ(f.grid->GetCell(1, 1)->index, 1);
    EXPECT_EQ(f.grid->GetCell(2, 1)->index, 2);
    EXPECT_EQ(f.grid->GetCell(5, 0)->index, 0) << "the shed placed first keeps its index";
    // The test deletes the removed building itself once the checks are done.
    delete first;
}

TEST_F(FieldGridPlacementTest, DemolishAtAsksOnlyForABuildingOtherThanTheHeadquarters)
{
    auto* hq = static_cast<cAskRecordingBuilding*>(f.grid->PlaceBuilding(f.Index(0, 0), "hq", true));
    auto* shed = static_cast<cAskRecordingBuilding*>(f.grid->GetBuildings()[0]);
    ASSERT_NE(hq, nullptr);
    f.grid->DemolishAt(f.Index(0, 0));
    // (1, 0) holds no building, so demolishing there asks no one; the shed at (5, 0) is asked once
    // and the headquarters never.
    f.grid->DemolishAt(f.Index(1, 0));
    f.grid->DemolishAt(f.Index(5, 0));
    EXPECT_EQ(hq->asked, 0);
    EXPECT_EQ(shed->asked, 1);
}

TEST_F(FieldGridPlacementTest, AnUnownedBuildingIsNeverAskedAboutDemolition)
{
    cBuilding* hut = f.grid->PlaceBuilding(f.Index(0, 0), "hut", true);
    ASSERT_NE(hut, nullptr);
    hut->SetProperty("player_own", "false");
    EXPECT_FALSE(hut->IsOwned());
    // The hut uses the ordinary building class rather than the recording one, so this false comes
    // from its own ownership check.
    EXPECT_FALSE(hut->AskDemolish());
}

TEST_F(FieldGridPlacementTest, RandomCellsAreFreeAvailableWaterAwayFromTheTwoOutermostColumns)
{
    // Row 3 is water: only columns 2 and 3 qualify.
    f.grid->PlaceBuilding(f.Index(3, 3), "dock", true);
    // Fifty draws with no other answer show that the occupied cell and the outer columns are never
    // picked.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(f.grid->RandomCell(), f.Index(2, 3));
    f.SetBlocked(2, 3);
    // With no cell left that qualifies, RandomCell returns -1.
    EXPECT_EQ(f.grid->RandomCell(), -1);
}

TEST_F(FieldGridPlacementTest, InitResetsEveryCellButItsTypeAndDeletesBuildingsAndRoads)
{
    f.grid->GetCell(0)->cellType = "slope";
    f.grid->PlaceRoad(f.Index(0, 2));
    f.grid->ShowOverlay(true);
    // Init runs again on the same field and must leave water 0 and available 1 on every cell,
    // while keeping each cell's type.
    ASSERT_TRUE(f.grid->Init(f.field));
    EXPECT_TRUE(f.grid->GetBuildings().empty());
    EXPECT_TRUE(f.grid->GetRoadPieces().empty());
    // The road and the shed from SetUp are deleted with the rest of the buildings, so only the
    // field is left under the level.
    EXPECT_EQ(f.level->GetChildren().Size(), 1u) << "only the field is left";
    EXPECT_EQ(f.grid->GetCell(5, 3)->water, 0);
    EXPECT_EQ(f.grid->GetCell(4, 1)->available, 1);
    EXPECT_EQ(f.grid->GetCell(0)->cellType, "slope");
    EXPECT_FALSE(f.grid->IsOverlayVisible());
}

// A field whose size is no count of cells, or more cells than the overlay can index, or that has no extent: a line
// names the level and the field, and the fault tells the level why it could never be completed.
TEST(FieldGridInitTest, AFieldWithoutASizeIsRefusedWithALogLine)
{
    struct sCase
    {
        const char* width;
        const char* height;
        const char* logged;
        const char* fault;
    };
    const sCase cases[] = {
        {"0", "3", "level: field/width is 0, outside 1 to 16384; the level has no field grid",
         "a width of \"0\", no whole number from 1 to 16384"},
        {"4", "0", "level: field/height is 0, outside 1 to 16384; the level has no field grid",
         "a height of \"0\", no whole number from 1 to 16384"},
        {"-3", "3", "level: field/width is -3, outside 1 to 16384",
         "a width of \"-3\", no whole number from 1 to 16384"},
        {"4", "-2", "level: field/height is -2, outside 1 to 16384",
         "a height of \"-2\", no whole number from 1 to 16384"},
        {"16385", "1", "level: field/width is 16385, outside 1 to 16384",
         "a width of \"16385\", no whole number from 1 to 16384"},
        {"1", "16385", "level: field/height is 16385, outside 1 to 16384",
         "a height of \"16385\", no whole number from 1 to 16384"},
        // Past 32 bits: a reading that wraps would make this a field one cell wide.
        {"4294967297", "2", "level: field/width is 4294967297, outside 1 to 16384",
         "a width of \"4294967297\", no whole number from 1 to 16384"},
        {"nan", "3", "level: field/width is \"nan\", which is no number; the level has no field grid",
         "a width of \"nan\", no whole number from 1 to 16384"},
        {"4", "nan", "level: field/height is \"nan\", which is no number",
         "a height of \"nan\", no whole number from 1 to 16384"},
        {"", "3", "level: field/width is \"\", which is no number", "a width of \"\", no whole number from 1 to 16384"},
        {"4", "tall", "level: field/height is \"tall\", which is no number",
         "a height of \"tall\", no whole number from 1 to 16384"},
        {"200", "200", "is 200 by 200 cells; a field needs 1 to 16384 cells",
         "200 by 200 cells, more than the 16384 a field can have"},
        // The largest field passes its size; this one has no model to give it an extent.
        {"16384", "1", "has no extent (its model has no box)", "no extent (its model has no box)"},
    };
    for (const sCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.width) + " by " + test.height);
        cFieldFixture f(4, 4);
        // The grid is built on the stack over a plain object that has no model, so it is separate
        // from the fixture's own grid.
        cFieldGrid grid(*f.level);
        cGameObject field("field", f.level);
        field.SetProperty("width", test.width);
        field.SetProperty("height", test.height);
        CaptureStderr();
        EXPECT_FALSE(grid.Init(&field));
        const std::string logged = GetCapturedStderr();
        EXPECT_NE(logged.find(test.logged), std::string::npos) << logged;
        EXPECT_EQ(grid.GetCellFault(), test.fault);
        // After a refusal the grid has no cells, places nothing even at index 0, and maps no point
        // to a cell.
        EXPECT_EQ(grid.GetCellCount(), 0);
        EXPECT_EQ(grid.PlaceBuilding(0, "shed", true), nullptr);
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_FALSE(grid.WorldToCell(cVector3(1.0f, 1.0f, 0.0f), x, y));
    }
}

// A field placed past the float range, flattened, or whose model's box is no size: a point could map to no cell (the
// division by the cell's size gives NaN), so the field is refused with a line naming it, its level and the cell
// size, and the level learns why. A mirrored field still has cells of a size.
TEST(FieldGridInitTest, AFieldWhoseCellsAreNotFiniteAndLargerThanZeroIsRefused)
{
    struct sCase
    {
        const char* why;
        std::array<float, 12> local; // rows 1 to 4, three numbers each
        const char* logged;          // "" when the field is taken
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = 1e38f;
    const sCase cases[] = {
        {"every number 1e38", {big, big, big, big, big, big, big, big, big, big, big, big},
         "is 4 by 4 cells of inf by inf (40 by 40 in its model); a cell must be finite and larger than 0"},
        {"flattened", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
         "is 4 by 4 cells of 0 by 0 (40 by 40 in its model); a cell must be finite and larger than 0"},
        {"NaN", {nan, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "is 4 by 4 cells of "},
        {"mirrored", {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, ""},
    };
    for (const sCase& test : cases)
    {
        SCOPED_TRACE(test.why);
        cFieldFixture f(4, 4);
        cFieldGrid grid(*f.level);
        // This field has a model, so each case fails or passes on its placement matrix alone.
        cGameGeometry field("field", f.level);
        field.SetModel("field");
        field.SetProperty("width", "4");
        field.SetProperty("height", "4");
        cMatrix placement;
        for (size_t i = 0; i < test.local.size(); ++i)
            placement.m[i / 3][i % 3] = test.local[i];
        field.GetNode().SetLocalMatrix(placement);
        CaptureStderr();
        const bool taken = grid.Init(&field);
        const std::string logged = GetCapturedStderr();
        int32_t x = 0;
        int32_t y = 0;
        // An empty expected log marks the mirrored case, whose cells keep a size and must be
        // accepted.
        if (!*test.logged)
        {
            EXPECT_TRUE(taken) << logged;
            EXPECT_EQ(grid.GetCellFault(), "");
            // The field spans -160 .. 0 across: 10 left of its right edge is its last column.
            EXPECT_TRUE(grid.WorldToCell(cVector3(-10.0f, 150.0f, 0.0f), x, y));
            EXPECT_EQ(x, 3);
            EXPECT_EQ(y, 0);
            continue;
        }
        EXPECT_FALSE(taken);
        // The refusal line names the field and its level, then gives the cell size next to the
        // model's size of 40 by 40.
        EXPECT_NE(logged.find(std::string("The field \"field\" of \"level\" ") + test.logged), std::string::npos)
            << logged;
        EXPECT_NE(logged.find("The level has no field grid"), std::string::npos) << logged;
        EXPECT_NE(grid.GetCellFault(), "");
        EXPECT_EQ(grid.GetCellCount(), 0);
        EXPECT_FALSE(grid.WorldToCell(cVector3(1.0f, 1.0f, 0.0f), x, y));
    }
}

// A NaN point (a walker's position after a damaged move, a pick ray parallel to the field) lies on no cell.
TEST_F(FieldGridPlacementTest, APointThatIsNoNumberLiesOnNoCell)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The -7 seeds show that WorldToCell leaves x and y untouched whenever it refuses a point.
    int32_t x = -7;
    int32_t y = -7;
    for (const cVector3& point : {cVector3(nan, 10.0f, 0.0f), cVector3(10.0f, nan, 0.0f), cVector3(nan, nan, 0.0f),
                                  cVector3(inf, 10.0f, 0.0f), cVector3(10.0f, -inf, 0.0f)})
        EXPECT_FALSE(f.grid->WorldToCell(point, x, y)) << point.x << ", " << point.y;
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    // A finite point still maps after the refusals: x = 50 / 40 rounds down to 1, and y = (160 -
    // 150) / 40 rounds down to 0.
    ASSERT_TRUE(f.grid->WorldToCell(cVector3(50.0f, 150.0f, 0.0f), x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
}

} // namespace
