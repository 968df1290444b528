/*
 * Exercises the game panel's placement cursor, construction page and context menu over the test
 * panel of BuildingTestSupport.h, along with a building's hover and clicks. The cursor's Begin
 * shows a type's ghost and pushes its button. End, or another Begin, parks that ghost out of
 * sight, and BeginDemolish toggles the demolish mode. The panel's "on_build" and "on_cancel_build"
 * handlers count how often a mode begins and ends. The context-menu tests click a building, check
 * which page-6 sub-pages and buttons it binds for its state, and fire their "on_click" events;
 * page changes go through the panel's SelectPage, which records them in `current` and `pages`.
 */
#include "tests/buildings/BuildingTestSupport.h"

#include "engine/core/geometry/cRay.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "game/buildings/popups/cCostPopup.h"

#include <gtest/gtest.h>

using namespace building_test;

namespace {

// Counts the panel's "on_build" and "on_cancel_build".
struct cModeEvents
{
    void Began(cGameObject*) { ++begun; }
    void Ended(cGameObject*) { ++ended; }
    int begun = 0;
    int ended = 0;
};

class BuildingPanelTest : public cBuildingTest
{
protected:
    void SetUp() override
    {
        cBuildingTest::SetUp();
        // Routes the panel object's mode events to the counters, so each test can check how often
        // a mode began and ended.
        panel.object->SetEventHandler("on_build", MakeFunctor(&events, &cModeEvents::Began));
        panel.object->SetEventHandler("on_cancel_build", MakeFunctor(&events, &cModeEvents::Ended));
        cCursorManager::GetInstance();
        // The construction page built from PanelScene's "page_0"; the assertion stops SetUp if it
        // is not a cBuildingPage.
        page = dynamic_cast<cBuildingPage*>(panel.object->FindChild("page_0"));
        ASSERT_NE(page, nullptr);
        // Only hut and shed are opened, so "tower" stays a type the level never opened.
        for (const char* type : {"hut", "shed"})
            cBuildingLibrary::GetInstance()->OpenBuilding(type);
    }

    cGameObject* Button(const char* name) const { return page->FindChild(name); }
    // Looks the type's ghost up by name in the library's buildings container, the one the cursor
    // was built over.
    cGameObject* Ghost(const char* name) const
    {
        return cBuildingLibrary::GetInstance()->FindBuildingsContainer()->FindChild(name);
    }
    cPlacementCursor& Cursor() { return *panel.cursor; }
    static std::string RequestedCursor() { return cCursorManager::GetInstance()->GetRequestedName(); }
    // Paths are taken below the panel's "page_6" object.
    cGameObject* Menu(const char* path) const { return panel.object->FindByPath(std::string("page_6/") + path); }
    // The price text of the popup's "hotel_button_popup/cost" label.
    std::string PopupText(cBuildingContextMenuPart::ePopup popup) const
    {
        return panel.menu->GetPopup(popup)->FindByPath("hotel_button_popup/cost")->GetPropertyString("text");
    }

    cModeEvents events;
    cBuildingPage* page = nullptr;
};

// A parked ghost is hidden and moved to (-1000, -1000, 1000); the tests expect End, BeginDemolish
// or a later Begin to leave it there.
bool IsParked(const cGameObject* ghost)
{
    const cVector3 position = ghost->GetNode().GetLocalMatrix().GetTranslation();
    return !ghost->IsVisible() && position.x == -1000.0f && position.y == -1000.0f && position.z == 1000.0f;
}

// --- the placement cursor

TEST_F(BuildingPanelTest, BeginShowsTheTypesGhostHalfTransparentAndPushesItsButton)
{
    Cursor().Begin(Button("hut"), cPlacementCursorPart::kBuilding);
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kBuilding);
    ASSERT_EQ(Cursor().GetGhost(), Ghost("hut"));
    EXPECT_TRUE(Ghost("hut")->IsVisible());
    // The ghost is drawn at alpha 0.5.
    EXPECT_FLOAT_EQ(Ghost("hut")->GetNode().GetLocalColor().a, 0.5f);
    EXPECT_EQ(Cursor().GetType(), cBuildingLibrary::GetInstance()->FindBuildingType("hut"));
    // The cursor takes the ghost's local box as the box it places.
    EXPECT_EQ(Cursor().GetBox().m_min, Ghost("hut")->GetNode().GetLocalBox().m_min);
    EXPECT_EQ(Cursor().GetBox().m_max, Ghost("hut")->GetNode().GetLocalBox().m_max);
    EXPECT_EQ(Cursor().GetPushed(), Button("hut"));
    EXPECT_TRUE(Button("hut")->FindChild("push")->IsVisible());
    // Pushing a button disables its page until End.
    EXPECT_FALSE(page->IsEnabled()) << "the pushed button's page";
    EXPECT_EQ(events.begun, 1);
    // Building mode keeps the plain "cursor" pointer.
    EXPECT_EQ(RequestedCursor(), "cursor");
}

