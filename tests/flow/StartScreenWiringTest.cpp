#include "game/buildings/cBuildingConfig.h"
#include "game/flow/cGame.h"
#include "game/flow/cStartScreen.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/cResearchLab.h"
#include "game/flow/research/cResearchScene.h"
#include "tests/flow/FormSteps.h"
#include "tests/flow/MapTestSupport.h"

#include <optional>
#include <string>

namespace {

// The start screen's stages over the game's own content, with the game object: which screen's event reaches which
// handler, and the way from the map to the research lab and back.
class StartScreenWiringTest : public MapTestBase
{
protected:
    void SetUp() override
    {
        StartWorld(FM_SOURCE_DIR "/content");
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        SetResearchButtonsGetter([]() -> cResearchButtons* { return cBuildingConfig::GetInstance(); });
        game.emplace();
        start = new cStartScreen(&GetSceneManager()->GetRoot());
        start->SetGame(&*game);
        start->SetLevelStarter(&*game);
        start->SetPause(nullptr);
        while (start->RunStage())
            ;
        kit.Step();
        map = start->GetLevelMap();
        panel = start->GetGlobalPanel();
        lab = start->GetResearchLab();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(lab, nullptr);
    }
    void TearDown() override
    {
        SetResearchButtonsGetter(nullptr);
        MapTestBase::TearDown();
    }

    std::optional<cGame> game;
    cStartScreen* start = nullptr;
    cLevelMap* map = nullptr;
    cGlobalPanel* panel = nullptr;
    cResearchLab* lab = nullptr;
};

TEST_F(StartScreenWiringTest, EachScreensEventReachesItsHandler)
{
    cGameObject* menu = GetSceneManager()->GetRoot().FindChild("Main Menu");
    ASSERT_NE(menu, nullptr);
    cResearchScene* city = start->GetResearchScene();
    struct cCase
    {
        cGameObject* object;
        const char* event;
        cFunctorRef handler;
    };
    const cCase cases[] = {
        {map, "on_buy_route", MakeFunctor(lab, &cResearchLab::OnBuyRoute)},
        {map, "on_click_disabled_level", MakeFunctor(panel, &cGlobalPanel::OnClickDisabledLevel)},
        {map, "on_run", MakeFunctor(city, &cResearchScene::BuildCity)},
        {map, "on_level_run", MakeFunctor(map, &cLevelMap::StartLevelOf)},
        {panel->FindChild("menu"), "on_click", MakeFunctor(&*game, &cGame::OnMainMenu)},
        {panel->FindByPath("line/bonus/research"), "on_click", MakeFunctor(&*game, &cGame::OnResearch)},
        {panel->FindByPath("line/start"), "on_click", MakeFunctor(map, &cLevelMap::OnStartClick)},
        {panel, "on_increase_income", MakeFunctor(&*game, &cGame::OnIncreaseIncome)},
        {lab, "on_back", MakeFunctor(&*game, &cGame::OnResearchBack)},
        {menu, "on_game", MakeFunctor(&*game, &cGame::OnGame)},
    };
    for (const cCase& each : cases)
    {
        ASSERT_NE(each.object, nullptr) << each.event;
        SCOPED_TRACE(each.object->GetName() + " " + each.event);
        EXPECT_TRUE(IsSameBinding(each.object->GetEventEntry(each.event), each.handler));
    }
    ASSERT_NE(city->GetEffect(), nullptr) << "the city's upgrade effect stands in the map's build area";
    EXPECT_EQ(city->GetEffect()->GetParent(), map->FindByPath(std::string(cLevelMap::kContainer) + "/build_parent"));
}

TEST_F(StartScreenWiringTest, AMiniGamesMenuButtonLeavesTheMapForTheMainMenu)
{
    auto* menu = dynamic_cast<cGameForm*>(GetSceneManager()->GetRoot().FindChild("Main Menu"));
    ASSERT_NE(menu, nullptr);
    map->Show();
    ASSERT_TRUE(StepUntilState(kit, *map, cGameForm::STATE_WORKING));
    cDialogManager::GetInstance()->OnMainMenu();
    EXPECT_EQ(map->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_APPEAR);
}

TEST_F(StartScreenWiringTest, TheResearchButtonOpensTheLabUnderTheFadeAndBackShowsTheMap)
{
    cGameForm* effect = game->GetEffectForm();
    map->Show();
    ASSERT_TRUE(StepUntilState(kit, *map, cGameForm::STATE_WORKING));
    ASSERT_TRUE(StepUntilGone(kit, *effect));

    panel->FindByPath("line/bonus/research")->FireEvent("on_click");
    EXPECT_EQ(lab->GetState(), cGameForm::STATE_APPEAR);
    EXPECT_EQ(map->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(effect->GetState(), cGameForm::STATE_APPEAR);
    ASSERT_TRUE(StepUntilState(kit, *lab, cGameForm::STATE_WORKING));
    EXPECT_FALSE(map->IsVisible());
    EXPECT_FALSE(panel->IsVisible()) << "the lab covers the map's strip";
    game->Update(cGameLogicKit::kFrameTime);
    EXPECT_FALSE(panel->IsEnabled());

    lab->FindByPath("back/back")->FireEvent("on_click");
    EXPECT_EQ(map->GetState(), cGameForm::STATE_APPEAR);
    ASSERT_TRUE(StepUntilGone(kit, *lab));
    ASSERT_TRUE(StepUntilState(kit, *map, cGameForm::STATE_WORKING));
    EXPECT_TRUE(panel->IsVisible());
    game->Update(cGameLogicKit::kFrameTime);
    EXPECT_TRUE(panel->IsEnabled());
    EXPECT_TRUE(StepUntilGone(kit, *effect));
}

} // namespace
