/*
 * Tests panel helpers and button pop-ups against a two-type building configuration. The fixture
 * writes the configuration and a pop-up scene, starts the kit and makes a game state current, so
 * the ledger counts the tests set are the ones the helpers read. One test runs CanAffordBuilding
 * over cases with a panel service that can lock types. Others build hotel and income button
 * pop-ups on the scene root and check their need figures, shortage marks and the shared build-info
 * object they show and hide.
 */
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/buildings/popups/cHotelButtonPopup.h"
#include "game/buildings/popups/cIncomeButtonPopup.h"
#include "game/progress/cGameState.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// hotel_button_0 needs 5 materials and 3 workers, and its income_0 12 times max_people 4 gives the
// 48 the info panel shows. income_button_0 is never opened by the tests.
constexpr const char* kPanelConfig = R"(<config><building_config>
    <building name="hotel_button_0" size="2, 2" income="10" materials="5" worker="3" periodicity_buy_time="0"
              income_0="12" max_people="4"/>
    <building name="income_button_0" size="1, 1" income="7" materials="1" worker="1" periodicity_buy_time="0"/>
</building_config></config>)";

// The pop-up's figures and shortage marks sit under "back", which is how the tests reach them by
// path.
constexpr const char* kPopupScene = R"(<button_popup><object name="back"><object name="name"/><object name="m"/>
    <object name="w"/><object name="no_material"/><object name="no_worker"/></object></button_popup>)";

// A panel that holds back the types of its set.
class cLockingPanel : public cSilentGamePanel
{
public:
    // Types are held back by exact name.
    bool IsTypeLocked(const std::string& type) const override { return locked.count(type) != 0; }
    std::set<std::string> locked;
};

class PanelPartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.WriteData("building_config.xml", kPanelConfig);
        kit.WriteScene("button_popup", kPopupScene);
        // The files must exist before Start, and the state is made current only after it.
        kit.Start();
        state.MakeCurrent();
    }

    cGameLogicKit kit;
    cGameState state;
};

TEST_F(PanelPartsTest, AConstructionTypeIsAffordableWhenOpenedSuppliedAndNotHeldBack)
{
    cLockingPanel panel;
    // The locking panel is the installed service until the test ends; CanAffordBuilding sees its
    // locks.
    const cScopedService<cGamePanelService> installed(GamePanelSlot(), &panel);
    // Only the hotel type is opened, so the income type stays NotOpened even with 9 of each.
    cBuildingLibrary::GetInstance()->OpenBuilding("hotel_button_0");
    struct sCase
    {
        const char* type;
        int32_t materials, workers;
        bool locked;
        eAffordable expected;
    };
    // The counts are checked against the hotel's 5 and 3: 5 and 3 is exactly enough, one short of
    // either is Short, and a locked type is Short however much is held.
    for (const sCase& c : {sCase{"income_button_0", 9, 9, false, eAffordable::NotOpened},
                           sCase{"hotel_button_0", 5, 3, false, eAffordable::Yes},
                           sCase{"hotel_button_0", 4, 3, false, eAffordable::Short},
                           sCase{"hotel_button_0", 5, 2, false, eAffordable::Short},
                           sCase{"hotel_button_0", 50, 30, true, eAffordable::Short},
                           // The ledger holds no fewer than none: a count set below 0 is 0, which covers nothing.
                           sCase{"hotel_button_0", -1, -1, false, eAffordable::Short}})
    {
        state.GetLedger().Set(cLedger::eItem::Materials, c.materials);
        state.GetLedger().Set(cLedger::eItem::Workers, c.workers);
        // The locks are cleared on each case so that one does not carry into the next.
        panel.locked.clear();
        if (c.locked)
            panel.locked.insert(c.type);
        EXPECT_EQ(CanAffordBuilding(c.type), c.expected) << c.type << " " << c.materials << " " << c.workers;
    }
}

TEST_F(PanelPartsTest, ButtonPopupShowsNeedsAndShortagesOfTheType)
{
    auto* button = new cGameObject("hotel_button_0", &GetSceneManager()->GetRoot());
    auto* info = new cGameObject("build_info", &GetSceneManager()->GetRoot());
    new cGameObject("income", info);
    new cGameObject("tourist", info);
    // The pop-up fills its "m" and "w" needs from the configuration when it is built, before any
    // step.
    auto* popup = new cHotelButtonPopup("hotel_button_0", &GetSceneManager()->GetRoot(), info);
    EXPECT_EQ(popup->FindByPath("back/m")->GetPropertyString("text"), "5");
    EXPECT_EQ(popup->FindByPath("back/w")->GetPropertyString("text"), "3");
    EXPECT_FALSE(info->IsVisible()) << "hidden until a pop-up shows it";

    // 5 materials meet the need of 5 but 2 workers miss 3, so only the worker figure is marked
    // short once a step runs after UpdatePosition.
    state.GetLedger().Set(cLedger::eItem::Materials, 5);
    state.GetLedger().Set(cLedger::eItem::Workers, 2);
    popup->UpdatePosition(button);
    kit.Step();
    EXPECT_EQ(popup->FindByPath("back/w")->GetPropertyString("font_id"), "31");
    EXPECT_TRUE(popup->FindByPath("back/no_worker")->IsVisible());
    EXPECT_EQ(popup->FindByPath("back/m")->GetPropertyString("font_id"), "29");
    EXPECT_FALSE(popup->FindByPath("back/no_material")->IsVisible());
    EXPECT_TRUE(info->IsVisible());
    EXPECT_EQ(info->FindChild("income")->GetPropertyString("text"), "48") << "income_0 x max_people";
    EXPECT_EQ(info->FindChild("tourist")->GetPropertyString("text"), "4");
}

// Both pop-ups share one info object, which stays shown until the last pop-up showing it hides.
TEST_F(PanelPartsTest, HidingAnOlderPopupLeavesTheNewerOnesPanel)
{
    auto* button = new cGameObject("hotel_button_0", &GetSceneManager()->GetRoot());
    auto* info = new cGameObject("build_info", &GetSceneManager()->GetRoot());
    auto* first = new cHotelButtonPopup("hotel_button_0", &GetSceneManager()->GetRoot(), info);
    auto* second = new cHotelButtonPopup("hotel_button_0", &GetSceneManager()->GetRoot(), info);
    first->UpdatePosition(button);
    second->UpdatePosition(button);
    first->Hide();
    EXPECT_TRUE(info->IsVisible());
    second->Hide();
    EXPECT_FALSE(info->IsVisible());
}

TEST_F(PanelPartsTest, APopupWithoutItsTypeNeedsNothing)
{
    testing::internal::CaptureStderr();
    // "income_button_9" has no type in the configuration: a line is logged and the material need
    // reads 0.
    auto* popup = new cIncomeButtonPopup("income_button_9", &GetSceneManager()->GetRoot(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("finds no such building type"), std::string::npos);
    EXPECT_EQ(popup->FindByPath("back/m")->GetPropertyString("text"), "0");
}

} // namespace
