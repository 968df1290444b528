/*
 * Tests how cResourcePanel sends its cWorkCar objects over the field's roads to a building, and
 * how it gives their workers back. The fixture wires the panel to the walker ground and installs a
 * fake game-panel service that hands that panel out. It also makes current a game state whose
 * ledger holds the worker counts, and sets three workers, so the panel holds three cars. SendCars
 * reserves idle cars and busy workers for a building; each car then follows its road path, hides
 * at the building and counts an arrived worker, and OnCarDone releases the cars and their workers.
 */
#include "game/level/cResourcePanel.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWorkCar.h"
#include "game/progress/cGameState.h"
#include "game/services/cScopedService.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using field_test::cFieldFixture;
using cCellRect = cFieldGrid::cCellRect;

// The panel the buildings reach: it hands out the resources panel under test.
class cResourcesService : public field_test::cFakePanel
{
public:
    // Dereferences resources without a check, so the constructor sets it before the service is
    // installed.
    cResourcePanelPart& GetResources() override { return *resources; }
    cResourcePanelPart* resources = nullptr;
};

// An 8 x 3 field with a road along the middle row, the base at its left end and a shed above the road's right end:
// a car drives from (0, 1) along the road to (6, 1), then up to the shed's bottom edge.
class WorkCarTest : public ::testing::Test
{
protected:
    WorkCarTest()
    {
        for (int x = 0; x < 8; ++x)
            f.grid->PlaceRoad(f.Index(x, 1));
        shed = f.grid->PlaceBuilding(f.Index(6, 0), "shed", true);
        ground.grid = f.grid.get();
        // The base is cell (0, 1), at the road's left end.
        ground.workCells = {cCellRect{0, 1, 1, 2}};
        owner = new cGameObject("game_panel", &GetSceneManager()->GetRoot());
        panel = std::make_unique<cResourcePanel>(*owner);
        panel->SetGround(&ground);
        service.resources = panel.get();
        // The optional lets the service slot be filled only after service.resources points at the
        // panel.
        installedPanel.emplace(GamePanelSlot(), &service);
        state.MakeCurrent();
        // Three workers give the panel three cars, all idle.
        SetWorkers(3);
        shed->StartProcess(nullptr, 1, 1.0f);
    }
    // Destroys the panel before any member, while its service is still installed; by member order
    // alone the service would be uninstalled first.
    ~WorkCarTest() override { panel.reset(); }

    void SetWorkers(int32_t workers)
    {
        state.GetLedger().Set(cLedger::eItem::Workers, workers);
        // Hands the panel the ledger's worker and busy counts; the panel keeps one car per worker,
        // so raising the count to 4 adds Car(3).
        panel->SetWorkers(state.GetLedger().GetWorkers(), state.GetLedger().GetBusyWorkers());
    }
    cWorkCar& Car(size_t index) { return *panel->GetCars()[index]; }
    // Steps frames until the car hides, at most `seconds`.
    void DriveUntilHidden(const cWorkCar& car, float seconds)
    {
        // Steps in kFrameTime increments until the car hides or the time runs out, and does not
        // itself check which of the two happened.
        for (float t = 0.0f; t < seconds && car.IsVisible(); t += cGameLogicKit::kFrameTime)
            f.kit.Step();
    }

    cFieldFixture f{8, 3};
    cGameState state;
    cResourcesService service;
    cWalkerGround ground;
    cBuilding* shed = nullptr;
    cGameObject* owner = nullptr;
    std::unique_ptr<cResourcePanel> panel;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
};

TEST_F(WorkCarTest, CarsAreSentOnlyWhenEnoughAreIdleTheFirstOnesAQuarterSecondApart)
{
    ASSERT_NE(shed, nullptr);
    // Four cars can't be sent with only three, so nothing is reserved and no worker turns busy.
    EXPECT_FALSE(panel->SendCars(4, shed)) << "three cars for four workers";
    for (const cWorkCar* car : panel->GetCars())
        EXPECT_TRUE(car->IsIdle());
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);

    ASSERT_TRUE(panel->SendCars(2, shed));
    EXPECT_EQ(Car(0).GetTarget(), shed);
    EXPECT_EQ(Car(1).GetTarget(), shed);
    EXPECT_FLOAT_EQ(Car(0).GetStartDelay(), 0.0f);
    // The first car leaves at once and the second 0.25 s later; the third stays parked and hidden.
    EXPECT_FLOAT_EQ(Car(1).GetStartDelay(), 0.25f);
    EXPECT_TRUE(Car(2).IsIdle());
    EXPECT_FALSE(Car(2).IsVisible());
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 2);

    // Even with a car idle, a second request for the same shed is refused while its cars are on
    // their way.
    EXPECT_FALSE(panel->SendCars(1, shed)) << "the shed already has cars on their way";
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 2);
}

