#pragma once

#include "engine/forms/loading/cLoadingScreen.h"

// The game's start: the studio's splash logo, then the loading screen while the loading thread builds the
// screens that exist so far, each detached and handed to the scene through its re-parent queue; when the bar is
// full the main menu's screen shows.
class cStartScreen : public cLoadingScreen
{
public:
    explicit cStartScreen(cGameObject* parent);
    ~cStartScreen() override;

    // Builds the screen's scene and the logo chain and starts the loading thread.
    void Start();

    // Null until its stage has run.
    cGameForm* GetMainMenu() const { return m_pMainMenu; }

protected:
    void LoadStage() override;
    // The window's close button ends the game as usual from here on.
    void OnLoaded() override {}

private:
    void OnComplete(cGameObject*);
    void BuildMainMenu();

    int m_stage = 0;
    // Built on the loading thread; read on the main thread only once loading is done.
    cGameForm* m_pMainMenu = nullptr;
};
