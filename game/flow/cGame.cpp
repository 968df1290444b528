#include "game/flow/cGame.h"

#include "engine/app/input/cInputManager.h"
#include "engine/app/analytics/cPlayTimeReporter.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/core/CheckedNumbers.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/cheats/cCheatManager.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/cInGameMenu.h"
#include "game/flow/cStartScreen.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelResults.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/ResearchRules.h"
#include "game/flow/research/cResearchLab.h"
#include "game/level/cLevel.h"
#include "game/level/cTaskScript.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cGameState.h"
#include "platform/window/KeyCodes.h"

#include <string>
#include <utility>

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 2000.0f;
constexpr const char* kMainScript = "main";
constexpr const char* kEffectName = "effect";
constexpr const char* kEffectScene = "shadow";
constexpr int32_t kCheatMoney = 1000000;
constexpr int32_t kCheatResearchPoints = 100;
const char* const kLocationBrokenTitle = "location_broken_title";
const char* const kLocationBrokenText = "location_broken_text";

// Last in the frame: voices that ended (the service thread stops them) go back to the sound system.
void CollectFinishedSounds()
{
    if (cSoundManager::IsCreated())
        cSoundManager::GetInstance()->CollectFinished();
}

// The level's panel goes with the level, whichever way the player leaves it.
void HideGamePanel()
{
    if (auto* panel = cGamePanel::GetInstalled())
        panel->Hide();
}

// The play-time reporter has no scene to run in yet, so the frame drives it.
void UpdatePlayTimeReporter(float dt)
{
    if (!cReportingAPI::IsCreated())
        return;
    if (cPlayTimeReporter* reporter = cReportingAPI::GetInstance()->GetPlayTimeReporter())
        reporter->Update(dt);
}

// Only what shows goes: a hidden form told to hide plays its disappear again, and the map's would start a fade.
void HideIfShown(cGameForm* form)
{
    if (form && form->IsVisible() && form->GetState() != cGameForm::STATE_DISAPPEAR)
        form->Hide();
}

// The quests run beside the map and the levels: not under a story dialog, the fade between screens or a panel on
// its way in or out, and while a level exists only in its working state (not while it fades in or out).
bool QuestsMayRun(const cGameForm* effect)
{
    if (effect && effect->IsVisible())
        return false;
    if (const cLevel* level = cLevel::GetCurrent(); level && level->GetState() != cGameForm::STATE_WORKING)
        return false;
    if (cDialogManager::IsStoryWindowOpen())
        return false;
    const cGlobalPanel* panel = cGlobalPanel::GetCurrent();
    return panel && panel->GetState() != cGameForm::STATE_APPEAR && panel->GetState() != cGameForm::STATE_DISAPPEAR;
}

void HideCurrentLevel()
{
    if (cLevel* level = cLevel::GetCurrent(); level && level->GetState() != cGameForm::STATE_HIDDEN)
        level->Hide();
}

// A location opens only with its scene: without one its level would be an empty field with nothing to play.
bool HasLocationScene(const cSceneTreeHandle& scene, const std::string& location)
{
    if (scene && scene->GetScene())
        return true;
    LOG_ERROR("The location \"%s\" has no scene: it does not open", location.c_str());
    return false;
}

// Buttons fire their events into game handlers before the scene moves on.
void DispatchSceneInput(cSceneManager* scene)
{
    const cVector3 mouse = InputEdges::GetMousePosition();
    scene->PublishScreenPickRay(mouse.x, mouse.y);
    scene->ProcessInput();
}