TEST_F(WorkCarTest, ACarFollowsTheRoadToTheBuildingsEdgeHidesAndCountsOneWorker)
{
    ASSERT_TRUE(panel->SendCars(1, shed));
    const cWorkCar& car = Car(0);
    // The road's cell centres (0, 1) .. (6, 1), then the nearest point of the shed's outline.
    ASSERT_EQ(car.GetPath().GetPointCount(), 8u);
    const cVector3 last = car.GetPath().GetPoint(7).m_position;
    // With 40-unit cells, cell 6's centre lies at x = 6 * 40 + 20 = 260. The shed stands on row 0,
    // above the road row whose centre is y = 60, so its bottom edge is y = 80.
    EXPECT_FLOAT_EQ(last.x, 260.0f);
    EXPECT_FLOAT_EQ(last.y, 80.0f);

    // Thirty frames (0.5 s, as 24 frames are 0.4 s below) carry the car past the base cell's
    // centre at x = 20.
    f.kit.StepFrames(30);
    const cVector3 on = car.GetNode().GetWorldPosition();
    EXPECT_FLOAT_EQ(on.y, 60.0f) << "on the road's row";
    EXPECT_FLOAT_EQ(on.z, -220.0f);
    EXPECT_GT(on.x, 20.0f);

    // At most ten seconds of frames; the next check confirms that the car did hide.
    DriveUntilHidden(car, 10.0f);
    EXPECT_FALSE(car.IsVisible());
    EXPECT_EQ(shed->GetWorkersArrived(), 1);
    EXPECT_EQ(car.GetTarget(), shed) << "the car stays assigned until the building releases it";
    f.kit.StepFrames(30);
    EXPECT_EQ(shed->GetWorkersArrived(), 1) << "a hidden car is not updated and counts once";

    panel->OnCarDone(shed);
    EXPECT_TRUE(car.IsIdle());
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);
    EXPECT_FLOAT_EQ(car.GetNode().GetWorldPosition().x, -1000.0f) << "a hidden car is parked";
    cCellRect cell;
    EXPECT_FALSE(car.GetCellRect(cell)) << "a parked car stands on no cell";
}

TEST_F(WorkCarTest, ACarDrivesFullSpeedStraightOnAndSlowsAfterEachBend)
{
    ASSERT_TRUE(panel->SendCars(1, shed));
    const cWorkCar& car = Car(0);
    std::vector<float> factors;
    // Records each frame's speed factor until the car hides, for at most 600 frames.
    for (int frame = 0; frame < 600 && car.IsVisible(); ++frame)
    {
        f.kit.Step();
        factors.push_back(car.GetSpeedFactor());
    }
    ASSERT_GT(factors.size(), 60u);
    EXPECT_FLOAT_EQ(factors[1], 0.4f) << "its first unit turns it from facing up to the right";
    EXPECT_FLOAT_EQ(factors[factors.size() / 2], 1.0f) << "straight along the road";
    // The last quarter of the trip must hold at least one frame at the slowed factor of 0.4.
    const bool slowedAtTheEnd = std::find(factors.begin() + long(factors.size() * 3 / 4), factors.end(),
                                          0.4f) != factors.end();
    EXPECT_TRUE(slowedAtTheEnd) << "the last leg bends up to the shed";
}

TEST_F(WorkCarTest, ADelayedCarWaitsVisibleWhereItIsBeforeItMoves)
{
    Car(0).SetVisible(true);
    // SendTo is called on the car directly, so the busy worker that SendCars would count is set by
    // hand.
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 1);
    Car(0).SendTo(shed, 0.5f);
    // 0.4 s is short of the 0.5 s delay, so the car shows but has not yet moved.
    f.kit.StepFrames(24); // 0.4 s
    EXPECT_TRUE(Car(0).IsVisible());
    EXPECT_FLOAT_EQ(Car(0).GetDistance(), 0.0f);
    // 36 frames in all, 0.6 s, pass the delay.
    f.kit.StepFrames(12);
    EXPECT_GT(Car(0).GetDistance(), 0.0f);
}

