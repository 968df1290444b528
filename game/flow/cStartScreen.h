#pragma once

#include "engine/forms/loading/cLoadingScreen.h"

#include <functional>
#include <string>
#include <vector>

class cAwardRoom;
class cGame;
class cGamePanel;
class cGoalsWindow;
class cGlobalPanel;
class cResearchLab;
class cResearchScene;
class cLevelMap;
class cLevelResults;
class cLevelStarter;
class cMainMenu;

// The options window's system cursor box: checked ("1" or "true") switches the system cursor on.
void OnSystemCursorClick(cGameObject* box);

// The game's start: the studio's splash logo, then the loading screen while the loading thread builds the game's
// screens stage by stage, each detached and handed to the scene through its re-parent queue; once the bar is full
// and the loading screen has faded out (or, loading done behind the logo, once the logo has), the main menu shows.
// Once loading is done the window's close button asks before the game ends.
class cStartScreen : public cLoadingScreen
{
public:
    // The stages run in order, one per call of the loading thread; the call after the last sets the done flag.
    static constexpr int kStageCount = 8;
    // The share of the work done once the stage has run.
    static float GetStageTarget(int stage);

    explicit cStartScreen(cGameObject* parent);
    ~cStartScreen() override;

    // Builds the screen's scene and the logo chain and starts the loading thread.
    void Start();

    // Null until its stage has run.
    cGameForm* GetMainMenu() const { return m_pMainMenu; }
    cGamePanel* GetGamePanelService() const { return m_pGamePanel; }
    cGlobalPanel* GetGlobalPanel() const { return m_pGlobalPanel; }
    cResearchLab* GetResearchLab() const { return m_pResearchLab; }
    cResearchScene* GetResearchScene() const { return m_pResearchScene; }
    cLevelResults* GetLevelResults() const { return m_pResults; }
    cLevelMap* GetLevelMap() const { return m_pLevelMap; }
    // Where the map hands its chosen location (the game); set before Start, it outlives the map.
    void SetLevelStarter(cLevelStarter* starter) { m_pLevelStarter = starter; }
    // The game whose handlers the screens' events reach and whose fade they share; set before Start, it outlives
    // the screens' events. Without one the screens are wired to each other only.
    void SetGame(cGame* game) { m_pGame = game; }
    // A test hook: once loading is done the screens the list names (separated by commas) show on their own, one
    // after the other, instead of the main menu, so that they can be looked at before a level or the map exists
    // (cPreviewTour).
    void SetPreviewPanels(const std::string& list);
    // A test hook: once loading is done the opener opens the location (with the main menu to come back to)
    // instead of showing the main menu.
    using tLevelOpener = std::function<void(const std::string& location, cGameForm* mainMenu)>;
    void SetOpenLevel(std::string location, tLevelOpener opener)
    {
        m_openLevel = std::move(location);
        m_levelOpener = std::move(opener);
    }
    // The menu's own start: shown with its "working" and "appear" motions and animations; the log states where
    // its play button is.
    static void ShowMainMenu(cGameForm& menu);
    // The next stage to run.
    int GetStage() const { return m_stage; }

protected:
    void LoadStage() override;
    // From here on the window's close button asks first.
    void OnLoaded() override;

private:
    void OnComplete(cGameObject*);
    void BuildGamePanel();
    void BuildAwards();
    void BuildGlobalPanel();
    void BuildResearchLab();
    void BuildResearchScene();
    void BuildMainMenu();
    // The options window's sounds and system cursor box; the in-game menu opens the same window.
    void WireOptions(cGameForm& options);
    // "on_game", "on_change_profile" and the awards button.
    void WireMainMenuToGame(cMainMenu& menu);
    void BuildLevelResults();
    void BuildLevelMap();
    // The map's events and bonus buttons, the global panel's start button and the research lab's routes.
    void WireLevelMap(cLevelMap& map);
    // True when the preview hook names screens and the first of them shows.
    bool StartPreviewTour();

    int m_stage = 0;
    // Built on the loading thread; read on the main thread only once loading is done.
    cGameForm* m_pMainMenu = nullptr;
    cGamePanel* m_pGamePanel = nullptr;
    cGlobalPanel* m_pGlobalPanel = nullptr;
    cGoalsWindow* m_pGoals = nullptr;
    cAwardRoom* m_pAwardRoom = nullptr;
    cResearchLab* m_pResearchLab = nullptr;
    cResearchScene* m_pResearchScene = nullptr;
    cLevelResults* m_pResults = nullptr;
    cLevelMap* m_pLevelMap = nullptr;
    cLevelStarter* m_pLevelStarter = nullptr;
    cGame* m_pGame = nullptr;
    std::vector<std::string> m_previewPanels;
    std::string m_openLevel;
    tLevelOpener m_levelOpener;
};
