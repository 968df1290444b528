/*
 * Tests how a level's field grid reports its buildings. Lists by kind keep placement order. Hotels
 * are instead ordered by purchase numbers, which each level's grid counts for itself from 1. The
 * fixture registers creators for "kiosk" and "shed" on the shared building library and gives the
 * ledger money before any test runs. PlaceHotel, Buy and Numbers then place hotels, take them
 * through a purchase and read back their numbers.
 */
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cUnstableBuilding.h"
#include "tests/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The field grid's buildings as the level and its buildings ask for them: by kind, and the hotels in purchase
// order, which every level's field counts for itself.
namespace {

using namespace level_fixture;

cBuilding* MakeFieldHotel(const std::string& type, cGameObject* parent)
{
    return new cHotelBuilding(type, parent);
}

// Gives "shed" a type that derives from cUnstableBuilding but not from cHotelBuilding, so it shows
// in the unstable list and never in the hotel list.
class cPlainUnstable : public cUnstableBuilding
{
public:
    using cUnstableBuilding::cUnstableBuilding;
};

cBuilding* MakePlainUnstable(const std::string& type, cGameObject* parent)
{
    return new cPlainUnstable(type, parent);
}

// "kiosk" (the one type with a sale sign) places hotels, "shed" unstable buildings, "hut" plain buildings.
class FieldBuildingsTest : public cLevelFixture
{
protected:
    void SetUp() override
    {
        cLevelFixture::SetUp();
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        // The library is a singleton, so these creators serve every level MakeLevel builds after
        // the base fixture is set up.
        library->RegisterCreator(library->GetCreators(), "kiosk", &MakeFieldHotel);
        library->RegisterCreator(library->GetCreators(), "shed", &MakePlainUnstable);
        state.GetLedger().Set(cLedger::eItem::Money, 100000);
    }

    // EXPECT rather than ASSERT, since ASSERT cannot return a value. A failed placement or a
    // building that is not a hotel gives nullptr.
    static cHotelBuilding* PlaceHotel(cLevel& level, int cell)
    {
        auto* hotel = dynamic_cast<cHotelBuilding*>(level.GetGrid().PlaceBuilding(cell, "kiosk", true));
        EXPECT_NE(hotel, nullptr) << "cell " << cell;
        return hotel;
    }
    // The player buys the hotel on offer.
    static void Buy(cHotelBuilding& hotel)
    {
        // The hotel is unowned and put on sale first, so Buy finds an offer to take and the
        // ownership check below means something.
        hotel.SetOwned(false);
        hotel.PutOnSale(30.0f);
        hotel.Buy();
        EXPECT_TRUE(hotel.IsOwned());
    }
    // Purchase numbers in the order of the given hotels, not sorted.
    static std::vector<uint64_t> Numbers(const cFieldGrid& grid, const std::vector<cHotelBuilding*>& hotels)
    {
        std::vector<uint64_t> numbers;
        for (const cHotelBuilding* hotel : hotels)
            numbers.push_back(grid.GetPurchaseNumber(hotel));
        return numbers;
    }
};

TEST_F(FieldBuildingsTest, TheFieldAnswersEachKindInPlacementOrderWhileItsBuildingsStand)
{
    cLevel* level = MakeLevel();
    cFieldGrid& grid = level->GetGrid();
    cHotelBuilding* first = PlaceHotel(*level, 0);
    cBuilding* unstable = grid.PlaceBuilding(1, "shed", true);
    grid.PlaceBuilding(2, "hut", true);
    cHotelBuilding* second = PlaceHotel(*level, 3);
    EXPECT_EQ(grid.BuildingsOf<cUnstableBuilding>(),
              (std::vector<cUnstableBuilding*>{first, dynamic_cast<cUnstableBuilding*>(unstable), second}));
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>(), (std::vector<cHotelBuilding*>{first, second}));
    EXPECT_EQ(level->GetBuildingSide().GetHotels(), (std::vector<cHotelBuilding*>{first, second}))
        << "the buildings hear what the field says";

