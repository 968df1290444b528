/*
 * Checks how cBuildingVisual fits a building to the level's grid, runs its progress bar and tests
 * overlap. The fixture writes a config with two types and bar content, starts the kit, then
 * installs a panel whose blocking can be toggled and a level whose cell box sets the grid. A
 * loaded visual scales its model box to whole cells, taking the count from the type's size or
 * rounding the box up for an unknown type, and keeps the share of the box on each side of the
 * origin. Progress tests step frames and count completion callbacks.
 */
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingVisual.h"
#include "tests/buildings/BuildingTestSupport.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/services/cScopedService.h"
#include "tests/buildings/BuildingContent.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/graphics/models/GSceneTestModels.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr const char* kVisualConfig = R"(<config><building_config>
    <building name="wide" size="3, 2" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    <building name="pair" size="2, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
</building_config></config>)";

// Blocking is switched between frame steps to pause the progress bar.
class cBlockingPanel : public cSilentGamePanel
{
public:
    bool IsBlocking() const override { return blocking; }
    bool blocking = false;
};

// Counting callbacks shows whether a process finished exactly once.
class cCountingVisual : public cBuildingVisual
{
public:
    using cBuildingVisual::cBuildingVisual;
    void OnProcessComplete() override { ++completed; }
    int completed = 0;
};

// z spans -3 to 4 in every box, so snapping can be seen to leave z alone.
cBoundingBox Box(float minX, float minY, float maxX, float maxY)
{
    cBoundingBox box;
    box.SetFromPoints(cVector3(minX, minY, -3.0f), cVector3(maxX, maxY, 4.0f));
    return box;
}

class BuildingVisualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data is written before Start, so the types and bars exist when the kit loads them.
        kit.WriteData("building_config.xml", kVisualConfig);
        BuildingContent::WriteBars(kit, {"bars"});
        kit.Start();
        // The optionals are declared after panel and level, so they are destroyed before the
        // objects they point to.
        installedPanel.emplace(GamePanelSlot(), &panel);
        cBoundingBox cell;
        cell.SetFromPoints(cVector3(-20.0f, -20.0f, 0.0f), cVector3(20.0f, 20.0f, 0.0f));
        // A cell is 40 units on each side, and the expected sizes below are multiples of it.
        level.cellBox = cell;
        installedLevel.emplace(BuildingHostSlot(), &level);
        bars.Assign("bars");
    }

    // A building of the type with the model box, snapped.
    cCountingVisual& Loaded(const char* type, const cBoundingBox& box)
    {
        auto* visual = new cCountingVisual(type, &GetSceneManager()->GetRoot());
        visual->GetNode().SetLocalBox(box);
        // OnLoaded computes the cell rect and snapped box from the local box, so the box is set
        // first.
        visual->OnLoaded();
        return *visual;
    }

    cGameLogicKit kit;
    cBlockingPanel panel;
    cRecordingLevel level;
    cSceneTreeHandle bars;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cBuildingHost>> installedLevel;
};

TEST_F(BuildingVisualTest, ATypesSizeDecidesTheFootprintWhateverTheModelsBox)
{
    // The type gives 3 by 2 cells, so the snapped box is 120 by 80, whatever the model's 40 by 20.
    // The model spans -10 to 30, a quarter left of 0, so min.x is -0.25 × 120 = -30; y spans -5 to
    // 15, giving -0.25 × 80 = -20.
    const cCountingVisual& wide = Loaded("wide", Box(-10.0f, -5.0f, 30.0f, 15.0f));
    EXPECT_EQ(wide.GetCellRect().right, 3);
    EXPECT_EQ(wide.GetCellRect().bottom, 2);
    EXPECT_EQ(wide.GetCellRect().left, 0);
    const cBoundingBox& box = wide.GetSnappedBox();
    EXPECT_FLOAT_EQ(box.m_max.x - box.m_min.x, 120.0f);
    EXPECT_FLOAT_EQ(box.m_max.y - box.m_min.y, 80.0f);
    EXPECT_FLOAT_EQ(box.m_min.x, -30.0f) << "a quarter of the box lay left of the origin, and still does";
    EXPECT_FLOAT_EQ(box.m_min.y, -20.0f);
    EXPECT_FLOAT_EQ(box.m_min.z, -3.0f) << "z is kept";
    EXPECT_FLOAT_EQ(wide.GetNode().GetLocalBox().m_max.x, box.m_max.x);
}

