#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "engine/scene/widgets/cGameMenuItem.h"
#include "engine/scene/widgets/cGameText.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/cCreditsWindow.h"
#include "game/flow/cGame.h"
#include "game/flow/cMainMenu.h"
#include "game/flow/cStartScreen.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/kinds/cLevelButton.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/cResearchLab.h"
#include "game/flow/research/cResearchScene.h"
#include "game/level/cLevel.h"
#include "game/progress/awards/cAwardRoom.h"
#include "platform/window/cInputSystem.h"
#include "tests/flow/FormSteps.h"
#include "tests/flow/GameScreensFixture.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/support/SdlEvents.h"

#include <string>
#include <vector>

namespace {

// The start screen's stages over the game's own content, with the game object: which screen's event reaches which
// handler, and the way from the map to the research lab and back.
class StartScreenWiringTest : public GameScreensFixture
{
protected:
    void SetUp() override
    {
        GameScreensFixture::SetUp();
        map = start->GetLevelMap();
        panel = start->GetGlobalPanel();
        lab = start->GetResearchLab();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(lab, nullptr);
    }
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
        {menu, "on_change_profile", MakeFunctor(&*game, &cGame::OnChangeProfile)},
        {menu->FindByPath("main_menu_back/awards"), "on_click", MakeFunctor(&*game, &cGame::ShowAwardRoom)},
        {menu->FindByPath("menu_board/credits"), "on_click",
         MakeFunctor(static_cast<cMainMenu*>(menu), &cMainMenu::ShowCredits)},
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

TEST_F(StartScreenWiringTest, TheGameHoldsEveryScreenOnceLoadingIsDone)
{
    const cGameScreens& screens = game->GetScreens();
    EXPECT_EQ(screens.gamePanel, start->GetGamePanelService());
    EXPECT_EQ(screens.results, start->GetLevelResults());
    EXPECT_EQ(screens.mainMenu, start->GetMainMenu());
    EXPECT_EQ(screens.levelMap, map);
    EXPECT_EQ(screens.researchLab, lab);
    EXPECT_EQ(screens.globalPanel, panel);
    ASSERT_NE(screens.awardRoom, nullptr);
    EXPECT_EQ(screens.awardRoom->GetName(), cAwardRoom::kName);
    ASSERT_TRUE(game->GetMainScript()) << "the main script is the content's \"main\"";
    EXPECT_TRUE(game->GetMainScript()->GetInterface()->CallFunction("main"))
        << "the main script's \"main\" reaches the map's functions";
}

TEST_F(StartScreenWiringTest, TheAwardsButtonShowsTheAwardRoom)
{
    cGameObject* awards = start->GetMainMenu()->FindByPath("main_menu_back/awards");
    ASSERT_NE(awards, nullptr);
    awards->FireEvent("on_click");
    EXPECT_EQ(game->GetScreens().awardRoom->GetState(), cGameForm::STATE_APPEAR);
}

// The credits: the team's own text on a page over the menu; a click anywhere closes them, and the same window
// opens again.
TEST_F(StartScreenWiringTest, TheCreditsButtonShowsTheCreditsAndAClickAnywhereClosesThem)
{
    // The English texts, as the engine's start-up reads them.
    cResourceManager::GetInstance()->AddResourceFile("localization.en");
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    cGameForm* menu = start->GetMainMenu();
    menu->FindByPath("menu_board/credits")->FireEvent("on_click");
    auto* credits = dynamic_cast<cCreditsWindow*>(GetSceneManager()->GetRoot().FindChild(cCreditsWindow::kName));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetState(), cGameForm::STATE_APPEAR);
    EXPECT_EQ(GetSceneManager()->GetModalTop(), credits);
    auto* body = dynamic_cast<cGameText*>(credits->FindByPath("back/body"));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetTextDrawable().GetText().find(u"Frostmarrowbay team"), std::u16string::npos);
    ASSERT_TRUE(StepUntilState(kit, *credits, cGameForm::STATE_WORKING));

    testing::internal::CaptureStderr();
    cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true, 30, 700));
    game->Update(cGameLogicKit::kFrameTime);
    EXPECT_NE(credits->GetState(), cGameForm::STATE_WORKING);
    EXPECT_NE(GetSceneManager()->GetModalTop(), credits) << "the menu takes clicks again";
    cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, false, 30, 700));
    ASSERT_TRUE(StepUntilGone(kit, *credits));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("The credits close"), std::string::npos);

    menu->FindByPath("menu_board/credits")->FireEvent("on_click");
    EXPECT_EQ(GetSceneManager()->GetRoot().FindChild(cCreditsWindow::kName), credits);
    EXPECT_EQ(credits->GetState(), cGameForm::STATE_APPEAR);
}