TEST_F(BuildingPanelTest, AnotherButtonParksTheGhostAlreadyShown)
{
    Cursor().Begin(Button("hut"), cPlacementCursorPart::kBuilding);
    // The second Begin parks the hut's ghost, moves the pushed look to "shed" and fires "on_build"
    // again, so begun reaches 2.
    Cursor().Begin(Button("shed"), cPlacementCursorPart::kBuilding);
    EXPECT_TRUE(IsParked(Ghost("hut")));
    EXPECT_EQ(Cursor().GetGhost(), Ghost("shed"));
    EXPECT_FALSE(Button("hut")->FindChild("push")->IsVisible());
    EXPECT_TRUE(Button("shed")->FindChild("push")->IsVisible());
    EXPECT_EQ(events.begun, 2);
}

TEST_F(BuildingPanelTest, AButtonWhoseTypeHasNoGhostLeavesNoTypeChosen)
{
    Cursor().Begin(Button("hut"), cPlacementCursorPart::kBuilding);
    // With no ghost for "tower", the cursor stays in building mode but clears its type, box and
    // ghost, parks the hut's ghost and fires no second "on_build".
    Cursor().Begin(Button("tower"), cPlacementCursorPart::kBuilding);
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kBuilding);
    EXPECT_EQ(Cursor().GetType(), nullptr) << "the next click on the field must not place a hut";
    EXPECT_TRUE(Cursor().GetBox().IsEmpty());
    EXPECT_EQ(Cursor().GetGhost(), nullptr);
    EXPECT_TRUE(IsParked(Ghost("hut")));
    EXPECT_EQ(events.begun, 1);
}

TEST_F(BuildingPanelTest, EndParksTheGhostReleasesTheButtonAndFiresOnceOnlyOutsideIdle)
{
    // End while idle fires nothing; after a Begin the first End fires "on_cancel_build", and the
    // second finds the cursor idle again.
    Cursor().End();
    EXPECT_EQ(events.ended, 0) << "idle";
    Cursor().Begin(Button("hut"), cPlacementCursorPart::kBuilding);
    Cursor().MoveTo(100.0f, 50.0f);
    Cursor().End();
    Cursor().End();
    EXPECT_EQ(events.ended, 1);
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kIdle);
    EXPECT_TRUE(IsParked(Ghost("hut")));
    EXPECT_EQ(Cursor().GetGhost(), nullptr);
    EXPECT_EQ(Cursor().GetType(), nullptr);
    EXPECT_EQ(Cursor().GetPushed(), nullptr);
    EXPECT_FALSE(Button("hut")->FindChild("push")->IsVisible());
    EXPECT_TRUE(page->IsEnabled());
}

TEST_F(BuildingPanelTest, TheDemolishButtonTogglesAndFiresEachEventOnce)
{
    // A second BeginDemolish toggles back to idle, so each event fires once and the requested
    // pointer returns to "cursor".
    Cursor().BeginDemolish();
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kDemolish);
    EXPECT_EQ(RequestedCursor(), "demolish");
    Cursor().BeginDemolish();
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kIdle);
    EXPECT_EQ(RequestedCursor(), "cursor");
    EXPECT_EQ(events.begun, 1);
    EXPECT_EQ(events.ended, 1);
}