TEST_F(BuildingVisualTest, WithoutATypeTheBoxIsRoundedUpToWholeCells)
{
    struct
    {
        float width;
        int32_t cells;
    } const cases[] = {{88.0f, 3}, {80.0f, 2}, {1.0f, 1}, {0.0f, 1}};
    for (const auto& c : cases)
    {
        const cCountingVisual& visual = Loaded("unknown", Box(0.0f, 0.0f, c.width, 40.0f));
        EXPECT_EQ(visual.GetCellRect().right, c.cells) << c.width;
        EXPECT_EQ(visual.GetCellRect().bottom, 1) << c.width;
        EXPECT_FLOAT_EQ(visual.GetSnappedBox().m_max.x - visual.GetSnappedBox().m_min.x, 40.0f * float(c.cells))
            << c.width;
    }
    cBoundingBox ghost = Box(-30.0f, -10.0f, 58.0f, 30.0f);
    int32_t x = 0;
    int32_t y = 0;
    // ClipToScreen applies the same rounding without a loaded visual: 88 by 40 gives 3 by 1.
    cBuildingVisual::ClipToScreen(ghost, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
}

TEST_F(BuildingVisualTest, TheBoxKeepsItsProportionsAroundTheOrigin)
{
    cBoundingBox cell;
    cell.SetFromPoints(cVector3(-2.0f, -2.0f, 0.0f), cVector3(2.0f, 2.0f, 0.0f));
    level.cellBox = cell;
    // With 4-unit cells the 2 by 1 type is 8 units wide; the model spans -1 to 3, a quarter left
    // of 0, so the snapped box runs -2 to 6.
    const cCountingVisual& pair = Loaded("pair", Box(-1.0f, 0.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(pair.GetSnappedBox().m_min.x, -2.0f);
    EXPECT_FLOAT_EQ(pair.GetSnappedBox().m_max.x, 6.0f);
}

TEST_F(BuildingVisualTest, TheProcessCompletesOnceWhenTheBarHasPlayedOut)
{
    cCountingVisual& visual = Loaded("wide", Box(0.0f, 0.0f, 10.0f, 10.0f));
    visual.StartProgress(bars.Get(), 0.5f);
    ASSERT_NE(visual.GetProgress(), nullptr);
    kit.StepFrames(60);
    EXPECT_EQ(visual.completed, 0) << "a bar not started never ends";
    visual.PlayProgress();
    // The blocking test's note that 0.1 s remained after 6 frames of a 0.2 s bar puts a frame at
    // 1/60 s, so 0.5 s takes 30 frames: not done at 20, done by 50.
    kit.StepFrames(20);
    EXPECT_EQ(visual.completed, 0);
    kit.StepFrames(30);
    EXPECT_EQ(visual.completed, 1);
    EXPECT_EQ(visual.GetProgress(), nullptr);
    // Further frames do not fire completion again.
    kit.StepFrames(5);
    EXPECT_EQ(visual.completed, 1);
    EXPECT_EQ(visual.FindChild("progress"), nullptr) << "the finished bar is deleted";
}

TEST_F(BuildingVisualTest, WhileThePanelBlocksTheBarStandsStillAndTheProcessWaits)
{
    cCountingVisual& visual = Loaded("wide", Box(0.0f, 0.0f, 10.0f, 10.0f));
    visual.StartProgress(bars.Get(), 0.2f);
    visual.PlayProgress();
    kit.StepFrames(6);
    panel.blocking = true;
    // Blocked frames do not advance the bar.
    kit.StepFrames(60);
    EXPECT_EQ(visual.completed, 0);
    EXPECT_FALSE(visual.GetProgress()->IsAnyAnimationPlaying()) << "the animations halt while blocked";
    panel.blocking = false;
    // Three frames fall short of the 0.1 s left; six more finish it.
    kit.StepFrames(3);
    EXPECT_EQ(visual.completed, 0) << "the halted bar plays on from where it stood (0.1 s were left)";
    kit.StepFrames(6);
    EXPECT_EQ(visual.completed, 1);
}

TEST_F(BuildingVisualTest, ASecondBarReplacesTheFirstWithoutCompletingIt)
{
    cCountingVisual& visual = Loaded("wide", Box(0.0f, 0.0f, 10.0f, 10.0f));
    visual.StartProgress(bars.Get(), 0.1f);
    visual.PlayProgress();
    // A second bar drops the first without firing completion and waits for PlayProgress again.
    visual.StartProgress(bars.Get(), 5.0f);
    EXPECT_FALSE(visual.IsProgressStarted());
    kit.StepFrames(30);
    EXPECT_EQ(visual.completed, 0);
    size_t bars = 0;
    // Exactly one child named progress remains, so the first bar was removed.
    for (const cGameObject* child : visual.GetChildren())
        bars += child->GetName() == "progress";
    EXPECT_EQ(bars, 1u);
    visual.ClearProcess();
    EXPECT_EQ(visual.FindChild("progress"), nullptr);
}

TEST_F(BuildingVisualTest, OverlapsCountOnlyPastTwoUnitsInFromEverySide)
{
    // The pair type snaps to 80 by 40, running -40 to 40 in x; the child's box spans x to x + 10.
    cCountingVisual& visual = Loaded("pair", Box(-40.0f, -20.0f, 40.0f, 20.0f));
    visual.UpdateHierarchy(true, true);
    cGameObject others("others", &GetSceneManager()->GetRoot());
    cGameObject* child = new cGameObject("near", &others);
    child->GetNode().SetLocalBox(Box(0.0f, 0.0f, 10.0f, 10.0f));
    // Both boxes are taken in by 2 units on every side, the visual to -38..38 and the child to
    // x+2..x+8. At 36 the child runs 38..44 and touches 38, which counts; at 37 it runs 39..45 and
    // misses, though the raw boxes overlap by 3. The left side mirrors this at -46 and -47.
    struct
    {
        float x;
        bool overlaps;
    } const cases[] = {
        {36.0f, true},   // the boxes touch once both are taken in
        {37.0f, false},  // they overlap by 3 units
        {-46.0f, true},
        {-47.0f, false},
    };
    for (const auto& c : cases)
    {
        child->GetNode().SetPosition(cVector3(c.x, 0.0f, 0.0f));
        // The hierarchy is updated after each move so the child's world box follows its new
        // position.
        others.UpdateHierarchy(true, true);
        EXPECT_EQ(visual.OverlapsChildren(others), c.overlaps) << c.x;
    }
}

} // namespace
