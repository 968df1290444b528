/*
 * Checks the shipped content behind the construction interface. It covers the cost pop-up
 * variants' value lines and the interface scene's game panel, with its first three building pages
 * and the page_6 controls. It also covers the sale sign, cost label and ghost of each location-one
 * building, and the placement cursor's ghost for each type. Each test starts a fresh kit on the
 * content directory. Pop-ups and panels are created under the scene root, and the cursor is driven
 * by hand with Begin, MoveTo and End around kit steps.
 */
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/buildings/panel/cPlacementCursor.h"
#include "game/buildings/popups/cCostPopup.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The game's own content for the construction pages, the cost pop-ups and the buildings' sale parts.
class ContentPanelPartsTest : public ::testing::Test
{
protected:
    void SetUp() override { kit.StartIn(std::string(FM_SOURCE_DIR "/content")); }

    cGameLogicKit kit;
};

TEST_F(ContentPanelPartsTest, EveryCostPopupHasItsValueLines)
{
    const struct
    {
        cCostPopup::eVariant variant;
        // Variants with fewer than four lines leave the rest null through aggregate
        // initialization, and the loop skips those.
        const char* lines[4];
    } cases[] = {
        {cCostPopup::BUY, {"cost"}},
        {cCostPopup::SELL, {"cost"}},
        {cCostPopup::DEMOLISH, {"cost"}},
        {cCostPopup::REPAIR, {"w", "m"}},
        {cCostPopup::UPGRADE, {"m", "w", "no_material", "no_worker"}},
    };
    for (const auto& c : cases)
    {
        // The variant's scene name labels every failure in this iteration.
        SCOPED_TRACE(cCostPopup::SceneOf(c.variant));
        CaptureStderr();
        auto* popup = new cCostPopup(c.variant, "popup", &GetSceneManager()->GetRoot());
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        for (const char* line : c.lines)
        {
            if (line)
            {
                // Every variant keeps its lines under a hotel_button_popup child, whatever its
                // scene.
                EXPECT_NE(popup->FindByPath(std::string("hotel_button_popup/") + line), nullptr) << line;
            }
        }
    }
}

TEST_F(ContentPanelPartsTest, TheFirstThreePagesOfThePanelAreConstructionPagesOfTheirTypes)
{
    cBuildingPage::RegisterKinds();
    // The material and worker pages live with the level, above this library: plain geometry stands in for them.
    cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
    for (const char* kind : {"material_page", "worker_page"})
        kinds.Register(kind, cObjectKindRegistry::CreatorOf<cGameGeometry>);
    const cSceneTreeHandle scene("interface");
    ASSERT_TRUE(scene && scene->GetScene());
    CaptureStderr();
    cGameObject* panel = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "game_panel",
                                                                      &GetSceneManager()->GetRoot());
    const std::string log = GetCapturedStderr();
    // The whole panel creation is captured; a failed creation, or any mention of "ignore" in
    // quotes, fails the test.
    EXPECT_EQ(log.find("Create object failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"ignore\""), std::string::npos) << log;
    const struct
    {
        const char* page;
        const char* button;
    } cases[] = {{"page_0", "hotel_button_0"}, {"page_1", "raiting_button_0"}, {"page_2", "income_button_0"}};
    for (const auto& c : cases)
    {
        // The cast requires each of the first three pages to be a cBuildingPage, not merely to
        // exist.
        auto* page = dynamic_cast<cBuildingPage*>(panel->FindChild(c.page));
        ASSERT_NE(page, nullptr) << c.page;
        cGameObject* button = page->FindChild(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_NE(button->FindChild("push"), nullptr) << c.button;
        EXPECT_NE(button->FindChild("lock"), nullptr) << c.button;
    }
    for (const char* path : {"page_6/buy/buy", "page_6/building/sell", "page_6/building/remove",
                             "page_6/building/upgrade", "page_6/special/cancel_sell", "page_6/special/cancel_demolish",
                             "page_6/hotel_info", "page_6/spec_info"})
        EXPECT_NE(panel->FindByPath(path), nullptr) << path;
}

TEST_F(ContentPanelPartsTest, EachLocationOneBuildingHasItsSaleSignCostLabelAndGhost)
{
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // The container is fetched before any building is made. After each creation it must hold a
    // child named after the type.
    cGameObject* container = library->GetBuildingsContainer(&GetSceneManager()->GetRoot());
    cGameObject* level = new cGameObject("level", &GetSceneManager()->GetRoot());
    for (const char* type : {"hotel_button_0", "income_button_0", "raiting_button_0"})
    {
        SCOPED_TRACE(type);
        const std::unique_ptr<cBuilding> building(library->CreateBuilding(type, level));
        ASSERT_NE(building, nullptr);
        // The building is marked not owned before being put on sale at 10. After that, the sale
        // state, cost label and sales part must all show.
        building->SetOwned(false);
        building->PutOnSale(10.0f);
        EXPECT_TRUE(building->IsOnSale());
        EXPECT_TRUE(building->FindChild("cost")->IsVisible());
        EXPECT_TRUE(building->FindByPath("parent/sales")->IsVisible());
        EXPECT_NE(container->FindChild(type), nullptr) << "the ghost";
    }
}

TEST_F(ContentPanelPartsTest, TheGhostOfEachTypeShowsItsLookWhereTheCursorMovesIt)
{
    cGameObject* root = &GetSceneManager()->GetRoot();
    cGameObject* container = cBuildingLibrary::GetInstance()->GetBuildingsContainer(root);
    // The ghost list is copied from the container's children at this moment and handed to the
    // cursor.
    std::vector<cGameObject*> ghosts(container->GetChildren().begin(), container->GetChildren().end());
    cGameObject panel("panel", nullptr);
    cPlacementCursor cursor(panel, ghosts);
    for (const char* type : {"hotel_button_0", "income_button_0", "raiting_button_0"})
    {
        SCOPED_TRACE(type);
        // The cursor is started from a parentless button object that carries only the type's name.
        cGameObject button(type, nullptr);
        cursor.Begin(&button, cPlacementCursorPart::kBuilding);
        // A kit step follows both Begin and MoveTo before the ghost is inspected.
        kit.Step();
        cursor.MoveTo(400.0f, 300.0f);
        kit.Step();
        cGameObject* ghost = cursor.GetGhost();
        ASSERT_NE(ghost, nullptr);
        // The ghost child must be visible through the whole tree, while the building's own parent
        // part stays hidden.
        EXPECT_TRUE(ghost->FindChild("ghost")->IsVisibleInTree());
        EXPECT_FALSE(ghost->FindChild("parent")->IsVisible());
        const cVector3 position = ghost->GetNode().GetWorldPosition();
        EXPECT_NEAR(position.z, -1200.0f, 1e-3f);
        // End runs in every iteration, before the local button is destroyed and the next type
        // begins.
        cursor.End();
    }
}

} // namespace