// A button the player can hit: one with a shape the pointer finds. A button without a model is a hook the engine
// looks for; it is neither drawn nor hit. Check boxes, radio buttons and sliders are left out: they answer a click on
// their own.
bool IsHittableButton(cGameObject& object)
{
    if (dynamic_cast<cGameButtonBase*>(&object))
        return object.GetNode().GetCollisionModel().HasData();
    if (dynamic_cast<cLevelButton*>(&object) || dynamic_cast<cGameMenuItem*>(&object))
        return !object.GetNode().GetLocalBox().IsEmpty();
    return false;
}

bool IsAnswered(cGameObject& button)
{
    for (const char* event : {"on_click", "on_mouse_down", "on_mouse_up"})
        if (button.GetEventEntry(event))
            return true;
    return false;
}

// "path" of every button under the object that shows with its screen and that no handler answers. A screen (a form)
// is taken as shown, as it shows later; below it, what is hidden now is shown by the code that also binds its
// buttons (the building context menu's pages, a building's sale sign).
void FindDeadButtons(cGameObject& object, const std::string& path, std::vector<std::string>& dead, size_t& buttons)
{
    if (!object.IsVisible() && !dynamic_cast<cGameForm*>(&object))
        return;
    if (IsHittableButton(object))
    {
        ++buttons;
        if (!IsAnswered(object))
            dead.push_back(path);
    }
    for (cGameObject* child : object.GetChildren())
        FindDeadButtons(*child, path + "/" + child->GetName(), dead, buttons);
}

// Every screen the start-up builds from the shipped content, and those a level adds (the game panel's pages, the
// in-game menu, the goals), as a level plays: each button a player can click has a handler. The panel arranges its
// pages as it shows, so the walk waits for a level that works.
TEST_F(StartScreenWiringTest, EveryClickableButtonIsAnsweredWhileALevelPlays)
{
    game->LoadLevel("location1");
    cLevel* level = cLevel::GetCurrent();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(StepUntilState(kit, *level, cGameForm::STATE_WORKING));
    std::vector<std::string> dead;
    size_t buttons = 0;
    FindDeadButtons(GetSceneManager()->GetRoot(), "", dead, buttons);
    EXPECT_GT(buttons, 100u) << "the menus, the map, the lab and the panels have buttons";
    EXPECT_EQ(dead, std::vector<std::string>{});
}

// The engine's menus answer some buttons only by passing the click on as an event of the menu, and some only by
// counting it for the reports; a shown button of either sort needs its event bound by the game.
TEST_F(StartScreenWiringTest, TheMenusShowNoButtonWhoseClickGoesNowhere)
{
    struct cPassedOn
    {
        const char* form;
        const char* button;
        const char* event; // null: the click is only counted
    };
    const cPassedOn passedOn[] = {
        {"Main Menu", "start", "on_game"},
        {"Main Menu", "high_score", "on_high_score"},
        {"Main Menu", "help", "on_help"},
        {"Main Menu", "subscribe", nullptr},
        {"Main Menu", "newsletter_hwr", nullptr},
        {"Options Menu", "help", "help"},
        {"Options Menu", "to_main_menu", "back_to_mmenu"},
        {"Options Menu", "subscribe", nullptr},
        {"Options Menu", "newsletter_hwr", nullptr},
    };
    for (const cPassedOn& each : passedOn)
    {
        SCOPED_TRACE(std::string(each.form) + " " + each.button);
        cGameObject* form = GetSceneManager()->GetRoot().FindChild(each.form);
        ASSERT_NE(form, nullptr);
        cGameObject* button = form->FindDescendant(each.button);
        if (!button || !button->IsVisible() || !IsHittableButton(*button))
            continue;
        EXPECT_TRUE(each.event && form->GetEventEntry(each.event)) << "shown, and its click reaches nothing";
    }
}

// The research the player started runs on the game's clock only once the main menu has gone; a research whose time
// is exactly the time passed finishes in that frame.
TEST_F(StartScreenWiringTest, TheResearchClockRunsOnceTheMainMenuHasGone)
{
    const auto& researches = cBuildingLibrary::GetInstance()->GetResearches();
    const auto research = researches.find("hotel_button_0#1");
    ASSERT_NE(research, researches.end());
    const float time = research->second.time;
    ASSERT_GT(time, 1.0f);
    state->m_bResearching = true;
    state->m_researchName = research->first;
    cGameForm* menu = start->GetMainMenu();
    menu->Show();
    game->Update(1.0f);
    EXPECT_EQ(state->m_fResearchTime, 0.0f) << "the clock stands still under the main menu";

    menu->SelectState(cGameForm::STATE_HIDDEN);
    game->Update(1.0f);
    EXPECT_EQ(state->m_fResearchTime, 1.0f);
    EXPECT_TRUE(state->m_bResearching);
    game->Update(time - 1.0f);
    EXPECT_FALSE(state->m_bResearching) << "done when its whole time has passed";
}

} // namespace
