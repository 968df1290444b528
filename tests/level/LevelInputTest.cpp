/*
 * Checks how a level turns the pointer's position and button presses into building placement. A
 * test cursor records the mode, type, ghost position and number of ends that the level leaves
 * behind. The fixture starts play and aims a pick ray straight into the field, then calls
 * PrepareInput to refresh the hover. Press feeds one released and one pressed frame of fake input
 * before OnInput. Cells are addressed as column plus kWidth times row, with row 0 at the top.
 */
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "tests/level/LevelFixture.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace level_fixture;

// The placement cursor as the level sees it: the mode and type a test sets, where the ghost was moved, and how
// often the placement ended.
class cTestCursor : public cPlacementCursorPart
{
public:
    int GetMode() const override { return mode; }
    const cBuildingType* GetType() const override { return type; }
    const cBoundingBox& GetBox() const override { return box; }
    cGameObject* GetGhost() const override { return nullptr; }
    cGameObject* GetPushed() const override { return nullptr; }
    void Begin(cGameObject*, int m) override { mode = m; }
    void BeginDemolish() override { mode = kDemolish; }
    // Mode and type are reset and the end is counted, so a test can tell a finished placement from
    // one that did not finish.
    void End() override
    {
        mode = kIdle;
        type = nullptr;
        ++ends;
    }
    // Clear goes through End, so it too raises the end count.
    void Clear() override { End(); }
    void MoveTo(float x, float y) override { ghost = {x, y, 0.0f}; }

    int mode = kIdle;
    const cBuildingType* type = nullptr;
    cBoundingBox box;
    cVector3 ghost;
    int ends = 0;
};

class LevelInputTest : public cLevelFixture
{
protected:
    void SetUp() override
    {
        cLevelFixture::SetUp();
        // The test cursor is installed before the level is made. TearDown unsets it before the
        // base teardown, so the panel is left holding no pointer to this member.
        panel->cursor = &cursor;
        level = MakeLevel();
        level->Show();
        kit.StepFrames(3);
        panel->frozen = false;
        kit.Step();
        ASSERT_TRUE(level->GetFall().IsGameStarted());
    }
    void TearDown() override
    {
        panel->cursor = nullptr;
        cLevelFixture::TearDown();
    }
    // Building mode for the type, as the construction page begins it.
    void Choose(const char* type)
    {
        cursor.mode = cPlacementCursorPart::kBuilding;
        cursor.type = cBuildingLibrary::GetInstance()->FindBuildingType(type);
        ASSERT_NE(cursor.type, nullptr) << type;
    }
    // The pointer over the point of the field (z towards the viewer), the hover prepared.
    void PointAt(float x, float y)
    {
        // The ray starts at z -100 and points along +z, so it meets the z 0 plane at (x, y).
        GetSceneManager()->SetPickRay(cRay(cVector3(x, y, -100.0f), cVector3(0.0f, 0.0f, 1.0f)));
        level->PrepareInput();
    }
    // The centre of a cell of the 6 by 4 field (row 0 at the top).
    static cVector3 Centre(int x, int y)
    {
        // y is flipped because row 0 is at the top: with kHeight 4, the centre of row 0 is 3.5
        // cells up.
        return {(float(x) + 0.5f) * field_test::kCell, (float(kHeight - y) - 0.5f) * field_test::kCell, 0.0f};
    }
    // A press of the left button reaching the level's input.
    bool Press()
    {
        // A released frame comes before the pressed one, so the press is seen as new.
        input.Frame(false);
        input.Frame(true);
        return level->OnInput();
    }

    cTestCursor cursor;
    cFakeInput input;
    cLevel* level = nullptr;
};