    // Made with the level as parent but never placed. The unique_ptr deletes it when the test
    // ends, and the checks below expect the grid to ignore it: not held, purchase number 0, hotel
    // count unchanged.
    const std::unique_ptr<cBuilding> loose(cBuildingLibrary::GetInstance()->CreateBuilding("kiosk", level));
    ASSERT_NE(dynamic_cast<cHotelBuilding*>(loose.get()), nullptr);
    EXPECT_FALSE(grid.Holds(loose.get())) << "made, but never placed on the field";
    EXPECT_FALSE(level->GetBuildingSide().IsOnField(loose.get()));
    EXPECT_EQ(grid.GetPurchaseNumber(loose.get()), 0u);
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>().size(), 2u);

    // Deleting a placed building drops it from every kind's list without any call to the grid.
    delete first;
    EXPECT_FALSE(grid.Holds(first));
    EXPECT_EQ(grid.BuildingsOf<cUnstableBuilding>(),
              (std::vector<cUnstableBuilding*>{dynamic_cast<cUnstableBuilding*>(unstable), second}));
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>(), std::vector<cHotelBuilding*>{second});
}

TEST_F(FieldBuildingsTest, ABoughtHotelGoesAfterEveryBuildingPlacedOrBoughtBeforeIt)
{
    cLevel* level = MakeLevel();
    cFieldGrid& grid = level->GetGrid();
    cHotelBuilding* first = PlaceHotel(*level, 0);
    cHotelBuilding* second = PlaceHotel(*level, 1);
    cHotelBuilding* third = PlaceHotel(*level, 2);
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>(), (std::vector<cHotelBuilding*>{first, second, third}))
        << "before any purchase the hotels stand in placement order; the purchases below reorder this answer";
    Buy(*first);
    Buy(*second);
    // Each placement and each purchase takes the next number. Placing first, second and third
    // gives 1, 2, 3, and buying first then second gives them 4 and 5. Sorted by number this is
    // third (3), first (4), second (5).
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>(), (std::vector<cHotelBuilding*>{third, first, second}));
    EXPECT_EQ(level->GetBuildingSide().GetHotels(), (std::vector<cHotelBuilding*>{third, first, second}))
        << "the tourist wait fills the hotels in this order";

    cHotelBuilding* fourth = PlaceHotel(*level, 3);
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>(), (std::vector<cHotelBuilding*>{third, first, second, fourth}))
        << "a hotel placed after a purchase stands after the bought one";
    // third was never put on sale, so Buy does nothing. It keeps number 3, and fourth (6) stays
    // last.
    third->Buy();
    EXPECT_EQ(grid.BuildingsOf<cHotelBuilding>().back(), fourth) << "a purchase that did not happen moves nothing";
    EXPECT_EQ(grid.BuildingsOf<cUnstableBuilding>(),
              (std::vector<cUnstableBuilding*>{first, second, third, fourth}))
        << "purchases order the hotels only; the other kinds keep the placement order";
}

TEST_F(FieldBuildingsTest, EveryLevelsFieldCountsItsPurchaseOrderAfresh)
{
    cLevel* first = MakeLevel();
    cHotelBuilding* placed = PlaceHotel(*first, 0);
    cHotelBuilding* bought = PlaceHotel(*first, 1);
    Buy(*bought);
    // placed gets 1 and bought gets 2 when placed. The purchase then gives bought 3, which
    // replaces its 2.
    EXPECT_EQ(Numbers(first->GetGrid(), {placed, bought}), (std::vector<uint64_t>{1, 3}));

    cLevel* second = MakeLevel();
    cHotelBuilding* next = PlaceHotel(*second, 2);
    cHotelBuilding* nextBought = PlaceHotel(*second, 3);
    Buy(*nextBought);
    EXPECT_EQ(Numbers(second->GetGrid(), {next, nextBought}), (std::vector<uint64_t>{1, 3}))
        << "the second level of the process counts from 1";
    EXPECT_EQ(Numbers(first->GetGrid(), {placed, bought}), (std::vector<uint64_t>{1, 3}))
        << "and leaves the first level's numbers as they were";

    EXPECT_EQ(second->GetGrid().BuildingsOf<cHotelBuilding>(), (std::vector<cHotelBuilding*>{next, nextBought}));

    // After the restart the grid holds no hotels, and its count starts at 1 again for the next
    // placement.
    second->OnRestart(nullptr);
    EXPECT_TRUE(second->GetGrid().BuildingsOf<cHotelBuilding>().empty()) << "the restart took the hotels away";
    cHotelBuilding* afterRestart = PlaceHotel(*second, 0);
    EXPECT_EQ(Numbers(second->GetGrid(), {afterRestart}), std::vector<uint64_t>{1})
        << "a restart clears the field and counts from 1 again";
    EXPECT_EQ(second->GetGrid().BuildingsOf<cHotelBuilding>(), std::vector<cHotelBuilding*>{afterRestart});
}

} // namespace
