#pragma once

#include "engine/scene/cGameObject.h"

#include <memory>
#include <string>
#include <vector>

class cAwardRoom;
class cGameForm;
class cGamePanel;
class cGameState;
class cGlobalPanel;
class cGoalsWindow;
class cLevelMap;
class cResearchLab;
class cResearchScene;

// The screens the start screen built, which a preview shows.
struct sPreviewScreens
{
    cGamePanel* gamePanel = nullptr;
    cGoalsWindow* goals = nullptr;
    cGlobalPanel* globalPanel = nullptr;
    cAwardRoom* awardRoom = nullptr;
    cResearchLab* researchLab = nullptr;
    cResearchScene* researchScene = nullptr;
    cLevelMap* levelMap = nullptr;
};

// A test hook's screens shown on their own once loading is done, instead of the main menu, one after the other: a
// panel ("game_panel", "global_panel", "award_room", "research_lab", "research_scene"), a window over its screen
// ("goals", "award_receive", "level_map_effect"), a mini-game as a script's call would open it ("show_ispy:<scene>",
// "show_game:<scene>") or a dialog ("show_dialog:<scene>"). Each logs that it shows on its own; Tab hides what
// shows and, once it has gone, shows the next, so that one started game can show them all. Without a player, the
// windows that need one get a game state of the tour's own, and the award room holds every award.
class cPreviewTour : public cGameObject
{
public:
    // The hook's value: names separated by commas.
    static std::vector<std::string> SplitNames(const std::string& list);

    cPreviewTour(const sPreviewScreens& screens, std::vector<std::string> names, cGameObject* parent);
    ~cPreviewTour() override;

    // Shows the first name the tour can show; false when it can show none of them.
    bool Start();
    void Update(float dt) override;

private:
    // Shows the names from the next one on until one shows; false when none is left.
    bool ShowNext();
    // True when the name is one of the tour's and it shows.
    bool Show(const std::string& name);
    cGameForm* FindPanel(const std::string& name) const;
    bool OpenMiniGame(const std::string& name) const;
    bool ShowWindow(const std::string& name);
    void ShowSampleGoals();
    void ShowSampleAwards();
    void ShowSampleReveal();
    // A fresh game state of the tour's own, unless a player's is current; null then.
    cGameState* OwnState();
    // Hides every screen that shows; the next name shows once they have all gone, so that it shows on its own.
    void HideShown();
    void FinishHiding();

    sPreviewScreens m_screens;
    std::vector<std::string> m_names;
    size_t m_next = 0;
    std::unique_ptr<cGameState> m_pState;
    std::vector<cGameForm*> m_hiding;
};
