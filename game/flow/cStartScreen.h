#pragma once

#include "engine/forms/loading/cLoadingScreen.h"

// The game's start: the studio's splash logo, then the loading screen while the loading thread builds the game's
// screens stage by stage, each detached and handed to the scene through its re-parent queue; when the bar is full
// the main menu shows. Once loading is done the window's close button asks before the game ends.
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
    // The next stage to run.
    int GetStage() const { return m_stage; }

protected:
    void LoadStage() override;
    // From here on the window's close button asks first.
    void OnLoaded() override;

private:
    void OnComplete(cGameObject*);
    void BuildMainMenu();

    int m_stage = 0;
    // Built on the loading thread; read on the main thread only once loading is done.
    cGameForm* m_pMainMenu = nullptr;
};
