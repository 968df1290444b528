#include "game/flow/cStartScreen.h"

#include "engine/forms/menus/cGameMainMenu.h"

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

// On the loading thread: the menu builds itself and its child forms detached and queues itself under the scene
// root, which adopts it at the main thread's next scene update.
void cStartScreen::BuildMainMenu()
{
    m_pMainMenu = new cGameMainMenu();
}

void cStartScreen::OnComplete(cGameObject*)
{
    if (m_pMainMenu)
        m_pMainMenu->Show();
}
