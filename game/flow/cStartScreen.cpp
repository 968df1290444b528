#include "game/flow/cStartScreen.h"

#include "engine/forms/FormScenes.h"
#include "engine/scene/cSceneManager.h"

namespace {

// One stage per screen that exists so far; each reports its share of the work.
constexpr int kStageCount = 1;

// The splash logo: its scene and the splash texture put on it.
const cLoadingScreen::tLogoList kLogos = {{"logo_studio", "studio_logo"}};

} // namespace

cStartScreen::cStartScreen(cGameObject* parent) : cLoadingScreen(parent)
{
    GetEventEntry("on_complete") = MakeFunctor(this, &cStartScreen::OnComplete);
}

cStartScreen::~cStartScreen()
{
    // The stages read this screen's members.
    Stop();
}

void cStartScreen::Start()
{
    AddSplashLogos(true, kLogos);
    Resume();
}

void cStartScreen::LoadStage()
{
    switch (m_stage++)
    {
    case 0:
        BuildMainMenu();
        break;
    default:
        break;
    }
    SetStageProgress(float(m_stage) / float(kStageCount));
    if (m_stage >= kStageCount)
        SetDone();
}

// On the loading thread: built detached, attached by the main thread's next scene update.
void cStartScreen::BuildMainMenu()
{
    auto* menu = new cGameForm("main_menu");
    BuildFormFromScene(*menu, "mainmenu");
    m_pMainMenu = menu;
    GetSceneManager()->QueueReparent(menu, &GetSceneManager()->GetRoot());
}

void cStartScreen::OnComplete(cGameObject*)
{
    if (m_pMainMenu)
        m_pMainMenu->Show();
}
