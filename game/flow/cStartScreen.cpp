#include "game/flow/cStartScreen.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/ExitQuestion.h"
#include "game/flow/cGame.h"
#include "game/flow/cInGameMenu.h"
#include "game/flow/cMainMenu.h"
#include "game/flow/cPreviewTour.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/links/cExternalLinks.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelResults.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/cResearchLab.h"
#include "game/flow/research/cResearchScene.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/goals/cGoalsWindow.h"

#include <array>
#include <chrono>
#include <memory>
#include <mutex>

namespace {

const char* const kMenuMusic = "track01menu";
// What the options window plays as it comes and goes.
const char* const kWindowSound = "ingame_menu";
// The options window's own system cursor box, beside the engine's "system_cursor" box when the content has both.
const char* const kSystemCursorBox = "window_options/systemcursor";
const char* const kSystemCursorKey = "system_cursor";

// Taken while the program's statics are made, before main: the start the log's loading times count from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

double SecondsSinceStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

cGameForm* EffectFormOf(const cGame* game)
{
    return game ? game->GetEffectForm() : nullptr;
}

} // namespace

// The cursor manager follows the configuration key, so the choice is kept for the next run as well.
void OnSystemCursorClick(cGameObject* box)
{
    if (!box)
        return;
    const std::string checked = box->GetPropertyString("checked");
    cConfig::GetInstance()->SetText(kSystemCursorKey, BoolToString(checked == "1" || checked == "true"));
}

cStartScreen::cStartScreen(cGameObject* parent) : cLoadingScreen(parent)
{
    GetEventEntry("on_complete") = MakeFunctor(this, &cStartScreen::OnComplete);
    SetMusic(kMenuMusic);
}

cStartScreen::~cStartScreen()
{
    // The stages read this screen's members.
    Stop();
}

float cStartScreen::GetStageTarget(int stage)
{
    // Stage 2 builds the game panel with its in-game menu and the award window and room, 3 the global panel, 4 the
    // level results, 5 the research lab, 6 the level map and the research scene, 7 the main menu.
    static constexpr std::array<float, kStageCount> kTargets = {0.1f, 0.1f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 1.0f};
    if (stage < 0)
        return 0.0f;
    return stage < kStageCount ? kTargets[size_t(stage)] : 1.0f;
}

void cStartScreen::Start()
{
    // The start window has been black since the program began: the first logo's fade from black goes on from there
    // instead of keeping the menu waiting for the time the OpenGL driver took to load.
    AddSplashLogos(true, BuildSplashLogoList(), float(SecondsSinceStart()));
    Resume();
}

void cStartScreen::LoadStage()
{
    const int stage = m_stage++;
    if (stage >= kStageCount)
    {
        LOG_INFO("Loading is done %.3f s after the start: the main menu, the map and the results are built",
                 SecondsSinceStart());
        return SetDone();
    }
    if (stage == 2)
        BuildGamePanel();
    else if (stage == 3)
        BuildGlobalPanel();
    else if (stage == 4)
        BuildLevelResults();
    else if (stage == 5)
        BuildResearchLab();
    else if (stage == 6)
    {
        BuildLevelMap();
        BuildResearchScene();
    }
    else if (stage == kStageCount - 1)
        BuildMainMenu();
    SetStageProgress(GetStageTarget(stage));
}

// On the loading thread: each panel builds itself detached and queues itself under the scene, which adopts it at
// the main thread's next scene update.
void cStartScreen::BuildGamePanel()
{
    m_pGamePanel = new cGamePanel();
    m_pGamePanel->SetEffectForm(EffectFormOf(m_pGame));
    {
        // The panel queued itself under the scene, which may adopt it at any frame now: the goals window adds
        // children to it, so it holds the scene's lock against the main thread's walk of the tree.
        const std::lock_guard<std::recursive_mutex> guard(GetSceneManager()->GetLock());
        auto goals = std::make_unique<cGoalsWindow>(*m_pGamePanel);
        m_pGoals = goals.get();
        m_pGamePanel->SetGoalsWindow(std::move(goals));
    }
    BuildAwards();
}

// The award room first: the window flies its awards into it. Both wait over the screen like the panels.
void cStartScreen::BuildAwards()
{
    cSceneManager* scene = GetSceneManager();
    cGameObject* camera = scene->GetDefaultCamera();
    cGameObject* parent = camera ? camera : &scene->GetRoot();
    m_pAwardRoom = new cAwardRoom(parent);
    auto* window = new cAwardWindow(parent);
    window->SetRoom(m_pAwardRoom);
    m_pGamePanel->SetAwardWindow(window);
}

