/*
 * Drives a building's construction, sale and demolition, and its sale offer, through the fixture
 * of BuildingTestSupport.h. After each step it checks the building's state, the ledger, the
 * workers queue, the sounds and the level script's callbacks. A process starts with a Start call
 * and waits in the level's workers queue. AskQueue takes it out once its workers have arrived, and
 * then frames play out its bar at 60 steps per second, so N seconds are N * 60 steps. The offer
 * tests set "min_cost" and "max_cost" on the building, then call PutOnSale with the offer's length
 * in seconds.
 */
#include "tests/buildings/BuildingTestSupport.h"

#include "engine/core/Random.h"
#include "game/buildings/popups/cCostPopup.h"

#include <gtest/gtest.h>

using namespace building_test;

namespace {

// Adds nothing to cBuildingTest, so each test here runs that fixture's SetUp under its own suite
// name.
class BuildingLifeCycleTest : public cBuildingTest
{
};

// --- the processes, start to end or cancel

enum class eEnd
{
    // Finish runs the process until its bar has played out; Cancel calls CancelProcess right after
    // the start.
    Finish,
    Cancel,
};

// One row of the table below: the start method, how the process ends, what must hold right after
// the start and what must hold after the end, always from 2000 money and 20 materials.
struct sProcessCase
{
    const char* name;
    // Pointer to the start member; the loop calls it with a null object, as a button handler would
    // call it with its own.
    void (cBuilding::*start)(cGameObject*);
    eEnd end;
    // Right after the start.
    cBuilding::eBuildingState during;
    int32_t workers;
    // The context-menu button that cancels this process while it runs.
    const char* cancelButton;
    // After the end.
    cBuilding::eBuildingState after;
    bool owned;
    int32_t money;
    int32_t materials;
    const char* callback; // null: none
};

TEST_F(BuildingLifeCycleTest, EachProcessStartsFinishesOrCancelsWithItsMoneyMaterialsWorkersAndCallback)
{
    // Neither start takes money or materials, so both cancelled rows expect the ledger as it was,
    // 2000 and 20; a finished sale adds the hut's 1000 price, 2000 + 1000 = 3000, and leaves it
    // unowned.
    const sProcessCase cases[] = {
        // The sale takes the type's building time with no workers; the price comes in and the next offer is 10%
        // dearer.
        {"sale", &cBuilding::StartSelling, eEnd::Finish, cBuilding::SELLING, 0, "cancel_sell", cBuilding::WORKING,
         false, 3000, 20, "OnSellComplete"},
        {"cancelled sale", &cBuilding::StartSelling, eEnd::Cancel, cBuilding::SELLING, 0, "cancel_sell",
         cBuilding::WORKING, true, 2000, 20, nullptr},
        // The workers' end of a demolition starts its animation; its end refunds 7 * 0.8 = 5 materials.
        {"demolition", &cBuilding::StartDemolish, eEnd::Finish, cBuilding::DEMOLISHING, 1, "cancel_demolish",
         cBuilding::DEMOLISHING, true, 2000, 25, "OnDemolishComplete"},
        {"cancelled demolition", &cBuilding::StartDemolish, eEnd::Cancel, cBuilding::DEMOLISHING, 1,
         "cancel_demolish", cBuilding::WORKING, true, 2000, 20, nullptr},
    };
    for (const sProcessCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row starts from the same ledger, no sounds and an empty `calls` table, so no row
        // depends on the ones before it.
        state.GetLedger().Set(cLedger::eItem::Money, 2000);
        state.GetLedger().Set(cLedger::eItem::Materials, 20);
        levelService.sounds.clear();
        RunLua("calls = {}");
        cBuilding* building = Make();
        const std::string handle = Handle(building);
        // Set so the check after the start can see the building unfreeze the panel through
        // SetFrozen(false).
        panel.frozen = true;

        (building->*c.start)(nullptr);
        EXPECT_EQ(building->GetState(), c.during);
        EXPECT_EQ(building->GetWorkersNeeded(), c.workers);
        EXPECT_EQ(building->GetCancelButton(), c.cancelButton);
        // Both processes wait in the workers queue for AskQueue, even the sale with 0 workers.
        EXPECT_TRUE(levelService.IsQueued(building));
        EXPECT_FALSE(panel.frozen) << "a process the player starts lets the level run";

        if (c.end == eEnd::Cancel)
        {
            // Cancelling takes the building out of the queue, drops its progress bar and clears
            // its cancel button.
            building->CancelProcess();
            EXPECT_FALSE(levelService.IsQueued(building));
            EXPECT_EQ(building->GetProgress(), nullptr);
            EXPECT_EQ(building->GetCancelButton(), "");
        }
        else
        {
            // 20 s is more than either process needs (10 s to sell, 4 s to demolish); RunProcess
            // stops stepping once the progress is gone.
            RunProcess(*building, 20.0f);
            // The workers' end of a demolition starts its animation (none in the test model: the building's next
            // update ends it; the scene deletes it in the frame after).
            if (building->IsDemolished())
                building->Update(cGameLogicKit::kFrameTime);
        }
        EXPECT_EQ(building->GetState(), c.after);
        EXPECT_EQ(building->IsOwned(), c.owned);
        EXPECT_EQ(state.GetLedger().GetMoney(), c.money);
        EXPECT_EQ(state.GetLedger().GetMaterials(), c.materials);
        // The script records a callback as its name and the building's registered handle joined by
        // a space; with no callback `calls` stays empty and concatenates to "".
        EXPECT_EQ(Calls(), c.callback ? std::string(c.callback) + " " + handle : "");
        // Only a finished demolition removes the building from the level and requests its own
        // deletion; in every other row the test requests it.
        if (c.callback && std::string(c.callback) == "OnDemolishComplete")
        {
            EXPECT_EQ(levelService.removed.back(), building) << "the level frees its cells";
            EXPECT_TRUE(building->IsDeleteRequested());
        }
        else
            building->RequestDelete();
        // One frame lets the scene delete the building before the next row makes another.
        kit.Step();
    }
}

TEST_F(BuildingLifeCycleTest, ConstructionTakesMaterialsWaitsForItsWorkersAndEndsWithItsCallbackAndSound)
{
    cBuilding* hut = Make();
    hut->StartBuild();
    EXPECT_EQ(hut->GetState(), cBuilding::BUILDING);
    // Starting takes the hut's 7 materials at once: 20 - 7 = 13.
    EXPECT_EQ(state.GetLedger().GetMaterials(), 13);
    EXPECT_EQ(state.GetLedger().GetMoney(), 2000) << "construction costs materials only";
    EXPECT_TRUE(hut->FindChild("builds")->IsVisible());
    EXPECT_FALSE(hut->FindChild("parent")->IsVisible());

    // The hut needs 2 workers, so with one arrived TryStartProcess fails and AskQueue leaves the
    // hut queued.
    hut->AddArrivedWorker();
    levelService.AskQueue();
    EXPECT_TRUE(levelService.IsQueued(hut)) << "one of two workers has arrived";
    EXPECT_EQ(panel.resources.carsAsked, std::vector<int32_t>{2});
    EXPECT_EQ(hut->FindChild("workers")->GetPropertyString("tourists"), "1");
    hut->AddArrivedWorker();
    levelService.AskQueue();
    EXPECT_FALSE(levelService.IsQueued(hut));
    // Starting the process plays the process sound exactly once.
    EXPECT_EQ(levelService.sounds, std::vector<std::string>{"play building_process"});

    // 540 frames are 9 s, short of the hut's 10 s; 62 more reach 602 frames, past the 600 the
    // build takes.
    kit.StepFrames(9 * 60);
    EXPECT_EQ(hut->GetState(), cBuilding::BUILDING) << "10 s of building time";
    kit.StepFrames(62);
    EXPECT_EQ(hut->GetState(), cBuilding::WORKING);
    EXPECT_FALSE(hut->FindChild("builds")->IsVisible());
    EXPECT_TRUE(hut->FindChild("parent")->IsVisible());
    EXPECT_FALSE(hut->FindChild("workers")->IsVisible());
    EXPECT_EQ(Calls(), "OnBuildComplete " + Handle(hut));
    EXPECT_EQ(levelService.sounds,
              (std::vector<std::string>{"play building_process", "stop building_process", "play process_done"}));
    // The finished construction updates the shortage display once.
    EXPECT_EQ(panel.resources.shortageUpdates, 1);
}

TEST_F(BuildingLifeCycleTest, TheBuildTimeFactorScalesConstructionButNotTheSale)
{
    // With a factor of 0.75 construction lasts 10 * 0.75 = 7.5 s, or 450 frames: 7.4 s is 444
    // frames, and 20 more reach 464.
    levelService.factor = 0.75f;
    cBuilding* hut = Make();
    hut->StartBuild();
    RunProcess(*hut, 7.4f);
    EXPECT_EQ(hut->GetState(), cBuilding::BUILDING);
    kit.StepFrames(20);
    EXPECT_EQ(hut->GetState(), cBuilding::WORKING) << "10 s x 0.75";

    hut->StartSelling();
    // The sale ignores the factor: 9.5 s is 570 frames, short of 600, and 40 more reach 610.
    RunProcess(*hut, 9.5f);
    EXPECT_EQ(hut->GetState(), cBuilding::SELLING) << "a sale takes the whole building time";
    kit.StepFrames(40);
    EXPECT_EQ(hut->GetState(), cBuilding::WORKING);
}

TEST_F(BuildingLifeCycleTest, ASoldBuildingIsOfferedAgainAtATenthMoreThanItsSellPrice)
{
    cBuilding* hut = Make();
    hut->StartSelling();
    RunProcess(*hut, 10.0f);
    ASSERT_FALSE(hut->IsOwned());
    EXPECT_EQ(hut->FindByPath("pb/sfx/income/money"), nullptr) << "the test model has no sale effect";
    // The sale went for 1000, so the next offer asks 1000 * 1.1 = 1100.
    hut->PutOnSale(30.0f);
    EXPECT_EQ(hut->GetSalePrice(), 1100);
}

TEST_F(BuildingLifeCycleTest, ADemolitionAskedDuringASaleReplacesItAndQueuesTheBuildingOnce)
{
    cBuilding* hut = Make();
    hut->StartSelling();
    // The demolition takes the sale's place in the queue instead of adding the hut a second time.
    hut->StartDemolish();
    EXPECT_EQ(hut->GetState(), cBuilding::DEMOLISHING);
    EXPECT_EQ(levelService.queue, std::vector<cBuilding*>{hut});
    RunProcess(*hut, 20.0f);
    EXPECT_TRUE(hut->IsDemolished());
    EXPECT_EQ(state.GetLedger().GetMoney(), 2000) << "the sale never completed";
}

TEST_F(BuildingLifeCycleTest, ConstructionNeverTakesMoreMaterialsThanThereAre)
{
    // The hut's 7 materials are clamped to the 3 there are: the ledger ends at 0, not -4.
    state.GetLedger().Set(cLedger::eItem::Materials, 3);
    Make()->StartBuild();
    EXPECT_EQ(state.GetLedger().GetMaterials(), 0);
}

TEST_F(BuildingLifeCycleTest, ABuildingWithoutATypeRecordStartsNoProcess)
{
    // "unknown" has no record in the config; made with new rather than Make, the building is not
    // on the field either.
    auto* plain = new cBuilding("unknown", level);
    plain->OnLoaded();
    plain->StartBuild();
    plain->StartSelling();
    plain->StartDemolish();
    // None of the three starts changes the state, queues the building or takes materials.
    EXPECT_EQ(plain->GetState(), cBuilding::WORKING);
    EXPECT_TRUE(levelService.queue.empty());
    EXPECT_EQ(state.GetLedger().GetMaterials(), 20);
}

TEST_F(BuildingLifeCycleTest, AGlobalThatIsNotAFunctionIsSkipped)
{
    // Replaces the recording function with a number: the offer still goes on, but no callback is
    // recorded.
    RunLua("OnForSale = 5");
    cBuilding* hut = Make();
    hut->SetOwned(false);
    hut->PutOnSale(10.0f);
    EXPECT_TRUE(hut->IsOnSale());
    EXPECT_EQ(Calls(), "");
}

// --- the sale offer

TEST_F(BuildingLifeCycleTest, TheOfferPriceLiesBetweenMinAndMaxCostRoundedToHundredsAboveAHundred)
{
    // lowest and highest bound every price drawn; hundreds requires each price above 100 to be a
    // multiple of 100.
    struct sCase
    {
        int32_t minCost, maxCost, lowest, highest;
        bool hundreds;
    };
    // Traced from the rows: the draw stays below "max_cost" (50..60 gives at most 59), and
    // rounding goes down to hundreds, so 1000..9999 gives at most 9900, 1250..1299 all give 1200,
    // and INT32_MAX - 10..INT32_MAX - 1 all give 2147483600.
    const sCase cases[] = {
        {1000, 10000, 1000, 9900, true},
        {1234, 1234, 1234, 1234, false}, // one price: no rounding
        {50, 60, 50, 59, false},         // not above 100: no rounding
        {5000, 1000, 5000, 5000, true},  // "max_cost" below "min_cost" uses "min_cost"
        {-800, -100, 0, 0, false},       // signed; a price below zero is never offered
        {1250, 1300, 1200, 1200, true},  // the rounding may go below "min_cost", as the content expects
        {INT32_MAX - 10, INT32_MAX, 2147483600, 2147483600, true}, // no wrap at the limit
    };
    // A fixed seed makes each case's 50 draws the same on every run.
    SeedRandom(99);
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.minCost) + ".." + std::to_string(c.maxCost));
        cBuilding* hut = Make();
        hut->SetOwned(false);
        hut->SetProperty("min_cost", std::to_string(c.minCost));
        hut->SetProperty("max_cost", std::to_string(c.maxCost));
        // Fifty offers per case, each price checked against the bounds of its row.
        for (int i = 0; i < 50; ++i)
        {
            hut->PutOnSale(10.0f);
            EXPECT_GE(hut->GetSalePrice(), c.lowest);
            EXPECT_LE(hut->GetSalePrice(), c.highest);
            if (c.hundreds && hut->GetSalePrice() > 100)
            {
                EXPECT_EQ(hut->GetSalePrice() % 100, 0);
            }
        }
        EXPECT_TRUE(hut->IsOnSale());
        // The building's "cost" label shows the last offer's price as text.
        EXPECT_EQ(hut->FindChild("cost")->GetPropertyString("text"), std::to_string(hut->GetSalePrice()));
        hut->RequestDelete();
    }
}

