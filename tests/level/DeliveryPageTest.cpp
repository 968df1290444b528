/*
 * Tests the material and worker delivery pages against fakes. A recording resource panel pays
 * through the current game state's ledger and logs each payment and each worker change. A game
 * panel holds a freeze flag the pages clear, and a research configuration's only special building
 * is "mat". SetUp builds the panel strip by hand and then calls OnLoaded so loading finds the
 * buttons and progress objects. Level script chunks set the lots, and DeliveryTime steps a page in
 * 0.1 s frames until its delivery index turns -1.
 */
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cWorkerPage.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The material and worker pages of the game panel: lots set by the level script, buttons enabled by the money,
// deliveries paid at the click that add their count at the end, research that slows and changes the material lots.

namespace {

// Records what the pages ask of the resources panel, and the ledger's changes the real panel would show; money is
// paid as the real panel pays it.
class cRecordingResources : public cSilentResourcePanel
{
public:
    // A refused payment is not logged, so a "pay" entry appears only for money the ledger actually
    // took.
    bool SpendMoney(int32_t price) override
    {
        if (!cGameState::GetCurrent()->GetLedger().SpendMoney(price))
            return false;
        calls.push_back("pay " + std::to_string(price));
        return true;
    }
    // Only worker changes are logged, with the count after the change, so the log reads "workers
    // 5" rather than the amount added; the subscription is stored in the member.
    void Watch(cLedger& ledger)
    {
        m_subscription = ledger.Subscribe([this](const cLedger& changed, const cLedger::cChange& change) {
            if (change.item == cLedger::eItem::Workers)
                calls.push_back("workers " + std::to_string(changed.GetWorkers()));
        });
    }

    std::vector<std::string> calls;

private:
    cLedger::cSubscription m_subscription;
};

// frozen starts true so a test can see a purchase clear it.
class cDeliveryPanel : public cSilentGamePanel
{
public:
    bool IsFrozen() const override { return frozen; }
    void SetFrozen(bool on) override { frozen = on; }
    cResourcePanelPart& GetResources() override { return resources; }

    cRecordingResources resources;
    bool frozen = true;
};

// The material research is a special building of the research configuration, so "mat_N" asks its level.
class cMaterialResearch : public cResearchButtons
{
public:
    void GetAllButtons(std::vector<std::string>& names) const override { GetSpecialBuildings(names); }
    void GetSpecialBuildings(std::vector<std::string>& names) const override { names = {"mat"}; }
    // No buttons are offered at any level; the pages only read the special building's level
    // through "mat".
    void GetAvailableButtons(std::vector<std::string>&, int32_t) const override {}
};
// A global, so the pointer installed in each SetUp refers to an object that exists for the whole
// run.
cMaterialResearch g_research;

// A lot button with its texts.
void AddButton(cGameObject& page, const std::string& name)
{
    // The page writes the lot as "x<count>" into "lot" and the price into "price", as the tests
    // read back.
    auto* button = new cGameObject(name, &page);
    new cGameObject("lot", button);
    new cGameObject("price", button);
}

class DeliveryPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.Start();
        // The state is made current first, because SpendMoney and the pages' ledger reads go
        // through cGameState::GetCurrent().
        state.MakeCurrent();
        state.m_researchLevels["mat"] = 0;
        installedResearch.emplace(ResearchButtonsSlot(), &g_research);
        installedPanel.emplace(GamePanelSlot(), &panel);
        panel.resources.Watch(state.GetLedger());
        // The panel's strip: the clock on the page's tab, then the two pages with their buttons.
        new cGameObject("clock", new cGameObject("back_4", &strip));
        materials = new cMaterialPage("page_4", &strip);
        for (const char* name : {"material_button_0", "material_button_1", "material_button_bonus"})
            AddButton(*materials, name);
        for (const char* name : {"build_progress", "clock_big"})
            new cGameObject(name, materials);
        materials->OnLoaded();
        workers = new cWorkerPage("page_5", &strip);
        for (const char* name : {"worker_button_0", "worker_button_1"})
            AddButton(*workers, name);
        new cGameObject("build_progress", workers);
        workers->OnLoaded();
    }

    // Runs the chunk in a fresh "level" interface, where material_config and worker_config are
    // available; a chunk that fails to run fails the test, and the interface is destroyed either
    // way.
    static void CallScript(const std::string& chunk)
    {
        cScriptInterface* script = cScriptServer::GetInstance()->CreateInterface("level");
        cMemoryStream bytes;
        bytes.Write(chunk.data(), chunk.size());
        EXPECT_TRUE(script->RunChunk(bytes)) << chunk;
        cScriptServer::DestroyInterface(script);
    }
    // Steps the page until its delivery ends; the seconds it took.
    static float DeliveryTime(cDeliveryPage& page)
    {
        float time = 0.0f;
        // GetDelivery is the running lot's index, or -1 when none runs; the cap of 100000 frames,
        // 10000 s, ends the loop if a delivery never finishes. The result is a whole number of 0.1
        // s frames, so callers allow 0.11 s either way.
        for (int i = 0; i < 100000 && page.GetDelivery() >= 0; ++i)
        {
            page.Update(0.1f);
            time += 0.1f;
        }
        return time;
    }
    cGameObject* Button(cDeliveryPage& page, size_t index) { return page.GetButtons()[index]; }

    cGameLogicKit kit;
    cGameState state;
    cDeliveryPanel panel;
    cGameObject strip{"strip"};
    cMaterialPage* materials = nullptr;
    cWorkerPage* workers = nullptr;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