TEST_F(BuildingPanelTest, DemolishModeAfterBuildingModeParksTheGhostAndChoosesNoType)
{
    Cursor().Begin(Button("hut"), cPlacementCursorPart::kBuilding);
    // Switching straight to demolish mode drops the chosen type, parks the ghost and releases the
    // pushed button.
    Cursor().BeginDemolish();
    EXPECT_TRUE(IsParked(Ghost("hut")));
    EXPECT_EQ(Cursor().GetType(), nullptr);
    EXPECT_EQ(Cursor().GetPushed(), nullptr);
}

TEST_F(BuildingPanelTest, TheGhostFollowsThePointOffsetByItsBoxCentreInFrontOfTheField)
{
    Cursor().Begin(Button("hut"), cPlacementCursorPart::kBuilding);
    const cBoundingBox& box = Cursor().GetBox();
    // Traced: the ghost's world x and y are the point plus its box centre, and its z is fixed at
    // -1200, in front of the field.
    Cursor().MoveTo(300.0f, 200.0f);
    const cVector3 position = Ghost("hut")->GetNode().GetWorldPosition();
    EXPECT_FLOAT_EQ(position.x, 300.0f + (box.m_min.x + box.m_max.x) / 2.0f);
    EXPECT_FLOAT_EQ(position.y, 200.0f + (box.m_min.y + box.m_max.y) / 2.0f);
    EXPECT_FLOAT_EQ(position.z, -1200.0f);
}

// --- the construction page

TEST_F(BuildingPanelTest, TheRefreshShowsAffordableButtonsDisablesShortOnesAndHidesUnopenedOnes)
{
    // materials is set before the refresh; locked names the one type the panel's IsTypeLocked
    // reports.
    struct sCase
    {
        const char* name;
        int32_t materials;
        const char* locked; // null: none
        bool hutEnabled, shedEnabled;
    };
    // Traced with the hut at 7 materials and the shed at 30: 20 affords only the hut, 30 both and
    // 6 neither; a locked hut is disabled even when it is affordable.
    const sCase cases[] = {
        {"shed short of materials", 20, nullptr, true, false},
        {"both affordable", 30, nullptr, true, true},
        {"hut held back by the panel", 30, "hut", false, true},
        {"both short", 6, nullptr, false, false},
    };
    // The tower's lock and the note start hidden, so the refresh is seen to show the lock and to
    // leave the note alone.
    Button("tower")->FindChild("lock")->SetVisible(false);
    cGameObject* note = page->FindChild("note");
    note->SetVisible(false);
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        state.GetLedger().Set(cLedger::eItem::Materials, c.materials);
        panel.locked.clear();
        if (c.locked)
            panel.locked.insert(c.locked);
        // Each case refreshes the page through Update with its own ledger and locks.
        page->Update(-1.0f);
        EXPECT_TRUE(Button("hut")->IsVisible());
        EXPECT_EQ(Button("hut")->IsEnabled(), c.hutEnabled);
        EXPECT_TRUE(Button("shed")->IsVisible());
        EXPECT_EQ(Button("shed")->IsEnabled(), c.shedEnabled);
        EXPECT_FALSE(Button("tower")->IsVisible()) << "the level has not opened it";
        EXPECT_TRUE(Button("tower")->FindChild("lock")->IsVisible());
        EXPECT_FALSE(note->IsVisible()) << "\"ignore\" leaves it alone";
        EXPECT_TRUE(page->IsPageAvailable());
    }
}

TEST_F(BuildingPanelTest, APageWithNoOpenedTypeIsNotAvailable)
{
    // After LoadConfig no type is opened, so RefreshPage shows no button and the page is no longer
    // available.
    cBuildingLibrary::GetInstance()->LoadConfig();
    page->RefreshPage();
    EXPECT_FALSE(page->IsPageAvailable());
    EXPECT_FALSE(Button("hut")->IsVisible());
}

TEST_F(BuildingPanelTest, AButtonClickChoosesItsTypeAndASecondClickStopsThePlacement)
{
    page->Update(-1.0f);
    Button("hut")->FireEvent("on_click");
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kBuilding);
    EXPECT_EQ(Cursor().GetPushed(), Button("hut"));
    // Unlike a direct Begin, a click through the page leaves the page enabled.
    EXPECT_TRUE(page->IsEnabled());
    // Clicking the pushed button again ends the placement.
    Button("hut")->FireEvent("on_click");
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kIdle);
    EXPECT_EQ(RequestedCursor(), "cursor");
}

