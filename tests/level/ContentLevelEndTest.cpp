/*
 * Loads the game's real content through a game-logic kit and checks that the interface panel and
 * location one's script come out as the game expects. The fixture starts the kit in the content
 * folder, makes a game state current, registers the material and worker page kinds, then builds
 * the panel object from the "interface" scene's "game_panel" node under the scene manager's root.
 * A goals window and a do-nothing "setupColor" script function are added so location scripts can
 * run. One test inspects the panel's pages 4 and 5; the other shows location one's level and
 * checks its log, goals, delivery lots and heliport.
 */
#include "engine/core/script/cScriptServer.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/special/cSpecialBuilding.h"
#include "game/level/cLevel.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cWorkerPage.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Accepts the script's call and discards it, so a location start that sets panel colours finds the
// function and changes nothing.
void IgnorePanelColours(cScriptStack*) {}

// The game's panel and first location as the game reads them from content/data, with the delivery page kinds
// registered as the game's start-up registers them.
class ContentLevelEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        state.MakeCurrent();
        cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
        // Both kinds are registered before the panel is built from its scene node, so that page_4
        // and page_5 can be created as cMaterialPage and cWorkerPage; the first test's
        // dynamic_casts depend on that.
        kinds.Register(cMaterialPage::kKind, cObjectKindRegistry::CreatorOf<cMaterialPage>);
        kinds.Register(cWorkerPage::kKind, cObjectKindRegistry::CreatorOf<cWorkerPage>);
        const cSceneTreeHandle scene("interface");
        ASSERT_TRUE(scene && scene->GetScene());
        panel = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "game_panel",
                                                             &GetSceneManager()->GetRoot());
        ASSERT_NE(panel, nullptr);
        // The goals window registers the script's goal functions.
        goals = std::make_unique<cGoalsWindow>(*panel);
        // The game panel's colours, which every location's start sets; the scene's panel here has none.
        cScriptServer::GetInstance()->RegisterFunction("setupColor", MakeFunctor(&IgnorePanelColours));
    }

    cGameLogicKit kit;
    cGameState state;
    cGameObject* panel = nullptr;
    std::unique_ptr<cGoalsWindow> goals;
};

TEST_F(ContentLevelEndTest, ThePanelsPagesFourAndFiveAreTheMaterialAndWorkerPages)
{
    // A null result means either that the child is missing or that it was made as some other kind.
    auto* materials = dynamic_cast<cMaterialPage*>(panel->FindChild("page_4"));
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->GetButtons().size(), 4u);
    EXPECT_EQ(materials->GetButtons().back()->GetName(), "material_button_bonus");
    EXPECT_EQ(materials->GetProgressObjects().size(), 3u) << "build_progress, back_4/clock and clock_big";
    for (const cGameObject* button : materials->GetButtons())
    {
        EXPECT_NE(button->FindChild("lot"), nullptr) << button->GetName();
        EXPECT_NE(button->FindChild("price"), nullptr) << button->GetName();
    }
    auto* workers = dynamic_cast<cWorkerPage*>(panel->FindChild("page_5"));
    ASSERT_NE(workers, nullptr);
    EXPECT_EQ(workers->GetButtons().size(), 3u);
    EXPECT_EQ(workers->GetProgressObjects().size(), 1u);
    // The resources panel still finds the pages' big icons.
    EXPECT_NE(panel->FindByPath("page_4/material_big_icon/material"), nullptr);
    EXPECT_NE(panel->FindByPath("page_5/worker_big_icon/worker"), nullptr);
}

TEST_F(ContentLevelEndTest, LocationOnesScriptSetsItsGoalsSuppliesAndHeliport)
{
    cBuildingLibrary::GetInstance()->LoadConfig();
    auto* level = new cLevel("location1", cLocationDesc::ForLocation("location1"));
    level->SetParent(&GetSceneManager()->GetRoot(), false);
    // Stderr is captured only around Show, where the location's start script runs; the log must
    // hold no script error and must hold the start's own "initialised" line.
    CaptureStderr();
    level->Show();
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(log.find("Error: Script"), std::string::npos) << log;
    EXPECT_NE(log.find("location1: start 1 initialised"), std::string::npos) << log;

    EXPECT_EQ(state.m_goals.size(), 3u) << "a hotel, a second shop and a repair";
    auto* materials = dynamic_cast<cMaterialPage*>(panel->FindChild("page_4"));
    ASSERT_NE(materials, nullptr);
    // The first normal delivery lot as the script sets it, compared whole against the three values
    // 10, 100 and 6.0.
    EXPECT_EQ(materials->GetNormalLots()[0], (cDeliveryLot{10, 100, 6.0f}));
    // The heliport is looked up by cell index on the level's grid; an empty cell or another kind
    // of building fails the cast.
    auto* heliport = dynamic_cast<cSpecialBuilding*>(level->GetGrid().FindBuildingAt(176));
    ASSERT_NE(heliport, nullptr);
    EXPECT_EQ(heliport->GetName(), "heliport");
    ASSERT_EQ(heliport->GetButtons().size(), 1u);
    EXPECT_EQ(heliport->GetButtons()[0].m_name, "cb_balloon");
    const cPopupForm* hint = heliport->FindHintPopup("heliport_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->FindByPath("line/text"), nullptr);
    EXPECT_FALSE(hint->FindChild("icon")->IsVisible()) << "no flight is under way";
}

} // namespace