TEST_F(DeliveryPageTest, LoadingFindsTheNumberedButtonsTheBonusButtonLastAndTheProgressObjects)
{
    std::vector<std::string> names;
    for (const cGameObject* button : materials->GetButtons())
        names.push_back(button->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"material_button_0", "material_button_1", "material_button_bonus"}));
    EXPECT_EQ(materials->GetProgressObjects().size(), 3u) << "build_progress, back_4/clock and clock_big";
    // Before any script runs there are three default lots, one per button, the bonus button
    // included.
    EXPECT_EQ(materials->GetNormalLots(), std::vector<cDeliveryLot>(3));
    EXPECT_EQ(workers->GetButtons().size(), 2u);
    EXPECT_EQ(workers->GetProgressObjects().size(), 1u);
}

TEST_F(DeliveryPageTest, MaterialConfigSetsBothListsUnlessItNamesTheBonusListAndIgnoresOtherIndices)
{
    // The first call fills both lists at index 0, and the second, with its trailing true,
    // overwrites only the bonus list. Indices 3 and -1 fall outside the three buttons and change
    // nothing.
    CallScript("material_config(0, 50, 200, 10.0) material_config(0, 80, 200, 10.0, true) "
               "material_config(3, 1, 1, 1) material_config(-1, 1, 1, 1)");
    EXPECT_EQ(materials->GetNormalLots()[0], (cDeliveryLot{50, 200, 10.0f}));
    EXPECT_EQ(materials->GetBonusLots()[0], (cDeliveryLot{80, 200, 10.0f}));
    EXPECT_EQ(materials->GetNormalLots().size(), 3u) << "indices past the buttons are ignored";

    state.GetLedger().Set(cLedger::eItem::Money, 1000);
    // A negative step is used here only to refresh the texts and enabled state from the ledger and
    // the research level.
    materials->Update(-1.0f);
    EXPECT_EQ(Button(*materials, 0)->FindChild("lot")->GetPropertyString("text"), "x50");
    state.m_researchLevels["mat"] = 3;
    materials->Update(-1.0f);
    EXPECT_EQ(Button(*materials, 0)->FindChild("lot")->GetPropertyString("text"), "x80")
        << "mat_3 offers the bonus lots";
    EXPECT_TRUE(Button(*materials, 2)->IsVisible()) << "mat_1 shows the bonus button";
}

TEST_F(DeliveryPageTest, AButtonIsEnabledExactlyWhileTheMoneyCoversItsLot)
{
    // Index 2 names a third button the worker page lacks, so it is ignored.
    CallScript("worker_config(0, 2, 200, 5.0) worker_config(1, 5, 100, 5.0) worker_config(2, 9, 9, 9)");
    EXPECT_EQ(Button(*workers, 0)->FindChild("lot")->GetPropertyString("text"), "x2");
    EXPECT_EQ(Button(*workers, 0)->FindChild("price")->GetPropertyString("text"), "200");
    // 150 covers lot 1's price of 100 but not lot 0's 200; at exactly 200, lot 0 is enabled, so
    // the test is money >= price.
    state.GetLedger().Set(cLedger::eItem::Money, 150);
    workers->Update(-1.0f);
    EXPECT_FALSE(Button(*workers, 0)->IsEnabled());
    EXPECT_TRUE(Button(*workers, 1)->IsEnabled());
    state.GetLedger().Set(cLedger::eItem::Money, 200);
    workers->Update(-1.0f);
    EXPECT_TRUE(Button(*workers, 0)->IsEnabled());
}

