/*
 * Drives a suitcase walker over a small field and checks its trip to a hotel. The fixture lays a
 * road, places one hotel and fills a cWalkerGround whose work cells are where the suitcase's way
 * starts. Send creates the walker through cSuitcaseWalker::Send and wires its two events into a
 * recorder. The tests check that a sent suitcase counts as on the way, that arrival turns it into
 * a tourist, that demolition is reported, and that a deleted hotel is no longer touched.
 */
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cSuitcaseWalker.h"
#include "game/level/cWalkerGround.h"
#include "tests/level/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using field_test::cFieldFixture;
using cCellRect = cFieldGrid::cCellRect;

// The fixture's types and a hotel of 4 places, 1 x 1 cell.
void WriteHotel(cGameLogicKit& kit)
{
    // The hotel type is spliced in just before the closing tag of the fixture's building config;
    // if that tag were absent, find would give npos and insert would throw std::out_of_range.
    std::string config = field_test::kConfig;
    config.insert(config.find("</building_config>"),
                  R"(<building name="hotel_button_0" pad_type="land" size="1, 1" income="0" materials="0" worker="0"
                     periodicity_buy_time="0" max_people="4"/>)");
    kit.WriteData("building_config.xml", config);
    kit.WriteScene("hotel_button_0", "<hotel_button_0><object name=\"parent\"/><object name=\"pb\"/></hotel_button_0>");
    kit.WriteScene("suitcase", "<suitcase><object name=\"case\"/></suitcase>");
}

// Records the suitcase's events.
class cEventRecorder : public cGameObject
{
public:
    using cGameObject::cGameObject;
    void Reached(cGameObject* walker) { reached.push_back(walker); }
    void HotelGone(cGameObject* walker) { gone.push_back(walker); }

    // Each event appends the walker, so repeated events stay countable: the demolition test
    // expects one entry per frame.
    std::vector<cGameObject*> reached;
    std::vector<cGameObject*> gone;
};

// An 8 x 3 field with a road along the middle row, the base at its left end and a hotel above the road's right end.
class SuitcaseWalkerTest : public ::testing::Test
{
protected:
    SuitcaseWalkerTest()
    {
        // Cells x 0 to 7 of row 1 become road, giving the suitcase a way from the left end to
        // beside the hotel at (6, 0).
        for (int x = 0; x < 8; ++x)
            f.grid->PlaceRoad(f.Index(x, 1));
        cBuildingLibrary::GetInstance()->PreloadModel("hotel_button_0");
        // The dynamic_cast gives null if the placed building is not a cHotelBuilding, which the
        // first test asserts against.
        hotel = dynamic_cast<cHotelBuilding*>(f.grid->PlaceBuilding(f.Index(6, 0), "hotel_button_0", true));
        ground.grid = f.grid.get();
        // The suitcase's way starts from these cells; the no-way test clears them so that Send
        // finds no path.
        ground.workCells = {cCellRect{0, 1, 1, 2}};
        // The recorder is passed to Send, and the no-way test checks that a refused Send leaves it
        // with no children.
        recorder = new cEventRecorder("wait", f.level);
    }

    cSuitcaseWalker* Send()
    {
        cSuitcaseWalker* walker = cSuitcaseWalker::Send(*hotel, recorder, ground);
        if (walker)
        {
            walker->SetEventHandler("on_reach_target", MakeFunctor(recorder, &cEventRecorder::Reached));
            walker->SetEventHandler("on_demolish_hotel", MakeFunctor(recorder, &cEventRecorder::HotelGone));
        }
        return walker;
    }
    void RollUntilHidden(const cSuitcaseWalker& walker, float seconds)
    {
        // Steps at most seconds / kFrameTime frames and stops at the first frame the walker is
        // hidden, which bounds the wait if the suitcase never arrives.
        for (float t = 0.0f; t < seconds && walker.IsVisible(); t += cGameLogicKit::kFrameTime)
            f.kit.Step();
    }

    cFieldFixture f{8, 3, &WriteHotel};
    cWalkerGround ground;
    cHotelBuilding* hotel = nullptr;
    cEventRecorder* recorder = nullptr;
};

TEST_F(SuitcaseWalkerTest, ASuitcaseRollsAlongTheRoadToItsHotelWhereItInsertsItsTouristOnce)
{
    ASSERT_NE(hotel, nullptr);
    cSuitcaseWalker* walker = Send();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->GetName(), "tourist");
    EXPECT_FLOAT_EQ(walker->GetSpeed(), 200.0f);
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 1);
    ASSERT_GT(walker->GetPath().GetPointCount(), 1u);

    f.kit.StepFrames(6);
    EXPECT_FLOAT_EQ(walker->GetNode().GetWorldPosition().z, -220.0f);
    RollUntilHidden(*walker, 5.0f);
    EXPECT_FALSE(walker->IsVisible());
    EXPECT_EQ(hotel->GetTourists(), 1);
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 0);
    EXPECT_EQ(recorder->reached, std::vector<cGameObject*>{walker});
    f.kit.StepFrames(10);
    EXPECT_EQ(recorder->reached.size(), 1u) << "a hidden suitcase is not updated";
    EXPECT_TRUE(recorder->gone.empty());
}

TEST_F(SuitcaseWalkerTest, TwoSuitcasesForOneHotelPromiseItTwoPlaces)
{
    Send();
    Send();
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 2);
    // Each sent suitcase holds a place: 4 places minus 2 on the way leaves 2 free.
    EXPECT_EQ(hotel->GetFreePlaces(), 2);
}

TEST_F(SuitcaseWalkerTest, ASuitcaseWithNoWayIsNotSentAndTheHotelKeepsItsPlace)
{
    ground.workCells.clear();
    EXPECT_EQ(Send(), nullptr);
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 0);
    EXPECT_TRUE(recorder->GetChildren().IsEmpty());
}

TEST_F(SuitcaseWalkerTest, WhileItsHotelIsDemolishedTheSuitcaseSaysSoEveryFrame)
{
    cSuitcaseWalker* walker = Send();
    ASSERT_NE(walker, nullptr);
    // The hotel is demolished but not deleted, so the walker reports on_demolish_hotel on every
    // frame it stays in that state, three here.
    hotel->StartDemolish();
    ASSERT_EQ(hotel->GetState(), cBuilding::DEMOLISHING);
    f.kit.StepFrames(3);
    EXPECT_EQ(recorder->gone, (std::vector<cGameObject*>{walker, walker, walker}));
}

TEST_F(SuitcaseWalkerTest, ASuitcaseWhoseHotelWasDestroyedNeverTouchesItAgain)
{
    cSuitcaseWalker* walker = Send();
    ASSERT_NE(walker, nullptr);
    // Removing and deleting the hotel must clear the walker's hotel pointer at once; the next
    // frame then reports the loss exactly once.
    f.grid->RemoveBuilding(hotel);
    delete hotel;
    EXPECT_EQ(walker->GetHotel(), nullptr);
    f.kit.Step();
    EXPECT_EQ(recorder->gone, std::vector<cGameObject*>{walker});
    RollUntilHidden(*walker, 5.0f);
    EXPECT_TRUE(recorder->reached.empty()) << "nothing is inserted into a hotel that has gone";
}

} // namespace