// The look a new player chose in the text-entry box, when the box offers the choice: "male" checked or not, and
// the number of the logo, wherever they stand in the box's window. A box without those controls leaves the
// player's defaults, and so does a logo that is no number of a logo the game has.
void ReadNewPlayerLook(cGameState& state)
{
    cEditMessageBox* box = GetEditBox();
    cGameObject* window = box ? box->FindChild("window_profile_small_q") : nullptr;
    if (!window)
        return;
    if (cGameObject* male = window->FindDescendant("male"))
        state.m_bMale = male->GetPropertyString("checked") == "true";
    if (cGameObject* logo = window->FindDescendant("logo"))
        state.m_nLogo = CheckedIntText({"edit_box", "logo/logo"}, logo->GetPropertyString("logo"),
                                       GameLimits::kLogo, state.m_nLogo);
}

// The window is titled "Loading..." until the game's texts are read; then it carries the game's own name.
void ShowGameTitle()
{
    if (!cTextManager::IsCreated() || !cWin32Application::IsCreated())
        return;
    const std::u16string& title = cTextManager::GetInstance()->GetText("game_title");
    if (!title.empty())
        cWin32Application::GetInstance()->SetTitle(title);
}

} // namespace

cGame::cGame() : m_frameStats(kScreenWidth, kScreenHeight, kNear, kFar, cVector3{0.0f, 0.0f, 0.0f})
{
    // Scripts the game calls need their server.
    cScriptServer::GetInstance();
    cProfileManager::GetInstance()->GetHooks().onNewProfile = [this](const std::u16string& name) {
        OnNewProfile(name);
    };
    cProfileManager::GetInstance()->SetProfileInfoHandler(MakeFunctor(&cGameState::HideInfo));
    BuildEffectForm();
    RegisterScriptFunctions(true);
    cTaskScript::GetInstance()->SetLevelLoader([this](const std::string& location) { LoadLevel(location); });
    LevelResultsScreenSlot().Set(this);
    ShowGameTitle();
}

void cGame::BuildEffectForm()
{
    if (!cSceneManager::IsCreated())
        return;
    m_pEffectForm = new cGameForm(kEffectName, &GetSceneManager()->GetRoot());
    // Without its scene the fade ends at once: the screens still change, only without darkening.
    if (!BuildFormFromScene(*m_pEffectForm, kEffectScene))
        LOG_ERROR("The fade's scene \"%s\" is missing: screens change without it", kEffectScene);
}

cGame::~cGame()
{
    // Scripts that outlive the game object must not call into it.
    RegisterScriptFunctions(false);
    if (cTaskScript::IsCreated())
        cTaskScript::GetInstance()->SetLevelLoader(nullptr);
    LevelResultsScreenSlot().ResetIf(this);
    // The profile manager may outlive the game object; its hook must not call a destroyed one.
    if (cProfileManager::IsCreated())
        cProfileManager::GetInstance()->GetHooks().onNewProfile = nullptr;
}

bool cGame::CanRender()
{
    return cGraphics::IsCreated() && cGraphics::GetInstance()->IsDeviceReady();
}

bool cGame::Update(float dt)
{
    // The statistics run whether or not the overlay is drawn.
    m_frameStats.Update(dt);
    EnableGlobalPanel();
    // Input first: every later step of the frame must see the same keyboard and mouse state.
    if (cInputManager::IsCreated())
        cInputManager::GetInstance()->Update(dt);
    UpdatePlayTimeReporter(dt);
    // Only game time runs faster under the test clock; input and the cursor keep the real one.
    const float gameStep = dt * m_clockScale;
    if (IsPlayerBeyondTheMenu())
        RunPlayerClocks(gameStep);
    PollCheatKeys();
    if (cSceneManager::IsCreated())
    {
        cSceneManager* scene = cSceneManager::GetInstance();
        DispatchSceneInput(scene);
        // The income runs on the map's clock whether or not the panel shows.
        if (cGlobalPanel* panel = cGlobalPanel::GetCurrent())
            panel->Tick(gameStep);
        // Queued re-parenting, deletions, the update walk and the hierarchy refresh.
        scene->Update(gameStep);
    }
    if (cCursorManager::IsCreated())
        cCursorManager::GetInstance()->Update(dt);
    CollectFinishedSounds();
    return true;
}

