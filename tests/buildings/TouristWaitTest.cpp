/*
 * Tests the tourist wait, which sends walkers to owned hotels up to the resources panel's
 * capacity, fills hotels at once at a level's start and sends tourists out when the capacity
 * falls. The fakes stand in for what it talks to: cTouristResources counts tourists, arrivals and
 * shown balances, cTouristLevel sets the start and running flags and makes suitcases, and
 * cTouristPanel can freeze. The fixture makes two four-place hotels in order and then the wait.
 * Tests set capacity and flags, step the kit and read the hotels, the walker list and the
 * counters.
 */
#include "game/buildings/cTouristWait.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/services/cScopedService.h"
#include "tests/buildings/BuildingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using building_test::cRecordingLevel;
using building_test::cTestPanel;

// max_people 4 gives each hotel four places, the figure the capacity cases are traced against.
constexpr const char* kHotelConfig = R"(<config><building_config>
    <building name="hotel_button_0" pad_type="land" size="2, 2" income="0" materials="1" worker="1"
        periodicity_buy_time="0" building_time="1" demolish_time="1" demolish_worker="0" max_people="4"/>
</building_config></config>)";

// The resources panel's tourist counters, as the tourist wait sees them.
class cTouristResources : public building_test::cRecordingResources
{
public:
    int32_t GetTourists() const override { return tourists; }
    int32_t GetCapacity() const override { return capacity; }
    // The count is never below 0, and only positive counts queue arrival animations: 1 tourist and
    // -3 gives 0 with nothing queued.
    void AddArrivals(int32_t count) override
    {
        tourists = std::max(0, tourists + count);
        if (count > 0)
            queued += count;
    }
    // Each balance shown is kept; tests read the last one.
    void SetPairText(int32_t balance) override { waiting.push_back(balance); }
    void ClearQueuedArrivals() override { queued = 0; }

    int32_t tourists = 0;
    int32_t capacity = 0;
    int32_t queued = 0;
    std::vector<int32_t> waiting;
};

class cTouristPanel : public cTestPanel
{
public:
    bool IsFrozen() const override { return frozen; }
    cResourcePanelPart& GetResources() override { return tourists; }
    cTouristResources tourists;
};

// The level: its start flag and running state, and suitcases as plain objects that promise their hotel a place,
// as the real ones do. Hotels in `noWay` cannot be reached.
class cTouristLevel : public cRecordingLevel
{
public:
    bool IsJustStarted() const override { return justStarted; }
    void ClearJustStarted() override { justStarted = false; }
    bool IsLevelRunning() const override { return running; }
    // An unreachable hotel gets nothing counted; otherwise one place is counted on the way and a
    // "tourist" child is made under the given parent.
    cGameObject* SendSuitcase(cHotelBuilding& hotel, cGameObject& parent) override
    {
        if (noWay.count(&hotel) != 0)
            return nullptr;
        hotel.ChangeTouristsOnTheWay(1);
        return new cGameObject("tourist", &parent);
    }

    bool justStarted = false;
    bool running = true;
    std::set<const cHotelBuilding*> noWay;
};

class TouristWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        building_test::WriteContent(kit);
        kit.WriteData("building_config.xml", kHotelConfig);
        kit.WriteScene("hotel_button_0", building_test::SaleScene("hotel_button_0"));
        kit.WriteScene(cTouristWait::kKindName, "<tourist_wait><object name=\"pb\"/></tourist_wait>");
        // The kit starts before the state is made current and the hotel model is preloaded.
        kit.Start();
        state.MakeCurrent();
        cBuildingLibrary::GetInstance()->PreloadModel("hotel_button_0");
        level = new cGameObject("level", &GetSceneManager()->GetRoot());
        panel.Build(GetSceneManager()->GetRoot());
        panel.frozen = false;
        // The services are installed before any hotel exists. Being the last members, they are
        // uninstalled first, while the panel and host they point to still exist.
        installedPanel.emplace(GamePanelSlot(), &panel);
        installedHost.emplace(BuildingHostSlot(), &host);
        first = MakeHotel();
        second = MakeHotel();
        // The wait is made after both hotels.
        wait = new cTouristWait(cTouristWait::kKindName, level);
    }

    cHotelBuilding* MakeHotel()
    {
        // Hotels are added to the host's field in creation order, which makes "first" and "second"
        // the order the wait sees.
        cBuilding* building = cBuildingLibrary::GetInstance()->CreateBuilding("hotel_button_0", level);
        auto* hotel = dynamic_cast<cHotelBuilding*>(building);
        EXPECT_NE(hotel, nullptr);
        hotel->SetOwned(true);
        host.field.push_back(hotel);
        return hotel;
    }
    cTouristResources& Resources() { return panel.tourists; }
    // The suitcases among the wait's children (a building has its hint controllers there too).
    size_t Suitcases() const
    {
        // The count is by name because the wait has other children as well.
        return size_t(std::count_if(wait->GetChildren().begin(), wait->GetChildren().end(),
                                    [](const cGameObject* child) { return child->GetName() == "tourist"; }));
    }
    std::vector<cHotelBuilding*> WalkerHotels() const
    {
        std::vector<cHotelBuilding*> hotels;
        for (const cTouristWait::cWalker& entry : wait->GetWalkers())
            hotels.push_back(entry.hotel);
        return hotels;
    }
    // Frames until `count` walkers are on their way, at most `seconds`; the frame of each new walker.
    std::vector<int> StepUntilWalkers(size_t count, float seconds, float dt = cGameLogicKit::kFrameTime)
    {
        std::vector<int> frames;
        // Runs int(seconds / dt) frames at most (50 for 5 s at 0.1) and records the frame on which
        // the walker count grows.
        for (int frame = 0; frame < int(seconds / dt) && wait->GetWalkers().size() < count; ++frame)
        {
            const size_t before = wait->GetWalkers().size();
            kit.Step(dt);
            if (wait->GetWalkers().size() > before)
                frames.push_back(frame);
        }
        return frames;
    }

    cGameLogicKit kit;
    cGameState state;
    cTouristPanel panel;
    cTouristLevel host;
    cGameObject* level = nullptr;
    cHotelBuilding* first = nullptr;
    cHotelBuilding* second = nullptr;
    cTouristWait* wait = nullptr;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cBuildingHost>> installedHost;
};

TEST_F(TouristWaitTest, AtTheStartTheHotelsFillAtOnceTheLastFirstWithoutArrivalAnimations)
{
    // Capacity 10 over two hotels of 4 fills both and leaves 2 waiting. The start fill runs while
    // the panel is frozen but sends no walkers.
    Resources().capacity = 10;
    host.justStarted = true;
    panel.frozen = true;
    kit.Step();
    EXPECT_EQ(first->GetTourists(), 4);
    EXPECT_EQ(second->GetTourists(), 4);
    EXPECT_EQ(Resources().tourists, 8);
    EXPECT_EQ(Resources().queued, 0) << "no \"tourist_in\" for the tourists placed at the start";
    ASSERT_FALSE(Resources().waiting.empty());
    EXPECT_EQ(Resources().waiting.back(), 2) << "two tourists wait for a place";
    EXPECT_TRUE(wait->GetWalkers().empty()) << "nothing is sent while the panel is frozen";
    EXPECT_TRUE(host.justStarted) << "cleared only once the level runs";
}

// The interval is met on reaching a fifth of a second and the time past it carries over: at 10 frames a second a
// walker leaves every second frame, not every third (0.3 s).
TEST_F(TouristWaitTest, AtTenFramesASecondAWalkerLeavesEverySecondFrame)
{
    Resources().capacity = 6;
    // At 0.1 s a frame the second frame reaches 0.2 s exactly, so walkers leave on frames 0, 2, 4,
    // 6, 8 and 10.
    EXPECT_EQ(StepUntilWalkers(6, 5.0f, 0.1f), (std::vector<int>{0, 2, 4, 6, 8, 10}));
}

TEST_F(TouristWaitTest, AtTheStartASmallCapacityGoesToTheLastHotel)
{
    // Capacity 6 fills the second hotel's 4 first and gives the first hotel the other 2.
    Resources().capacity = 6;
    host.justStarted = true;
    panel.frozen = true;
    kit.Step();
    EXPECT_EQ(second->GetTourists(), 4);
    EXPECT_EQ(first->GetTourists(), 2);
    EXPECT_EQ(Resources().waiting.back(), 0);

    // Once unfrozen, the next step clears the start flag without filling again.
    panel.frozen = false;
    kit.Step();
    EXPECT_FALSE(host.justStarted);
    EXPECT_EQ(first->GetTourists() + second->GetTourists(), 6) << "filled once";
}