TEST_F(DeliveryPageTest, AWorkerLotIsPaidAtTheClickAndAddsItsWorkersWhenItEnds)
{
    CallScript("worker_config(0, 2, 200, 5.0)");
    state.GetLedger().Set(cLedger::eItem::Money, 500);
    state.GetLedger().Set(cLedger::eItem::Workers, 3);
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 1);
    // The log is cleared after the setup Sets, so it holds only what the click and the delivery
    // cause.
    panel.resources.calls.clear();
    workers->OnLotClick(Button(*workers, 0));
    EXPECT_EQ(state.GetLedger().GetMoney(), 300) << "paid at once";
    EXPECT_FALSE(panel.frozen) << "buying lets the level run";
    EXPECT_FALSE(Button(*workers, 0)->IsVisible());
    EXPECT_TRUE(workers->GetProgressObjects()[0]->IsVisible());
    // The second click finds the button's delivery already running and pays nothing.
    workers->OnLotClick(Button(*workers, 0));
    EXPECT_EQ(state.GetLedger().GetMoney(), 300) << "one delivery at a time";
    // The page is hidden: the panel's update still drives it.
    workers->SetVisible(false);
    // Workers take the configured 5.0 s, and the count rises from 3 to 5; the busy workers don't
    // change the sum.
    EXPECT_NEAR(DeliveryTime(*workers), 5.0f, 0.11f);
    EXPECT_EQ(state.GetLedger().GetWorkers(), 5);
    EXPECT_EQ(panel.resources.calls, (std::vector<std::string>{"pay 200", "workers 5"}));
    EXPECT_TRUE(Button(*workers, 0)->IsVisible());
    EXPECT_FALSE(workers->GetProgressObjects()[0]->IsVisible());
}

// "mat_2" shortens a delivery to three quarters of its time: the research is bought to make deliveries sooner.
TEST_F(DeliveryPageTest, MaterialResearchMakesADeliveryLastThreeQuartersOfItsTime)
{
    struct sCase
    {
        int research;
        float seconds;
    };
    // Research 0 keeps the configured 10 s; research 2 makes it 10 × 0.75 = 7.5 s. Each pass
    // resets the config and the ledger because the page and the ledger carry over between passes;
    // money 200 − 200 = 0, materials 5 + 50 = 55.
    for (const sCase& c : {sCase{0, 10.0f}, sCase{2, 7.5f}})
    {
        state.m_researchLevels["mat"] = c.research;
        CallScript("material_config(1, 50, 200, 10.0)");
        state.GetLedger().Set(cLedger::eItem::Money, 200);
        state.GetLedger().Set(cLedger::eItem::Materials, 5);
        materials->Update(-1.0f);
        materials->OnLotClick(Button(*materials, 1));
        EXPECT_FALSE(Button(*materials, 2)->IsVisible()) << "the bonus button hides while a delivery runs";
        EXPECT_NEAR(DeliveryTime(*materials), c.seconds, 0.11f) << c.research;
        EXPECT_EQ(state.GetLedger().GetMoney(), 0);
        EXPECT_EQ(state.GetLedger().GetMaterials(), 55);
        EXPECT_EQ(Button(*materials, 2)->IsVisible(), c.research >= 1) << "mat_1 shows the bonus button again";
    }
}

TEST_F(DeliveryPageTest, ALotTheMoneyNoLongerCoversDoesNotStart)
{
    CallScript("material_config(0, 50, 200, 10.0)");
    state.GetLedger().Set(cLedger::eItem::Money, 200);
    materials->Update(-1.0f);
    state.GetLedger().Set(cLedger::eItem::Money, 199); // spent after the refresh that enabled the button
    materials->OnLotClick(Button(*materials, 0));
    // The click checks the money again through SpendMoney, so the stale enabled state doesn't
    // start delivery 0.
    EXPECT_EQ(materials->GetDelivery(), -1);
    EXPECT_EQ(state.GetLedger().GetMoney(), 199);
}

TEST_F(DeliveryPageTest, TheLevelResetStopsADeliveryWithoutDeliveringIt)
{
    CallScript("worker_config(1, 4, 100, 3.0)");
    state.GetLedger().Set(cLedger::eItem::Money, 100);
    workers->OnLotClick(Button(*workers, 1));
    // One second into a three-second delivery the reset clears it; five more seconds then add no
    // workers, and the 100 paid is not returned.
    workers->Update(1.0f);
    workers->ResetPage();
    EXPECT_EQ(workers->GetDelivery(), -1);
    EXPECT_TRUE(Button(*workers, 1)->IsVisible());
    workers->Update(5.0f);
    EXPECT_EQ(state.GetLedger().GetWorkers(), 0);
    EXPECT_EQ(state.GetLedger().GetMoney(), 0) << "the money paid stays paid";
}

TEST_F(DeliveryPageTest, AnUnconfiguredLotCostsNothingAndDeliversNothingAtTheFirstStep)
{
    // With no config the lot has its default values: the click starts delivery 0 at no cost, a
    // step of zero seconds leaves it running, and any positive step ends it with nothing added.
    workers->OnLotClick(Button(*workers, 0));
    workers->Update(0.0f);
    EXPECT_EQ(workers->GetDelivery(), 0) << "a step of no time does not end it";
    workers->Update(0.01f);
    EXPECT_EQ(workers->GetDelivery(), -1);
    EXPECT_EQ(state.GetLedger().GetWorkers(), 0);
}

} // namespace