TEST_F(BuildingLifeCycleTest, TheOfferCallsOnForSaleAndRunsOutUnlessThePanelBlocks)
{
    cBuilding* hut = Make();
    hut->SetOwned(false);
    // A 1 s offer, which runs out after 60 frames of a running level.
    hut->PutOnSale(1.0f);
    EXPECT_EQ(Calls(), "OnForSale " + Handle(hut));
    panel.blocking = true;
    // While the panel blocks, 120 frames pass without the offer counting down.
    kit.StepFrames(120);
    EXPECT_TRUE(hut->IsOnSale()) << "the offer waits while the level stands still";
    panel.blocking = false;
    // 65 frames pass the offer's 60: it expires and hides its price label.
    kit.StepFrames(65);
    EXPECT_FALSE(hut->IsOnSale());
    EXPECT_TRUE(hut->IsOfferExpired());
    EXPECT_FALSE(hut->FindChild("cost")->IsVisible());
}

TEST_F(BuildingLifeCycleTest, BuyingChecksTheMoneyAtTheClickAndPaysThePriceOnce)
{
    cBuilding* hut = Make();
    hut->SetOwned(false);
    hut->SetProperty("min_cost", "1500");
    hut->SetProperty("max_cost", "1500");
    hut->PutOnSale(30.0f);
    state.GetLedger().Set(cLedger::eItem::Money, 1400);
    // 1400 is 100 short of the 1500 price: Buy changes nothing and switches the sale popup's price
    // to the short font.
    hut->Buy();
    EXPECT_FALSE(hut->IsOwned()) << "short by 100";
    EXPECT_EQ(state.GetLedger().GetMoney(), 1400);
    EXPECT_EQ(hut->GetSalePopup()->FindByPath("hotel_button_popup/cost")->GetPropertyString("font_id"),
              cCostPopup::kShortFont);
    // UpdateBuyButton reads the money of that moment, so the button is disabled at 1400 and
    // enabled at 1600.
    hut->UpdateBuyButton();
    EXPECT_FALSE(hut->FindByPath("parent/sales/buy")->IsEnabled());

    state.GetLedger().Set(cLedger::eItem::Money, 1600);
    hut->UpdateBuyButton();
    EXPECT_TRUE(hut->FindByPath("parent/sales/buy")->IsEnabled());
    // The click pays 1600 - 1500 = 100 left, ends the offer, hides "not_owned" and plays the money
    // sound once.
    hut->FindByPath("parent/sales/buy")->FireEvent("on_click");
    EXPECT_TRUE(hut->IsOwned());
    EXPECT_EQ(state.GetLedger().GetMoney(), 100);
    EXPECT_FALSE(hut->IsOnSale());
    EXPECT_FALSE(hut->FindChild("not_owned")->IsVisible());
    EXPECT_EQ(levelService.sounds, std::vector<std::string>{"play money"});
    hut->Buy();
    EXPECT_EQ(state.GetLedger().GetMoney(), 100) << "an owned building is not bought twice";
    // Across both Buy calls the resources panel saw one payment, -1500.
    EXPECT_EQ(panel.resources.money, std::vector<int32_t>{-1500});
}

TEST_F(BuildingLifeCycleTest, AnUnownedBuildingAndOneOnOfferCanBePutOnSaleOnlyOnce)
{
    cBuilding* hut = Make();
    EXPECT_FALSE(hut->CanBePutOnSale()) << "owned";
    hut->SetOwned(false);
    EXPECT_TRUE(hut->CanBePutOnSale());
    hut->PutOnSale(5.0f);
    EXPECT_FALSE(hut->CanBePutOnSale());
}

TEST_F(BuildingLifeCycleTest, ADemolitionRefundsFourFifthsOfTheMaterialsRoundedDown)
{
    cBuilding* hut = Make();
    // 7 materials * 4 / 5 = 5.6, rounded down to 5.
    EXPECT_EQ(hut->GetDemolishRefund(), 5);
}

} // namespace