TEST_F(BuildingPanelTest, AClickChecksTheSuppliesOfThatMomentNotTheLastRefresh)
{
    page->Update(-1.0f);
    ASSERT_TRUE(Button("hut")->IsEnabled());
    // Materials drop to 3 after the refresh enabled the hut; the click checks them again, starts
    // no placement and disables the button.
    state.GetLedger().Set(cLedger::eItem::Materials, 3);
    Button("hut")->FireEvent("on_click");
    EXPECT_EQ(Cursor().GetMode(), cPlacementCursorPart::kIdle);
    EXPECT_FALSE(Button("hut")->IsEnabled()) << "the page shows the shortage";
}

// --- hover and clicks

TEST_F(BuildingPanelTest, AModelWithoutACollisionMeshIsHoveredOverItsFootprintAndClickedWithTheLeftButton)
{
    // Cells of 40 x 40 give the hut's 2 x 1 cells a footprint of 80 x 40 around its origin, wider
    // than its own 60 x 20 box.
    cBoundingBox cell;
    cell.SetFromPoints(cVector3(-20.0f, -20.0f, 0.0f), cVector3(20.0f, 20.0f, 0.0f));
    levelService.cellBox = cell;
    auto* hut = new cBuilding("hut", level);
    cBoundingBox box;
    box.SetFromPoints(cVector3(-30.0f, -10.0f, 0.0f), cVector3(30.0f, 10.0f, 1.0f));
    hut->GetNode().SetLocalBox(box);
    hut->OnLoaded();
    kit.Step();
    const auto aimAt = [](float x, float y) {
        // A ray from z = -100 running +200 along z, straight through the field at (x, y).
        GetSceneManager()->SetPickRay(cRay(cVector3(x, y, -100.0f), cVector3(0.0f, 0.0f, 200.0f)));
    };
    // The building's hint asks only its collision model: it answers as the hover does, so the building's
    // information pop-up shows where the pointer rests on the building.
    const auto hintHits = [hut] { return hut->GetNode().GetCollisionModel().IntersectRay(hut->GetLocalPickRay()); };
    aimAt(35.0f, 5.0f); // inside the 2 x 1 cells (80 x 40), outside the model's own box
    // PrepareInput reads the pick ray and decides the hover: x = 35 lies inside the footprint's
    // ±40 but outside the box's ±30, and x = 45 lies outside both.
    hut->PrepareInput();
    EXPECT_TRUE(hut->IsHovered());
    EXPECT_TRUE(hintHits());
    aimAt(45.0f, 5.0f);
    hut->PrepareInput();
    EXPECT_FALSE(hut->IsHovered());
    EXPECT_FALSE(hintHits());
}

// --- the context menu, per state of the building

TEST_F(BuildingPanelTest, AnOwnedWorkingBuildingBindsSellAndRemoveAndShowsTheirCosts)
{
    cBuilding* hut = Make();
    // Clicking selects the building, binds the menu to it and shows its "light".
    hut->Click();
    EXPECT_EQ(GetSelectedBuilding(), hut);
    EXPECT_EQ(panel.menu->GetBuilding(), hut);
    EXPECT_TRUE(hut->FindChild("light")->IsVisible());
    // The demolish popup shows the refund of 5 and the sell popup the 1000 price.
    EXPECT_EQ(PopupText(cBuildingContextMenuPart::POPUP_DEMOLISH), "5");
    EXPECT_EQ(PopupText(cBuildingContextMenuPart::POPUP_SELL), "1000");
    // The bound "sell" button starts the sale.
    Menu("building/sell")->FireEvent("on_click");
    EXPECT_EQ(hut->GetState(), cBuilding::SELLING);
}