TEST_F(LevelInputTest, TheHoverFollowsThePointerCellByCellAndOffTheFieldParksTheGhost)
{
    Choose("hut");
    const cVector3 inside = Centre(2, 1);
    PointAt(inside.x, inside.y);
    EXPECT_TRUE(level->GetFieldInput().IsPlacementValid());
    EXPECT_EQ(level->GetFieldInput().GetHoverCell(), 2 + kWidth * 1);
    EXPECT_FLOAT_EQ(cursor.ghost.x, inside.x) << "the ghost sits on the footprint's centre";
    EXPECT_FLOAT_EQ(cursor.ghost.y, inside.y);
    EXPECT_TRUE(level->GetGrid().IsOverlayVisible());

    // x -30 lies to the left of the field.
    PointAt(-30.0f, 50.0f);
    EXPECT_FALSE(level->GetFieldInput().IsPlacementValid());
    EXPECT_FLOAT_EQ(cursor.ghost.x, -1000.0f) << "off the field the ghost goes off the screen";

    cursor.mode = cPlacementCursorPart::kIdle;
    PointAt(inside.x, inside.y);
    EXPECT_FALSE(level->GetFieldInput().IsPlacementValid()) << "no hover while not placing";
}

TEST_F(LevelInputTest, APressPlacesTheChosenTypeWhereTheHoverFitsAndEndsThePlacement)
{
    Choose("hut");
    // A hut at cell 3 (column 3, row 0) makes the first case land on it.
    level->GetGrid().PlaceBuilding(3, "hut", true);
    // The level is frozen here to check that a placement releases the panel.
    panel->frozen = true;
    struct sCase
    {
        int x, y;
        bool places;
    };
    // On the standing hut: red; off the field: nothing; a free cell: placed.
    for (const sCase& c : {sCase{3, 0, false}, sCase{-1, 0, false}, sCase{1, 2, true}})
    {
        Choose("hut");
        const size_t before = level->GetGrid().GetBuildings().size();
        const cVector3 point = Centre(c.x, c.y);
        PointAt(point.x, point.y);
        // OnInput returns false in every case, so the press is not reported as taken.
        EXPECT_FALSE(Press());
        EXPECT_EQ(level->GetGrid().GetBuildings().size(), before + (c.places ? 1 : 0)) << c.x << "," << c.y;
        EXPECT_EQ(cursor.ends, c.places ? 1 : 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(level->GetGrid().FindBuildingAt(1 + kWidth * 2)->GetName(), "hut");
    EXPECT_FALSE(panel->frozen) << "a placement lets the level run";
}

TEST_F(LevelInputTest, ABuildingTooWideForTheFieldIsRedAndNotPlaced)
{
    Choose("hut");
    // This is a copy widened to 3 cells, so at the last column two of its cells stick out of the
    // field.
    cBuildingType wide = *cursor.type;
    wide.m_sizeX = 3;
    cursor.type = &wide;
    const cVector3 edge = Centre(kWidth - 1, 0);
    PointAt(edge.x, edge.y);
    EXPECT_FALSE(level->GetFieldInput().IsPlacementValid());
    EXPECT_EQ(level->GetGrid().GetCell(kWidth - 1, 0)->highlight, HIGHLIGHT_BLOCKED)
        << "its cells inside the field show red";
    Press();
    EXPECT_TRUE(level->GetGrid().GetBuildings().empty());
}

TEST_F(LevelInputTest, DemolishModeNeverPlacesAndAClickBeforePlayDoesNothing)
{
    Choose("hut");
    const cVector3 point = Centre(0, 0);
    PointAt(point.x, point.y);
    cursor.mode = cPlacementCursorPart::kDemolish;
    Press();
    EXPECT_TRUE(level->GetGrid().GetBuildings().empty()) << "demolish mode never places";

    Choose("hut");
    PointAt(point.x, point.y);
    // Build reopens the goals; a press is then taken but places nothing.
    level->GetFall().Build();
    EXPECT_TRUE(Press()) << "the input is taken while the goals are still open";
    EXPECT_TRUE(level->GetGrid().GetBuildings().empty());
}

} // namespace