bool cGame::IsPlayerBeyondTheMenu() const
{
    return m_screens.mainMenu && !m_screens.mainMenu->IsVisible() && cGameState::GetCurrent();
}

void cGame::RunPlayerClocks(float dt)
{
    if (cSceneManager::IsCreated() && QuestsMayRun(m_pEffectForm))
        GetSceneManager()->GetQuests().Update(dt);
    AdvanceRunningResearch(dt);
    RefreshMapOnceTheLabHasGone();
}

void cGame::AdvanceRunningResearch(float dt)
{
    cGameState* state = cGameState::GetCurrent();
    if (!cBuildingLibrary::IsCreated())
        return;
    if (!AdvanceResearch(*state, cBuildingLibrary::GetInstance()->GetResearches(), dt))
        return;
    LOG_INFO("The research \"%s\" is finished", state->m_researchName.c_str());
    if (cLevelMap* map = m_screens.levelMap)
        map->Refresh();
}

void cGame::EnableGlobalPanel()
{
    cGlobalPanel* panel = cGlobalPanel::GetCurrent();
    if (panel && m_screens.researchLab)
        panel->SetEnabled(!m_screens.researchLab->IsVisible());
}

void cGame::RefreshMapOnceTheLabHasGone()
{
    const cResearchLab* lab = m_screens.researchLab;
    if (!m_bMapRefreshPending || !lab || lab->GetState() == cGameForm::STATE_APPEAR ||
        lab->GetState() == cGameForm::STATE_WORKING)
        return;
    m_bMapRefreshPending = false;
    if (cLevelMap* map = m_screens.levelMap)
        map->Refresh();
}

void cGame::PollCheatKeys()
{
    if (!IsCheatModeEnabled())
        return;
    if (InputEdges::WasKeyPressed(KeyCode::F1))
        m_showStatistics = !m_showStatistics;
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // Pressed often enough, the additions stop at the counters' limits rather than wrap to a debt.
    if (InputEdges::WasKeyPressed(KeyCode::F9))
        state->GetLedger().AddMoney(kCheatMoney);
    if (InputEdges::WasKeyPressed(KeyCode::F7))
        state->GetPurse().Add(cPurse::eItem::ResearchPoints, kCheatResearchPoints);
}

void cGame::PausedTick()
{
    // Screens the loading thread queued still arrive while the window is inactive; nothing moves on.
    if (cSceneManager::IsCreated())
        cSceneManager::GetInstance()->Update(0.0f);
    CollectFinishedSounds();
}

void cGame::Render()
{
    // A lost device draws nothing until the reset that reactivation brings.
    if (!CanRender())
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    if (cSceneManager::IsCreated())
        cSceneManager::GetInstance()->Render();
    // The software cursor over the finished scene.
    if (cCursorManager::IsCreated())
        cCursorManager::GetInstance()->Render();
    // Last before the frame is presented, so it counts everything else the frame drew.
    if (m_showStatistics)
        m_frameStats.Draw();
    graphics->EndFrame();
}

void cGame::OnNewProfile(const std::u16string& name)
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->SelectProfile(name);
    cGameState* state = cGameState::GetCurrent();
    if (!state || profiles->GetCurrentProfileName() != name)
    {
        LOG_ERROR("The new player %s could not be made current; the story does not start", ToUtf8(name).c_str());
        return;
    }
    ReadNewPlayerLook(*state);
    CallMainScript("on_start");
}

void cGame::CallMainScript(const std::string& function)
{
    if (!m_mainScript)
        m_mainScript = cScriptHandle(kMainScript);
    cScriptInterface* script = m_mainScript ? m_mainScript->GetInterface() : nullptr;
    if (!script)
    {
        LOG_ERROR("The main script is missing: its \"%s\" is not called", function.c_str());
        return;
    }
    script->CallFunction(function);
}

