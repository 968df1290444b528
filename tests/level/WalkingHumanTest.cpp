/*
 * Tests cWalkingHuman, a person who walks over a field's road cells from a work cell to a drawn
 * target, using a fixture that builds the field and the five human models. A spawn draws the model
 * and the start from the cosmetic random source, then column and row pairs for the target, so the
 * tests replay the same generator to predict or count those draws. In each later frame the first
 * draw ends the person's step, and StepWithDraw picks a seed whose first draw falls on the wanted
 * side of 90 before it steps. A separate test checks Classify, which maps the vector pointing back
 * against travel to a pose.
 */
#include "engine/core/Random.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWalkingHuman.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using field_test::cFieldFixture;
using field_test::kCell;
using cCellRect = cFieldGrid::cCellRect;

// The engine's generator, replayed: the draws a walking person is expected to make.
class cReplayedRandom
{
public:
    // The state starts as the seed itself, and the first Next advances it once before it returns
    // any bits.
    explicit cReplayedRandom(uint32_t seed) : m_state(seed) {}
    int Next()
    {
        // One linear congruential step: unsigned arithmetic wraps, so the state is kept modulo
        // 2^32.
        m_state = m_state * 214013u + 2531011u;
        // Returns bits 16 to 30 of the new state, so each draw lies in 0..32767; e.g. seed 1 gives
        // state 2745024 and the draw 41.
        return int((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

// A seed whose first draw, out of 100, satisfies the test.
template <typename Test> uint32_t SeedWhoseFirstDraw(Test test)
{
    // Searches upward from 1 with no bound, so it returns only if some seed's first draw modulo
    // 100 passes; both predicates used here accept part of 0..99.
    for (uint32_t seed = 1;; ++seed)
    {
        if (test(cReplayedRandom(seed).Next() % 100))
            return seed;
    }
}

// The five models: the five pose parts under "parent", with no "move" of their own, so each frame ends a step.
void WriteHumans(cGameLogicKit& kit)
{
    // Writes the scenes human_1 through human_kModels, one for each model a spawn may draw.
    for (int model = 1; model <= cWalkingHuman::kModels; ++model)
    {
        const std::string name = "human_" + std::to_string(model);
        kit.WriteScene(name, "<" + name + R"(><object name="parent"><object name="up"/><object name="left"/>
            <object name="right"/><object name="down"/><object name="stand"/></object></)" + name + ">");
    }
}

class WalkingHumanTest : public ::testing::Test
{
protected:
    // A field of the size with road cells on the given row (or column when `vertical`), the first `roads` of it
    // (all without), the base on its first cell.
    void MakeField(int width, int height, int line, bool vertical = false, int roads = -1)
    {
        // The new fixture replaces the old one and destroys its grid, so ground.grid is pointed at
        // the new grid right after.
        f = std::make_unique<cFieldFixture>(width, height, &WriteHumans);
        // A negative roads lays road along the whole line: width cells for a row, height cells for
        // a column.
        const int length = roads >= 0 ? roads : (vertical ? height : width);
        for (int i = 0; i < length; ++i)
            f->grid->PlaceRoad(vertical ? f->Index(line, i) : f->Index(i, line));
        ground.grid = f->grid.get();
        // Rects are left, top, right, bottom: the base is the single cell at index 0 of the line,
        // (0, line) for a row or (line, 0) for a column.
        ground.workCells = {vertical ? cCellRect{line, 0, line + 1, 1} : cCellRect{0, line, 1, line + 1}};
    }
    cWalkingHuman& Spawn()
    {
        // Spawning consumes cosmetic draws, so the callers seed the source before calling this.
        cWalkingHuman* human = cWalkingHuman::Spawn(f->level, ground);
        EXPECT_NE(human, nullptr);
        return *human;
    }
    bool OnRoad(const cVector3& point) const
    {
        int32_t x = 0;
        int32_t y = 0;
        // False for a point outside the grid, since WorldToCell then fails before any cell is
        // read.
        return f->grid->WorldToCell(point, x, y) && f->grid->GetCell(x, y)->kind == CELL_ROAD;
    }
    // One frame whose first draw (the end of the person's step) satisfies the test.
    template <typename Test> void StepWithDraw(Test test)
    {
        // Reseeding right before the step makes that frame's first draw the one the predicate
        // accepted.
        SeedCosmeticRandom(SeedWhoseFirstDraw(test));
        f->kit.Step();
    }

    // Rebuilt by each MakeField; every fixture test calls MakeField before it touches f.
    std::unique_ptr<cFieldFixture> f;
    cWalkerGround ground;
};

TEST(WalkingHumanClassifyTest, ThePoseFollowsTheWayOfTravelAgainstWhichTheVectorPoints)
{
    struct cCase
    {
        cVector3 back;
        cWalkingHuman::ePart part;
        const char* why;
    };
    // Each back vector points opposite the travel, and for a unit vector the angle off up has cos
    // = y: 0.8 gives 37 degrees and 0.6 gives 53, so the border between up and sideways lies
    // between them.
    const cCase cases[] = {
        {{0.0f, 1.0f, 0.0f}, cWalkingHuman::PART_UP, "moving toward -y"},
        {{0.0f, -1.0f, 0.0f}, cWalkingHuman::PART_DOWN, "moving toward +y"},
        {{-1.0f, 0.0f, 0.0f}, cWalkingHuman::PART_RIGHT, "moving toward +x"},
        {{1.0f, 0.0f, 0.0f}, cWalkingHuman::PART_LEFT, "moving toward -x"},
        {{0.0f, 0.0f, 0.0f}, cWalkingHuman::PART_LEFT, "standing still counts as left"},
        {{-0.6f, 0.8f, 0.0f}, cWalkingHuman::PART_UP, "37 degrees off up is still up"},
        {{-0.8f, 0.6f, 0.0f}, cWalkingHuman::PART_RIGHT, "53 degrees off up is sideways"},
        {{0.8f, -0.6f, 0.0f}, cWalkingHuman::PART_LEFT, "127 degrees is sideways"},
        {{0.6f, -0.8f, 0.0f}, cWalkingHuman::PART_DOWN, "143 degrees is down"},
        {{0.0f, 1.5f, 0.0f}, cWalkingHuman::PART_UP, "a y past 1 is taken as 1, not NaN"},
    };
    for (const cCase& c : cases)
        EXPECT_EQ(cWalkingHuman::Classify(c.back), c.part) << c.why;
}

TEST_F(WalkingHumanTest, APersonWalksOnlyOverRoadCellsToATargetAtLeastTenCellsAway)
{
    // 24 columns by 3 rows, with road on row 1 and the base at (0, 1).
    MakeField(24, 3, 1);
    bool sawNearDraw = false;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SeedCosmeticRandom(seed);
        cReplayedRandom replay(seed);
        // Skips the model and start draws: the third draw is the first target's column, taken
        // modulo the width of 24.
        replay.Next();
        replay.Next();
        sawNearDraw = sawNearDraw || replay.Next() % 24 < 10;
        cWalkingHuman& human = Spawn();
        const cPolyline& path = human.GetPath();
        ASSERT_GT(path.GetPointCount(), 0u) << seed;
        for (size_t i = 0; i < path.GetPointCount(); ++i)
            EXPECT_TRUE(OnRoad(path.GetPoint(i).m_position)) << "seed " << seed << " point " << i;
        // The way ends next to the target, whose column is at least 10 from the base at column 0.
        EXPECT_GE(path.GetPoint(path.GetPointCount() - 1).m_position.x, 9.0f * kCell) << seed;
        EXPECT_TRUE(human.IsVisible());
        delete &human;
    }
    EXPECT_TRUE(sawNearDraw) << "some seed's first target lay closer than 10 cells and was drawn again";
}

TEST_F(WalkingHumanTest, NearDrawsAreRepeatedWithoutUsingUpOneOfTheThreeTries)
{
    // A wall at column 5 keeps every cell 10 or more columns from the base out of reach: each far draw is a try
    // that fails, so the person makes exactly three of them, however many near draws come between.
    MakeField(24, 3, 1, false, 5);
    // Roads cover only columns 0..4; blocking column 5 in all three rows closes off the rest of
    // the field.
    for (int y = 0; y < 3; ++y)
        f->SetBlocked(5, y);
    const uint32_t seed = 7;
    cReplayedRandom replay(seed);
    replay.Next();
    replay.Next();
    int far = 0;
    int near = 0;
    // Replays the target search, a column and then a row per try: a try is near when its distance
    // from base (0, 1) is under 10. E.g. column 8, row 2 gives sqrt(65) ≈ 8.06 and is near, while
    // column 10 is far on any row.
    while (far < 3)
    {
        const int column = replay.Next() % 24;
        const int row = replay.Next() % 3;
        if (std::sqrt(float(column * column + (row - 1) * (row - 1))) < 10.0f)
            ++near;
        else
            ++far;
    }
    ASSERT_GT(near, 0) << "the seed must draw near targets too";
    SeedCosmeticRandom(seed);
    cWalkingHuman& human = Spawn();
    // Any other number of draws during the spawn would leave the next cosmetic draw out of step
    // with the replay.
    EXPECT_EQ(CosmeticRandom(), replay.Next()) << "three tries and the near draws among them, nothing more";
    EXPECT_EQ(human.GetPath().GetPointCount(), 0u);
}

TEST_F(WalkingHumanTest, APersonWithNoWayHidesAndIsRemovedAndNearDrawsOnASmallFieldAreCapped)
{
    // On a 5 x 5 field every cell lies within 10 cells of the base: no draw counts, and the cap ends the search.
    MakeField(5, 5, 2);
    const int32_t before = cWalkingHuman::CountLive(*f->level);
    const uint32_t seed = 3;
    SeedCosmeticRandom(seed);
    cReplayedRandom replay(seed);
    // Two draws for model and start, then a column and a row for each of the kMaxDraws targets;
    // the farthest cell, (4, 0), lies only sqrt(20) ≈ 4.47 from base (0, 2).
    for (int draw = 0; draw < 2 + 2 * cWalkingHuman::kMaxDraws; ++draw)
        replay.Next();
    cWalkingHuman& human = Spawn();
    EXPECT_EQ(CosmeticRandom(), replay.Next()) << "the model, the start and kMaxDraws target draws";
    EXPECT_EQ(human.GetPath().GetPointCount(), 0u);
    EXPECT_FALSE(human.IsVisible());
    EXPECT_TRUE(human.IsDeleteRequested());
    // A person without a way still counts as live until the level's next frame deletes it.
    EXPECT_EQ(cWalkingHuman::CountLive(*f->level), before + 1);
    f->kit.Step();
    EXPECT_EQ(cWalkingHuman::CountLive(*f->level), before) << "deleted by the level's walk";
    EXPECT_TRUE(f->level->GetChildren().IsEmpty() || f->level->FindChild(cWalkingHuman::kName) == nullptr);
}

TEST_F(WalkingHumanTest, NoPersonSpawnsWithoutAWorkCellOrPastFifteenLive)
{
    MakeField(24, 3, 1);
    cWalkerGround noBase = ground;
    noBase.workCells.clear();
    EXPECT_EQ(cWalkingHuman::Spawn(f->level, noBase), nullptr);
    // A default ground has no work cell either, so it spawns nothing.
    EXPECT_EQ(cWalkingHuman::Spawn(f->level, cWalkerGround{}), nullptr);

    // Counts up from whatever is already live, so exactly 15 are live afterwards.
    for (int32_t live = cWalkingHuman::CountLive(*f->level); live < 15; ++live)
        Spawn();
    EXPECT_EQ(cWalkingHuman::CountLive(*f->level), 15);
    EXPECT_EQ(cWalkingHuman::Spawn(f->level, ground), nullptr) << "fifteen is the most that walk at once";
    // Deleting one live person frees a place under the cap.
    delete f->level->FindChild(cWalkingHuman::kName);
    EXPECT_EQ(cWalkingHuman::CountLive(*f->level), 14);
    EXPECT_NE(cWalkingHuman::Spawn(f->level, ground), nullptr);
}

TEST_F(WalkingHumanTest, APersonWalkingSidewaysStopsForAStepOnADrawAbove90AndWalksOnOtherwise)
{
    // One row of 24 road cells with the base at (0, 0): all travel is along x, so the walking
    // poses are sideways.
    MakeField(24, 1, 0);
    SeedCosmeticRandom(5);
    cWalkingHuman& human = Spawn();
    // The pose before any frame is left, the same pose Classify gives a zero vector.
    EXPECT_EQ(human.GetPart(), cWalkingHuman::PART_LEFT) << "the first pose";
    ASSERT_FALSE(human.FindByPath("parent/stand")->IsVisible());

    // A draw of 90 or less keeps the person walking when its step ends.
    StepWithDraw([](int draw) { return draw <= 90; });
    EXPECT_EQ(human.GetPart(), cWalkingHuman::PART_RIGHT) << "walking toward +x";
    EXPECT_TRUE(human.FindByPath("parent/right")->IsVisible());
    EXPECT_FALSE(human.FindByPath("parent/left")->IsVisible());
    const float walked = human.GetDistance();
    EXPECT_GT(walked, 0.0f);

    // A draw above 90 stops it: the walking pose is saved, the speed drops to 0 and the stand part
    // shows.
    StepWithDraw([](int draw) { return draw > 90; });
    EXPECT_EQ(human.GetPart(), cWalkingHuman::PART_STAND);
    EXPECT_EQ(human.GetSavedPart(), cWalkingHuman::PART_RIGHT);
    EXPECT_FLOAT_EQ(human.GetSpeed(), 0.0f);
    EXPECT_TRUE(human.FindByPath("parent/stand")->IsVisible());
    EXPECT_FLOAT_EQ(human.GetDistance(), walked) << "standing";

    StepWithDraw([](int draw) { return draw > 90; });
    EXPECT_EQ(human.GetPart(), cWalkingHuman::PART_STAND) << "a draw above 90 while standing keeps it standing";

    // The next draw of 90 or less restores the saved pose and the walking speed of 20 units a
    // second.
    StepWithDraw([](int draw) { return draw <= 90; });
    EXPECT_EQ(human.GetPart(), cWalkingHuman::PART_RIGHT) << "the saved pose comes back";
    EXPECT_FLOAT_EQ(human.GetSpeed(), 20.0f);
    EXPECT_GT(human.GetDistance(), walked);
}

TEST_F(WalkingHumanTest, APersonWalkingUpNeverStops)
{
    // One column of 24 road cells with the base at (0, 0); the person walks away from row 0.
    MakeField(1, 24, 0, true);
    SeedCosmeticRandom(5);
    cWalkingHuman& human = Spawn();
    StepWithDraw([](int draw) { return draw <= 90; });
    // The field's rows grow toward -y in the world: walking away from row 0 is walking up.
    ASSERT_EQ(human.GetPart(), cWalkingHuman::PART_UP);
    // Twenty frames, each with a draw above 90, never bring the stand pose to a person walking up.
    for (int frame = 0; frame < 20; ++frame)
    {
        StepWithDraw([](int draw) { return draw > 90; });
        ASSERT_EQ(human.GetPart(), cWalkingHuman::PART_UP) << frame;
    }
}

TEST_F(WalkingHumanTest, OnATurnThePartHolderGlidesToTheNewOffsetAtAQuarterOfTheWalkingSpeed)
{
    MakeField(24, 1, 0);
    SeedCosmeticRandom(5);
    cWalkingHuman& human = Spawn();
    cGameObject* holder = human.FindChild("parent");
    ASSERT_NE(holder, nullptr);
    StepWithDraw([](int draw) { return draw <= 90; });
    // The offset moves at a quarter of the 20-unit walking speed. At 60 frames a second, as 24
    // frames being 0.4 s in the car tests implies, that is 5/60 of a unit per frame, so the 10
    // units take 120 frames, well inside the 600 below.
    const float step = cGameLogicKit::kFrameTime * 20.0f * 0.25f;
    EXPECT_NEAR(human.GetPartOffset().y, -step, 1e-5f) << "toward (0, -10, 0), the offset of the right pose";
    EXPECT_FLOAT_EQ(human.GetPartOffset().x, 0.0f);
    // Row 3, column 1 of the holder's local matrix is its y translation, so the holder moved by
    // the same offset.
    EXPECT_NEAR(holder->GetNode().GetLocalMatrix().m[3][1], -step, 1e-5f);
    for (int frame = 0; frame < 600; ++frame)
        StepWithDraw([](int draw) { return draw <= 90; });
    // After 600 frames the glide sits exactly on the target offset rather than past it.
    EXPECT_FLOAT_EQ(human.GetPartOffset().y, -10.0f) << "and stays there";
}

TEST_F(WalkingHumanTest, AtTheEndOfItsWayAPersonFadesOutInOneSecondAndIsDeleted)
{
    MakeField(24, 1, 0);
    SeedCosmeticRandom(5);
    const int32_t before = cWalkingHuman::CountLive(*f->level);
    cWalkingHuman& human = Spawn();
    const float length = human.GetPath().GetLength();
    // Walking on without stops: the path's length at 20 units a second, and a little more.
    const int frames = int(length / 20.0f / cGameLogicKit::kFrameTime) + 2;
    for (int frame = 0; frame < frames; ++frame)
        StepWithDraw([](int draw) { return draw <= 90; });
    ASSERT_TRUE(human.IsFading());
    EXPECT_TRUE(human.IsVisible()) << "a person stays visible at its end";
    const float alpha = human.GetNode().GetLocalColor().a;
    StepWithDraw([](int draw) { return draw <= 90; });
    // Alpha falls by kFrameTime each frame, so a full alpha of 1 reaches 0 in one second.
    EXPECT_NEAR(human.GetNode().GetLocalColor().a, alpha - cGameLogicKit::kFrameTime, 1e-4f);
    // A one-second fade is 60 frames at 60 frames a second; 70 leaves some room, and the loop
    // stops as soon as the person is gone.
    for (int frame = 0; frame < 70 && cWalkingHuman::CountLive(*f->level) > before; ++frame)
        StepWithDraw([](int draw) { return draw <= 90; });
    EXPECT_EQ(cWalkingHuman::CountLive(*f->level), before) << "gone within a second and a little";
}

} // namespace
