#include "tests/buildings/BuildingTestSupport.h"

#include "game/buildings/popups/cCostPopup.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

using namespace building_test;

namespace {

// Page 6's buttons with boxes as the game's have: the content's panel label, 120 x 24 around its origin; each cost
// pop-up is 150 x 56 around its own origin (its hidden "bbox", the content's unit quad scaled).
class ContextMenuPopupsTest : public cBuildingTest
{
protected:
    void Write() override
    {
        WriteContent(kit);
        for (const char* model : {"panel_quad", "panel_label"})
            kit.WriteData(std::string("models/") + model + ".gscene",
                          ReadWholeFile(std::string(FM_SOURCE_DIR "/content/data/models/") + model + ".gscene"));
        std::string scene = PanelScene();
        for (const char* name : {"buy", "upgrade", "sell", "remove"})
        {
            const std::string bare = std::string("<button name=\"") + name + "\"/>";
            const std::string boxed = std::string("<button name=\"") + name +
                                      "\" model=\"panel_label\" local=\"1 0 0 0 1 0 0 0 1 300 90 0\"/>";
            scene.replace(scene.find(bare), bare.size(), boxed);
        }
        kit.WriteScene("panel", scene);
        for (const char* popup : {"buy_popup", "sell_popup", "demolish_popup", "upgrade_popup"})
            kit.WriteScene(popup, std::string("<") + popup +
                                      R"(><geometry name="bbox" model="panel_quad" local="150 0 0 0 56 0 0 0 1 0 0 0"/>)" +
                                      R"(<object name="hotel_button_popup"><object name="cost"/><object name="m"/>)" +
                                      R"(<object name="w"/><object name="no_material"/><object name="no_worker"/>)" +
                                      "</object></" + popup + ">");
    }
};

// A pop-up that covered the top half of its button hid the button's label while the pointer rested on it.
TEST_F(ContextMenuPopupsTest, EachCostPopupStandsAboveItsButtonCentredOnIt)
{
    const struct
    {
        cBuildingContextMenuPart::ePopup popup;
        const char* button;
    } cases[] = {
        {cBuildingContextMenuPart::POPUP_UPGRADE, "page_6/building/upgrade"},
        {cBuildingContextMenuPart::POPUP_SELL, "page_6/building/sell"},
        {cBuildingContextMenuPart::POPUP_DEMOLISH, "page_6/building/remove"},
        {cBuildingContextMenuPart::POPUP_BUY, "page_6/buy/buy"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        cGameObject* button = panel.object->FindByPath(c.button);
        ASSERT_NE(button, nullptr);
        cCostPopup* popup = panel.menu->GetPopup(c.popup);
        ASSERT_NE(popup, nullptr);
        popup->UpdatePosition(button);
        const cVector3 at = popup->GetNode().GetWorldPosition();
        // The button spans y 78 to 102 around (300, 90); the pop-up's lower edge (its origin - 28) meets its top.
        EXPECT_NEAR(at.y - 28.0f, 102.0f, 0.01f);
        EXPECT_NEAR(at.x, 300.0f, 0.01f);
        popup->Hide();
    }
}

} // namespace