void cGame::RegisterScriptFunctions(bool on)
{
    if (!cScriptServer::IsCreated())
        return;
    cScriptServer::GetInstance()->RegisterFunction("set_tech", on ? MakeFunctor(this, &cGame::OnSetTech) : cFunctorRef());
}

void cGame::StartLevel(const std::string& location, cGameForm* mainMenu)
{
    m_screens.mainMenu = mainMenu;
    StartLevel(location, MapDescription(location));
}

// The map's description of the location (its research points, its income), as a start from the map has it.
cLocationDesc cGame::MapDescription(const std::string& location) const
{
    auto* map = dynamic_cast<cLevelMap*>(GetSceneManager()->GetRoot().FindChild(cLevelMap::kName));
    return map ? map->GetDescription(location) : cLocationDesc::ForLocation(location);
}

void cGame::StartLevel(const std::string& location, const cLocationDesc& description)
{
    // Held while the level is built from it, so that it is read once.
    const cSceneTreeHandle locationScene(location);
    // The map has gone as the location was chosen: it comes back rather than leave the player before nothing.
    if (!HasLocationScene(locationScene, location))
        return ShowMapOrMainMenu();
    auto* level = new cLevel(location, description);
    level->SetEffectForm(m_pEffectForm);
    level->SetEventHandler("on_level_stop", MakeFunctor(this, &cGame::OnLevelStop));
    if (auto* panel = cGamePanel::GetInstalled())
    {
        panel->GetInGameMenu()->SetEventHandler("on_main_menu", MakeFunctor(this, &cGame::OnMainMenu));
        panel->Show();
        panel->SetLocation(description);
    }
    cSceneManager* scene = GetSceneManager();
    cGameObject* camera = scene->GetDefaultCamera();
    scene->QueueReparent(level, camera ? camera : &scene->GetRoot(), MakeFunctor(this, &cGame::OnLevelAttached));
    LOG_INFO("The level \"%s\" is made", location.c_str());
}

void cGame::LoadLevel(const std::string& location)
{
    // A location that cannot open leaves the level that plays alone.
    const cSceneTreeHandle scene(location);
    if (!HasLocationScene(scene, location))
        return;
    HideCurrentLevel();
    StartLevel(location, MapDescription(location));
}

// A level whose script is missing, empty or sets no goals would show an empty resort the player can never leave
// with a result: the player goes back to the map and is told, and the log names the file.
void cGame::OnLevelAttached(cGameObject* object)
{
    auto* level = static_cast<cLevel*>(object);
    level->Show();
    LOG_INFO("The level \"%s\" shows", level->GetName().c_str());
    const std::string cause = level->WhyItCannotEnd();
    if (cause.empty())
        return;
    LOG_ERROR("The location \"%s\" could never be completed: %s; the player goes back to the map",
              level->GetName().c_str(), cause.c_str());
    OnLevelStop(level);
    const cTextManager* texts = cTextManager::GetInstance();
    ShowMessageBox(texts->GetText(kLocationBrokenTitle), texts->GetText(kLocationBrokenText));
}

void cGame::OnLevelStop(cGameObject* level)
{
    if (cGameState* state = cGameState::GetCurrent())
    {
        state->m_lastLocation = level->GetName();
        state->InitResearchLevels();
    }
    static_cast<cLevel*>(level)->Hide();
    // The panel goes with the level, its goals and its page's strip with it, so nothing of it covers the map.
    HideGamePanel();
    ShowMapOrMainMenu();
    if (cGameState* state = cGameState::GetCurrent())
        state->Save();
}

void cGame::ShowMapOrMainMenu()
{
    if (auto* map = dynamic_cast<cLevelMap*>(GetSceneManager()->GetRoot().FindChild(cLevelMap::kName)))
        map->Show();
    else
        ShowMainMenu();
}