TEST_F(WorkCarTest, ACarWithNoWayGivesTheWorkersOfItsBuildingBackAtOnce)
{
    // Every neighbour of the shed closed, the road under it too.
    for (auto [x, y] : {std::pair{5, 0}, {7, 0}, {6, 1}})
    {
        // Road cell (6, 1) and the shed's neighbours (5, 0) and (7, 0) become free, unavailable
        // cells, so no path reaches the shed.
        f.grid->GetCell(f.Index(x, y))->kind = CELL_FREE;
        f.grid->GetCell(f.Index(x, y))->available = 0;
    }
    // One worker has already arrived, and a trip that fails takes it back to 0.
    shed->AddArrivedWorker();
    // The request itself succeeds; the cars then find no way and hand everything back at once.
    EXPECT_TRUE(panel->SendCars(2, shed));
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Car(i).IsIdle()) << i;
        EXPECT_EQ(Car(i).GetTarget(), nullptr) << i;
        EXPECT_TRUE(Car(i).IsFading()) << i << ": it showed for its trip and fades out";
    }
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);
    EXPECT_EQ(shed->GetWorkersArrived(), 0);
}

TEST_F(WorkCarTest, AFadingCarThatNeverReachedTheFieldWaitsUntilItHides)
{
    ASSERT_TRUE(panel->SendCars(3, shed));
    // One frame moves car 0 onto the field, while the others still wait out delays of 0.25 s and
    // more.
    f.kit.Step();
    panel->OnCarDone(shed);
    // Car 0 drove a frame onto the field; cars 1 and 2 were still waiting out their delays.
    cCellRect cell;
    EXPECT_TRUE(Car(0).GetCellRect(cell));
    EXPECT_FALSE(Car(1).GetCellRect(cell));
    cBuilding* hut = f.grid->PlaceBuilding(f.Index(2, 2), "hut", true);
    ASSERT_NE(hut, nullptr);
    EXPECT_FALSE(panel->SendCars(2, hut)) << "only car 0 knows where it is";
    EXPECT_TRUE(panel->SendCars(1, hut));
    EXPECT_EQ(Car(0).GetTarget(), hut);
    panel->OnCarDone(hut);

    // 1.6 s of frames lets every released car finish fading and hide; once hidden, all three can
    // be sent again.
    for (float t = 0.0f; t < 1.5f + 0.1f; t += cGameLogicKit::kFrameTime)
        f.kit.Step();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Car(i).IsVisible()) << i << ": faded out";
    EXPECT_TRUE(panel->SendCars(3, hut));
}

TEST_F(WorkCarTest, CarsOfABuildingThatIsDestroyedAreReleasedWithTheirWorkers)
{
    ASSERT_TRUE(panel->SendCars(2, shed));
    f.kit.StepFrames(10);
    // Removing and deleting the shed releases its cars and their busy workers at once, before any
    // frame runs.
    f.grid->RemoveBuilding(shed);
    delete shed;
    shed = nullptr;
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);
    for (const cWorkCar* car : panel->GetCars())
        EXPECT_EQ(car->GetTarget(), nullptr);
    f.kit.StepFrames(120); // the released cars fade out and touch no building
    EXPECT_FALSE(Car(0).IsVisible());
}

TEST_F(WorkCarTest, BusyWorkersNeverGoBelowZero)
{
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 0);
    ASSERT_TRUE(panel->SendCars(1, shed));
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 0); // another part of the game freed them already
    EXPECT_TRUE(panel->OnCarDone(shed));
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);
    // A null building releases nothing and still reports true.
    EXPECT_TRUE(panel->OnCarDone(nullptr));
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);
    EXPECT_TRUE(Car(1).IsIdle()) << "no building releases no idle car";
}

TEST_F(WorkCarTest, ANewWorkCarSpeedAppliesOnlyToCarsMadeAfterwards)
{
    EXPECT_FLOAT_EQ(panel->GetWorkCarSpeed(), 100.0f) << "the speed a panel starts with";
    // A speed set before SetWorkers(4) is the one the new fourth car takes.
    panel->SetWorkCarSpeed(40.0f);
    SetWorkers(4);
    panel->SetWorkCarSpeed(100.0f);
    EXPECT_FLOAT_EQ(Car(0).GetSpeed(), 100.0f);
    // Resetting the speed to 100 leaves car 3, made at 40, unchanged.
    EXPECT_FLOAT_EQ(Car(3).GetSpeed(), 40.0f);
}

TEST_F(WorkCarTest, ACarWithoutAGroundFindsNoWay)
{
    // Without a ground the car has no path: SendCars still reports true, but the car stays idle
    // and no worker turns busy.
    panel->SetGround(nullptr);
    EXPECT_TRUE(panel->SendCars(1, shed));
    EXPECT_TRUE(Car(0).IsIdle());
    EXPECT_EQ(state.GetLedger().GetBusyWorkers(), 0);
}

} // namespace