TEST_F(TouristWaitTest, WalkersLeaveOneEveryFifthOfASecondToTheFirstHotelWithRoom)
{
    Resources().capacity = 6;
    const std::vector<int> frames = StepUntilWalkers(6, 5.0f);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0], 0) << "the first frame sends the first";
    for (size_t i = 1; i < frames.size(); ++i)
    {
        const float gap = float(frames[i] - frames[i - 1]) * cGameLogicKit::kFrameTime;
        // Each gap lies between 0.2 s and 0.2 s plus one frame.
        EXPECT_GE(gap, 0.2f - 1e-4f) << i;
        EXPECT_LE(gap, 0.2f + cGameLogicKit::kFrameTime + 1e-4f) << i;
    }
    // Four walkers fill the first hotel's four places, so the last two go to the second.
    EXPECT_EQ(WalkerHotels(), (std::vector<cHotelBuilding*>{first, first, first, first, second, second}))
        << "the walkers on their way count against the first hotel's places";
    EXPECT_EQ(first->GetTouristsOnTheWay(), 4);
    EXPECT_EQ(second->GetTouristsOnTheWay(), 2);
    EXPECT_EQ(Resources().tourists, 6);
    EXPECT_EQ(Resources().queued, 6) << "each walker's tourist arrives with an animation";

    kit.StepFrames(60);
    EXPECT_EQ(wait->GetWalkers().size(), 6u) << "the balance is 0: nobody more is sent";
}

TEST_F(TouristWaitTest, AnArrivedWalkerLeavesTheListAndIsDeletedOnce)
{
    Resources().capacity = 1;
    StepUntilWalkers(1, 1.0f);
    ASSERT_EQ(wait->GetWalkers().size(), 1u);
    cGameObject* walker = wait->GetWalkers().front().walker;
    // The tourist is put into the hotel before the event fires, and firing the event again changes
    // nothing.
    first->InsertTourist();
    walker->FireEvent("on_reach_target");
    EXPECT_TRUE(wait->GetWalkers().empty());
    EXPECT_TRUE(walker->IsDeleteRequested());
    walker->FireEvent("on_reach_target");
    EXPECT_EQ(first->GetTourists(), 1);
    EXPECT_EQ(Resources().tourists, 1);
    kit.Step();
    EXPECT_EQ(Suitcases(), 0u) << "deleted by the wait's walk";
}

TEST_F(TouristWaitTest, WhenTheCapacityFallsWalkersAreCalledBackNewestFirstThenHotelsEmptyFromTheLast)
{
    // 4 in the resort with capacity 7 sends 3 walkers: 1 fills the first hotel to 4 and 2 go to
    // the second.
    first->SetTourists(3);
    second->SetTourists(1);
    Resources().tourists = 4;
    Resources().capacity = 7;
    StepUntilWalkers(3, 2.0f);
    ASSERT_EQ(WalkerHotels(), (std::vector<cHotelBuilding*>{first, second, second}));
    ASSERT_EQ(Resources().tourists, 7);

    // 2 drawn, 7 in the resort: the three walkers go back, then two tourists leave, the last hotel's first.
    Resources().capacity = 2;
    kit.Step();
    EXPECT_TRUE(wait->GetWalkers().empty());
    EXPECT_EQ(Suitcases(), 0u) << "called-back walkers are destroyed at once";
    EXPECT_EQ(first->GetTouristsOnTheWay(), 0);
    EXPECT_EQ(second->GetTouristsOnTheWay(), 0);
    EXPECT_EQ(second->GetTourists(), 0);
    EXPECT_EQ(first->GetTourists(), 2);
    EXPECT_EQ(Resources().tourists, 2);
    EXPECT_EQ(Resources().waiting.back(), 0);
    EXPECT_EQ(wait->GetLastBalance(), 0);
}