void cStartScreen::BuildGlobalPanel()
{
    m_pGlobalPanel = new cGlobalPanel(&GetSceneManager()->GetRoot());
    m_pGlobalPanel->SetAwardRoom(m_pAwardRoom);
    if (!m_pGame)
        return;
    m_pGlobalPanel->SetChildEventHandler("menu", "on_click", MakeFunctor(m_pGame, &cGame::OnMainMenu));
    m_pGlobalPanel->SetChildEventHandler("line/bonus/research", "on_click", MakeFunctor(m_pGame, &cGame::OnResearch));
    m_pGlobalPanel->SetEventHandler("on_increase_income", MakeFunctor(m_pGame, &cGame::OnIncreaseIncome));
    // A mini-game's menu button leaves for the main menu as the global panel's does.
    cDialogManager::GetInstance()->SetMainMenuHandler(MakeFunctor(m_pGame, &cGame::OnMainMenu));
}

// On the loading thread, like the panels. The global panel's "line/bonus/research" opens it (the game's
// OnResearch), its "on_back" brings the map back, and the level map's routes are bought here.
void cStartScreen::BuildResearchLab()
{
    m_pResearchLab = new cResearchLab(&GetSceneManager()->GetRoot());
    m_pResearchLab->SetMusic(kMenuMusic);
    m_pResearchLab->SetEffectForm(EffectFormOf(m_pGame));
    if (m_pGame)
        m_pResearchLab->SetEventHandler("on_back", MakeFunctor(m_pGame, &cGame::OnResearchBack));
}

// The city's models stand in the level map's build area and follow the research levels each time the map shows.
void cStartScreen::BuildResearchScene()
{
    m_pResearchScene = new cResearchScene(&GetSceneManager()->GetRoot());
    if (m_pGlobalPanel)
        m_pGlobalPanel->AttachResearchScene(m_pResearchScene);
    if (!m_pLevelMap)
        return;
    m_pResearchScene->SetBuildArea(m_pLevelMap->FindByPath(std::string(cLevelMap::kContainer) + "/build_parent"));
    {
        // The map may already be adopted by the scene, whose walk the new effect must not race.
        const std::lock_guard<std::recursive_mutex> guard(GetSceneManager()->GetLock());
        m_pResearchScene->CreateEffect();
    }
    m_pLevelMap->SetEventHandler("on_run", MakeFunctor(m_pResearchScene, &cResearchScene::BuildCity));
}

// On the loading thread: the menu builds itself and its child forms detached and queues itself under the scene
// root, which adopts it at the main thread's next scene update.
void cStartScreen::BuildMainMenu()
{
    auto* menu = new cMainMenu(m_pGame);
    menu->SetMusic(kMenuMusic);
    SetupPublisherLogos(*menu);
    menu->SetChildEventHandler("menu_board/credits", "on_click", MakeFunctor(menu, &cMainMenu::ShowCredits));
    if (cGameForm* options = menu->GetOptions())
        WireOptions(*options);
    // The screens outlive this screen, which goes once loading is done: they are wired to each other.
    if (m_pGame)
        WireMainMenuToGame(*menu);
    else if (m_pLevelMap)
        menu->SetEventHandler("on_game", MakeFunctor(m_pLevelMap, &cLevelMap::OnPlay));
    m_pMainMenu = menu;
}

void cStartScreen::WireOptions(cGameForm& options)
{
    options.SetAppearSound(kWindowSound);
    options.SetDisappearSound(kWindowSound);
    if (cGameObject* box = options.FindByPath(kSystemCursorBox))
    {
        box->SetEventHandler("on_click", MakeFunctor(&OnSystemCursorClick));
        box->SetProperty("checked", BoolToString(StringToBool(cConfig::GetInstance()->GetText(kSystemCursorKey))));
    }
    if (m_pGamePanel)
        m_pGamePanel->GetInGameMenu()->SetOptionsWindow(&options);
}

void cStartScreen::WireMainMenuToGame(cMainMenu& menu)
{
    menu.SetEventHandler("on_game", MakeFunctor(m_pGame, &cGame::OnGame));
    menu.SetEventHandler("on_change_profile", MakeFunctor(m_pGame, &cGame::OnChangeProfile));
    menu.SetChildEventHandler("main_menu_back/awards", "on_click", MakeFunctor(m_pGame, &cGame::ShowAwardRoom));
}

void cStartScreen::BuildLevelResults()
{
    m_pResults = new cLevelResults(&GetSceneManager()->GetRoot());
}