void cGame::OnGame(cGameObject* menu)
{
    m_bReturnedFromGame = false;
    if (cLevelMap* map = m_screens.levelMap)
        map->OnPlay(menu);
}

void cGame::PrepareResults(const cLocationDesc& location, const cFunctorRef& onClose)
{
    m_resultsClosed = onClose;
    cLevelResults* results = cLevelResults::GetCurrent();
    if (!results)
        return;
    results->SetDescription(location);
    results->SetEventHandler("on_close", onClose);
}

// Without the window the level would stay frozen with no way out: it ends at once instead.
void cGame::ShowResults()
{
    if (cLevelResults* results = cLevelResults::GetCurrent())
    {
        results->Show();
        return;
    }
    LOG_ERROR("The results window is not built: the completed level ends without showing its results");
    InvokeFunctor(std::exchange(m_resultsClosed, cFunctorRef()), 0);
}

void cGame::OnMainMenu(cGameObject*)
{
    m_bReturnedFromGame = true;
    GetSceneManager()->GetQuests().HideAll();
    HideCurrentLevel();
    HideGamePanel();
    HideIfShown(m_screens.levelMap);
    HideIfShown(cGlobalPanel::GetCurrent());
    ShowMainMenu();
    if (cGameState* state = cGameState::GetCurrent())
        state->Save();
}

void cGame::ShowMainMenu()
{
    cGameForm* menu = m_screens.mainMenu;
    if (!menu)
        return;
    cStartScreen::ShowMainMenu(*menu);
    LOG_INFO("The main menu shows again");
}

void cGame::OnResearch(cGameObject*)
{
    cResearchLab* lab = m_screens.researchLab;
    if (!lab)
    {
        LOG_ERROR("There is no research lab to open");
        return;
    }
    GetSceneManager()->GetQuests().HideAll();
    lab->Show();
    HideIfShown(m_screens.levelMap);
    m_bMapRefreshPending = true;
    LOG_INFO("The research lab opens");
}

void cGame::OnResearchBack(cGameObject*)
{
    if (cLevelMap* map = m_screens.levelMap)
        map->Show();
    LOG_INFO("The research lab closes; the map shows again");
}

void cGame::OnIncreaseIncome(cGameObject*)
{
    if (cLevelMap* map = m_screens.levelMap)
        map->Refresh();
}

void cGame::OnChangeProfile(cGameObject* menu)
{
    const cGameState* state = cGameState::GetCurrent();
    if (!menu || !state)
        return;
    if (state->m_bMale != m_bLastShownMale)
    {
        m_bLastShownMale = state->m_bMale;
        const char* figure = state->m_bMale ? "show_male" : "show_female";
        menu->PlayMotion(figure);
        menu->PlayAnimation(figure);
    }
    if (cGameObject* logo = menu->FindChild("logo"))
        logo->SetProperty("logo", std::to_string(state->m_nLogo));
    if (cGameObject* name = menu->FindChild("name"))
        name->SetProperty("text", ToUtf8(cProfileManager::GetInstance()->GetCurrentProfileName()));
}

void cGame::ShowAwardRoom(cGameObject*)
{
    if (m_screens.awardRoom)
        m_screens.awardRoom->Show();
}

void cGame::OnBuyHouse(cGameObject*)
{
    CallMainScript("OnBuyHouse");
}

void cGame::OnTryHouse(cGameObject*)
{
    CallMainScript("OnTryHouse");
}

void cGame::OnSetTech(cScriptStack* stack)
{
    std::string name;
    stack->GetString(1, name);
    cGameState* state = cGameState::GetCurrent();
    if (!state)
    {
        LOG_WARNING("set_tech(\"%s\"): there is no current player; nothing is opened", name.c_str());
        return;
    }
    // The second argument (a flag) is read by nobody.
    state->EnableResearch(name);
    if (cLevelMap* map = m_screens.levelMap)
        map->Refresh();
}
