#pragma once

#include "engine/forms/cModalForm.h"

#include <string>

// The menu a level opens over itself (scene "in_game_options"): restart the level, go back to the map or to the
// main menu, each after a warning; open the options; close. It does not act on the game itself: it fires
// "on_restart", "on_map" and "on_main_menu" with itself as argument, and its owners bind them. Every show and
// hide plays "ingame_menu".
class cInGameMenu : public cModalForm
{
public:
    static constexpr const char* kScene = "in_game_options";
    static constexpr const char* kSound = "ingame_menu";

    cInGameMenu(std::string name, cGameObject* parent);

    // The main menu's options window, which "options" shows; null until the start screen hands it over.
    void SetOptionsWindow(cGameForm* options) { m_pOptions = options; }

private:
    void BindButtons();
    // The warning question; "yes" calls the handler with a null sender, "no" does nothing.
    static void Warn(const cFunctorRef& onYes);

    void OnRestartClick(cGameObject*);
    void OnRestartConfirmed(cGameObject*);
    // From the button: warns first. From the confirmed warning: leaves for the map.
    void OnMapClick(cGameObject* sender);
    // From the button: warns first. From the confirmed warning: leaves for the main menu.
    void OnMainMenuClick(cGameObject* sender);
    void OnOptionsClick(cGameObject*);
    void OnCloseClick(cGameObject*);

    cFunctorRef& m_onRestart;
    cFunctorRef& m_onMap;
    cFunctorRef& m_onMainMenu;
    cGameObject* m_pMapButton = nullptr;
    cGameObject* m_pMainMenuButton = nullptr;
    cFunctorRef m_mapHandler;
    cFunctorRef m_mainMenuHandler;
    cGameForm* m_pOptions = nullptr;
};