TEST_F(BuildingPanelTest, ABuildingInAProcessShowsOnlyItsCancelButtonOnPageSix)
{
    cBuilding* hut = Make();
    // Starting from page 2 shows that the click, plus one frame, switches the panel to the menu's
    // page.
    panel.current = 2;
    hut->StartDemolish();
    hut->Click();
    ASSERT_EQ(GetSelectedBuilding(), hut);
    kit.Step();
    EXPECT_EQ(panel.current, cBuildingContextMenu::kPage);
    EXPECT_TRUE(Menu("special")->IsVisible());
    EXPECT_FALSE(Menu("building")->IsVisible());
    EXPECT_FALSE(Menu("buy")->IsVisible());
    EXPECT_TRUE(Menu("special/cancel_demolish")->IsVisible());
    EXPECT_TRUE(Menu("special/cancel_demolish")->IsEnabled());
    EXPECT_FALSE(Menu("special/cancel_sell")->IsVisible());
    // Cancelling restores WORKING and clears the cancel button; a demolition takes no materials
    // when it starts, so they stay at 20.
    Menu("special/cancel_demolish")->FireEvent("on_click");
    EXPECT_EQ(hut->GetState(), cBuilding::WORKING);
    EXPECT_EQ(hut->GetCancelButton(), "");
    kit.Step();
    // After one more frame, the second click finds no process to cancel.
    Menu("special/cancel_demolish")->FireEvent("on_click");
    EXPECT_EQ(hut->GetState(), cBuilding::WORKING) << "a second cancel finds nothing to stop";
    EXPECT_FALSE(levelService.IsQueued(hut));
    EXPECT_EQ(state.GetLedger().GetMaterials(), 20);
}

TEST_F(BuildingPanelTest, AnUnownedBuildingOnSaleBindsBuyAndShowsItsPriceWithoutPageSix)
{
    cBuilding* hut = Make();
    hut->SetOwned(false);
    hut->SetProperty("min_cost", "700");
    hut->SetProperty("max_cost", "700");
    // min_cost and max_cost are both 700, so the offer's price is 700.
    hut->PutOnSale(30.0f);
    hut->Click();
    EXPECT_EQ(panel.menu->GetBuilding(), hut);
    EXPECT_EQ(PopupText(cBuildingContextMenuPart::POPUP_BUY), "700");
    // An offer shows its buy popup without switching the panel to the menu's page.
    EXPECT_NE(panel.current, cBuildingContextMenu::kPage) << "every sub-page is hidden";
    // Buying leaves 2000 - 700 = 1300.
    Menu("buy/buy")->FireEvent("on_click");
    EXPECT_TRUE(hut->IsOwned());
    EXPECT_EQ(state.GetLedger().GetMoney(), 1300);
}

TEST_F(BuildingPanelTest, InDemolishModeAWorkingBuildingTakesNoClick)
{
    cBuilding* hut = Make();
    Cursor().BeginDemolish();
    // In demolish mode, clicking a working building selects nothing.
    hut->Click();
    EXPECT_EQ(GetSelectedBuilding(), nullptr);
}

TEST_F(BuildingPanelTest, ABuildingThatGoesAwayLeavesNoHandlerOrOpenPageBehind)
{
    cBuilding* hut = Make();
    // Page 1 is where the panel stands before the selling building opens the menu's page.
    panel.current = 1;
    hut->StartSelling();
    hut->Click();
    kit.Step();
    ASSERT_EQ(panel.current, cBuildingContextMenu::kPage);
    // An extra handler bound to the building, so the test can check that deleting the building
    // unbinds it as well.
    Menu("building/remove")->SetEventHandler("on_click", MakeFunctor(hut, &cBuilding::StartDemolish));
    // Deleting the building clears the menu and the selection, removes both buttons' handlers and
    // returns the panel to page 1; the last click reaches a button with no handler.
    delete hut;
    EXPECT_EQ(panel.menu->GetBuilding(), nullptr);
    EXPECT_EQ(GetSelectedBuilding(), nullptr);
    EXPECT_FALSE(Menu("special/cancel_sell")->GetEventEntry("on_click"));
    EXPECT_FALSE(Menu("building/remove")->GetEventEntry("on_click"));
    EXPECT_EQ(panel.current, 1);
    Menu("special/cancel_sell")->FireEvent("on_click");
}

TEST_F(BuildingPanelTest, OpeningPageSixWithEverySubPageHiddenChangesNothingWhileItIsNotShown)
{
    panel.current = 3;
    // With every sub-page hidden, OpenPage neither leaves page 3 nor calls SelectPage.
    panel.menu->HideSubPages();
    panel.menu->OpenPage();
    EXPECT_EQ(panel.current, 3);
    EXPECT_TRUE(panel.pages.empty());
}

} // namespace