// On the loading thread: the map reads the location descriptions and queues itself under the scene root.
void cStartScreen::BuildLevelMap()
{
    auto* map = new cLevelMap(&GetSceneManager()->GetRoot());
    map->SetMusic(kMenuMusic);
    map->SetEffectForm(EffectFormOf(m_pGame));
    WireLevelMap(*map);
    m_pLevelMap = map;
}

void cStartScreen::WireLevelMap(cLevelMap& map)
{
    map.SetEventHandler("on_level_run", MakeFunctor(&map, &cLevelMap::StartLevelOf));
    map.SetLevelStarter(m_pLevelStarter);
    map.SetGamePanel(m_pGamePanel);
    map.SetGlobalPanel(m_pGlobalPanel);
    if (m_pResearchLab)
        map.SetEventHandler("on_buy_route", MakeFunctor(m_pResearchLab, &cResearchLab::OnBuyRoute));
    if (m_pGame)
    {
        const std::string bonus = std::string(cLevelMap::kContainer) + "/bonus/";
        map.SetChildEventHandler(bonus + "buy_house", "on_click", MakeFunctor(m_pGame, &cGame::OnBuyHouse));
        map.SetChildEventHandler(bonus + "try_house", "on_click", MakeFunctor(m_pGame, &cGame::OnTryHouse));
    }
    if (!m_pGlobalPanel)
        return;
    // The global panel's start button and bonus buttons become the map's; its arrow points from closed locations.
    map.SetEventHandler("on_click_disabled_level",
                        MakeFunctor(m_pGlobalPanel, &cGlobalPanel::OnClickDisabledLevel));
    if (cGameObject* bonus = m_pGlobalPanel->FindByPath("line/bonus"))
        for (cGameObject* button : bonus->GetChildren())
            map.AddBonusButton(button);
    m_pGlobalPanel->SetChildEventHandler("line/start", "on_click", MakeFunctor(&map, &cLevelMap::OnStartClick));
    m_pGlobalPanel->SetLevelMap(&map);
}

void cStartScreen::OnLoaded()
{
    // The scene loader calls this too, as the splash logos' scene loads before the first stage: a main script made
    // then would lack the functions the screens register as they are built.
    if (!IsDone())
        return;
    // The screens and the main script reach the game on the main thread, whose frame reads them and whose
    // script states the loading thread must not make.
    if (m_pGame)
    {
        m_pGame->SetScreens({m_pGamePanel, m_pResults, m_pMainMenu, m_pLevelMap, m_pResearchLab, m_pGlobalPanel,
                             m_pAwardRoom});
        m_pGame->SetMainScript(cScriptHandle("main"));
    }
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->SetCloseHandler(MakeFunctor(&CloseRequestExit));
}

void cStartScreen::SetPreviewPanels(const std::string& list)
{
    m_previewPanels = cPreviewTour::SplitNames(list);
}

bool cStartScreen::StartPreviewTour()
{
    if (m_previewPanels.empty())
        return false;
    const sPreviewScreens screens{m_pGamePanel,   m_pGoals,         m_pGlobalPanel, m_pAwardRoom,
                                  m_pResearchLab, m_pResearchScene, m_pLevelMap};
    auto* tour = new cPreviewTour(screens, m_previewPanels, &GetSceneManager()->GetRoot());
    if (tour->Start())
        return true;
    tour->RequestDelete();
    return false;
}

void cStartScreen::OnComplete(cGameObject*)
{
    if (StartPreviewTour())
        return;
    if (!m_openLevel.empty() && m_levelOpener)
    {
        LOG_INFO("The location \"%s\" opens instead of the main menu", m_openLevel.c_str());
        return m_levelOpener(m_openLevel, m_pMainMenu);
    }
    if (!m_pMainMenu)
        return;
    LOG_INFO("The main menu shows %.3f s after the start", SecondsSinceStart());
    ShowMainMenu(*m_pMainMenu);
}

void cStartScreen::ShowMainMenu(cGameForm& menu)
{
    menu.Show();
    menu.PlayMotion("working");
    menu.PlayAnimation("working");
    menu.PlayMotion("appear");
    menu.PlayAnimation("appear");
    // Where the play button stands (the logical screen, y up): whole-program tests and the start-up benchmark
    // click where the game says, whatever the menu's layout.
    if (const cGameObject* play = menu.FindDescendant("start"))
    {
        const cVector3 at = play->GetNode().GetWorldPosition();
        LOG_INFO("The main menu's play button is at (%.0f, %.0f)", at.x, at.y);
    }
}