TEST_F(TouristWaitTest, AWalkerWhoseHotelIsDemolishedTakesItsTouristOutOfTheResortOnce)
{
    Resources().capacity = 1;
    StepUntilWalkers(1, 1.0f);
    cGameObject* walker = wait->GetWalkers().front().walker;
    // The second event finds the walker gone and takes no tourist out.
    walker->FireEvent("on_demolish_hotel");
    walker->FireEvent("on_demolish_hotel");
    EXPECT_TRUE(wait->GetWalkers().empty());
    EXPECT_TRUE(walker->IsDeleteRequested());
    EXPECT_EQ(Resources().tourists, 0) << "one tourist left, once";
    EXPECT_EQ(first->GetTouristsOnTheWay(), 0) << "a demolition the player cancels keeps all its places";
}

TEST_F(TouristWaitTest, WhileThePanelIsFrozenNoWalkerLeavesAndNobodyGoes)
{
    // While frozen no walker leaves, and 2 tourists stay even at capacity 0.
    first->SetTourists(2);
    Resources().tourists = 2;
    Resources().capacity = 5;
    panel.frozen = true;
    kit.StepFrames(60);
    EXPECT_TRUE(wait->GetWalkers().empty());
    Resources().capacity = 0;
    kit.StepFrames(60);
    EXPECT_EQ(first->GetTourists(), 2);
    EXPECT_EQ(Resources().tourists, 2);

    // A level that is not running also sends nobody away, frozen or not.
    host.running = false;
    panel.frozen = false;
    kit.StepFrames(60);
    EXPECT_EQ(first->GetTourists(), 2) << "nor once the level has stopped running";
}

TEST_F(TouristWaitTest, AHotelNoWayLeadsToIsSkippedForTheNextWithRoom)
{
    // The first hotel is unreachable, so both walkers go to the second and only 2 arrivals are
    // queued.
    host.noWay.insert(first);
    Resources().capacity = 2;
    StepUntilWalkers(2, 2.0f);
    EXPECT_EQ(WalkerHotels(), (std::vector<cHotelBuilding*>{second, second}));
    EXPECT_EQ(first->GetTouristsOnTheWay(), 0);
    EXPECT_EQ(Resources().tourists, 2);
    EXPECT_EQ(Resources().queued, 2) << "no arrival for a walker never sent";
}

TEST_F(TouristWaitTest, AHotelDestroyedWhileItsWalkersAreOnTheWayIsNeverTouchedAgain)
{
    Resources().capacity = 2;
    StepUntilWalkers(2, 2.0f);
    ASSERT_EQ(WalkerHotels(), (std::vector<cHotelBuilding*>{first, first}));
    // Both walkers head to the deleted hotel; the next step at capacity 0 drops them and the
    // resort count reaches 0.
    delete first;
    Resources().capacity = 0;
    kit.Step();
    EXPECT_TRUE(wait->GetWalkers().empty());
    EXPECT_EQ(Resources().tourists, 0);
}

TEST_F(TouristWaitTest, TheLevelsStartDestroysTheWalkersOnTheirWay)
{
    Resources().capacity = 3;
    StepUntilWalkers(3, 2.0f);
    ASSERT_EQ(Suitcases(), 3u);
    // Clears the walker list and deletes the suitcases at once, without a step.
    wait->DeleteAllObjects();
    EXPECT_TRUE(wait->GetWalkers().empty());
    EXPECT_EQ(Suitcases(), 0u);
}

TEST_F(TouristWaitTest, TheWaitCanBeNeitherSoldNorDemolished)
{
    EXPECT_STREQ(wait->GetKindName(), "tourist_wait");
    EXPECT_FALSE(wait->CanBePutOnSale());
    EXPECT_FALSE(wait->CanBeDemolished());
    EXPECT_FALSE(wait->IsBroken());
    // No balance has been worked out before the first step.
    EXPECT_EQ(wait->GetLastBalance(), cTouristWait::kUnsetBalance);
    delete wait;

    // Preloads the kind's model written in SetUp, so the library can make the wait from its type
    // name.
    cBuildingLibrary::GetInstance()->PreloadModel(cTouristWait::kKindName);
    const std::unique_ptr<cBuilding> made(cBuildingLibrary::GetInstance()->CreateBuilding("tourist_wait", level));
    EXPECT_NE(dynamic_cast<cTouristWait*>(made.get()), nullptr) << "the library makes one for its type";
}

} // namespace
