#pragma once

#include "engine/app/shell/cGameInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/graphics/device/cFrameStats.h"
#include "game/flow/map/cLevelStarter.h"
#include "game/level/cLevelResultsScreen.h"

#include <string>

class cAwardRoom;
class cGameForm;
class cGameObject;
class cGamePanel;
class cGlobalPanel;
class cLevelMap;
class cLevelResults;
class cResearchLab;
class cScriptStack;

// The screens the start screen builds; they live in the scene tree, the game only points at them. Null until built.
struct cGameScreens
{
    cGamePanel* gamePanel = nullptr;
    cLevelResults* results = nullptr;
    cGameForm* mainMenu = nullptr;
    cLevelMap* levelMap = nullptr;
    cResearchLab* researchLab = nullptr;
    cGlobalPanel* globalPanel = nullptr;
    cAwardRoom* awardRoom = nullptr;
};

// The game object the frame loop drives: input, the cheat keys, the scene's input dispatch, update and drawing,
// the cursor, the statistics overlay, finished sounds. It also starts a new player's story: the profile manager
// calls OnNewProfile through its hook while this object lives. A completed level reaches the results window
// through it (cLevelResultsScreen).
class cGame : public cGameInterface, public cLevelStarter, public cLevelResultsScreen
{
public:
    cGame();
    ~cGame() override;
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    bool CanRender() override;
    bool Update(float dt) override;
    // While the window is inactive: the scene takes queued objects without time passing; finished sounds go back.
    void PausedTick() override;
    void Render() override;

    // Handed over by the start screen on the main thread once every screen is built; until then the frame runs
    // without the quests and the research clock, which need the main menu.
    void SetScreens(const cGameScreens& screens) { m_screens = screens; }
    const cGameScreens& GetScreens() const { return m_screens; }

    // The frame statistics overlay (off by default; F1 toggles it while cheat mode is on).
    void SetShowStatistics(bool show) { m_showStatistics = show; }
    bool IsShowingStatistics() const { return m_showStatistics; }
    const cFrameStats& GetFrameStats() const { return m_frameStats; }
    // How many seconds of game time pass in a second of the clock (1 unless a whole-program test hurries the game);
    // the input and the cursor keep the real clock.
    void SetClockScale(float scale) { m_clockScale = scale; }

    // The script whose globals the game calls ("on_start" for a new player, "main" as the main menu leaves,
    // "OnBuyHouse", "OnTryHouse"). Until one is set, the script resource "main" is taken on first use.
    void SetMainScript(const cScriptHandle& script) { m_mainScript = script; }
    const cScriptHandle& GetMainScript() const { return m_mainScript; }
    // Calls the main script's Lua global without arguments; a missing script or global is logged and skipped.
    void CallMainScript(const std::string& function);

    // The fade between screens ("effect", scene "shadow", under the scene root): a screen that leaves shows it, and
    // the next one waits while it darkens and hides it. Null without a scene.
    cGameForm* GetEffectForm() const { return m_pEffectForm; }
    // Set once the in-game menu or the global panel led back to the main menu, until the menu's Play.
    bool HasReturnedFromGame() const { return m_bReturnedFromGame; }

    // Handlers the start screen binds to the screens' events (the sender is the object that fired).
    // The main menu's "on_game": the map opens through the map's own Play.
    void OnGame(cGameObject* menu);
    // "on_main_menu" of the in-game menu and the global panel's "menu": the level, the map and the global panel
    // hide, the main menu shows, the player is saved.
    void OnMainMenu(cGameObject*);
    // The global panel's "line/bonus/research": the research lab shows over the map, which refreshes once the
    // lab has gone.
    void OnResearch(cGameObject*);
    // The research lab's "on_back": the map shows again, and with it the global panel.
    void OnResearchBack(cGameObject*);
    // The global panel's "on_increase_income": the map follows the new income.
    void OnIncreaseIncome(cGameObject*);
    // The main menu's "on_change_profile": the menu greets the current player with the figure of that player's
    // gender (its "show_male" or "show_female", played only when it changes), logo and name.
    void OnChangeProfile(cGameObject* menu);
    // The main menu's "main_menu_back/awards".
    void ShowAwardRoom(cGameObject*);
    // The map's "bonus/buy_house" and "bonus/try_house": the main script's "OnBuyHouse" and "OnTryHouse".
    void OnBuyHouse(cGameObject*);
    void OnTryHouse(cGameObject*);

    // A player was just created: it becomes the current one, takes the gender and logo chosen in the text-entry
    // box, and the main script's "on_start" begins its story.
    void OnNewProfile(const std::u16string& name);

    // Opens the location as a new level: the level is made (a closed previous one goes), its "on_level_stop" and
    // the in-game menu's "on_main_menu" come here, the game panel shows, and the level shows once the scene has
    // attached it under the camera. The main menu is where "on_main_menu" returns to (null: nowhere). A location
    // without its scene does not open (logged): the map shows again.
    void StartLevel(const std::string& location, cGameForm* mainMenu);
    cLocationDesc MapDescription(const std::string& location) const;
    // The level map's chosen location, with the map's description of it; "on_main_menu" returns to the main menu
    // a previous start named.
    void StartLevel(const std::string& location, const cLocationDesc& description) override;

    // The script function "load_level": the current level hides and the location's level is made as the map's
    // location would be (the map's description of it, the defaults without a map). A location without its scene
    // leaves the current level playing.
    void LoadLevel(const std::string& location);

    // --- cLevelResultsScreen: the start screen's results window; nothing while it is not built.
    void PrepareResults(const cLocationDesc& location, const cFunctorRef& onClose) override;
    void ShowResults() override;

private:
    // The level was left ("on_level_stop"): the location is remembered, the research reopened, the level hidden
    // and the player saved; the level map shows again (the main menu when there is no map).
    void OnLevelStop(cGameObject* level);
    // Shows the attached level; a level that could never be completed is left at once, with a message.
    void OnLevelAttached(cGameObject* level);
    void ShowMainMenu();
    // Between levels: the level map, or the main menu in a game without one.
    void ShowMapOrMainMenu();
    // F1, F9 and F7 on their press edge, only while cheat mode is on.
    void PollCheatKeys();
    // The research the player started runs on the game's clock, wherever the player is.
    void AdvanceRunningResearch(float dt);
    // The script function "set_tech"(name, flag): opens the research of that name for the current player.
    void OnSetTech(cScriptStack* stack);
    void RegisterScriptFunctions(bool on);
    void BuildEffectForm();
    // The global panel is usable only while the research lab is away.
    void EnableGlobalPanel();
    // A player is current and the main menu is built and away: the player's quests and research clock run.
    bool IsPlayerBeyondTheMenu() const;
    // The quests, the running research and the map's refresh once the research lab has gone.
    void RunPlayerClocks(float dt);
    void RefreshMapOnceTheLabHasGone();

    cFrameStats m_frameStats;
    bool m_showStatistics = false;
    float m_clockScale = 1.0f;
    cGameScreens m_screens;
    // The gender whose figure the main menu last showed (1 male, 0 female).
    bool m_bLastShownMale = false;
    cScriptHandle m_mainScript;
    // Lives under the scene root for the whole run once built.
    cGameForm* m_pEffectForm = nullptr;
    bool m_bReturnedFromGame = false;
    bool m_bMapRefreshPending = false;
    // The completed level's end, for a game without a results window.
    cFunctorRef m_resultsClosed;
};
