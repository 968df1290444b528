/*
 * Builds the in-game menu from its scene and binds the window's buttons. Map and main-menu clicks
 * reach their handlers twice: first from the button, which asks for confirmation, then from the
 * confirmed question with a null sender, which leaves. Every quest form hides before either way
 * out.
 */
#include "game/flow/cInGameMenu.h"

#include "engine/core/cLogger.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"

#include <utility>

namespace {

const char* const kWindow = "window_options";

void HideQuestForms()
{
    GetSceneManager()->GetQuests().HideAll();
}

} // namespace

// The event entries are references into the form's own event table; the two handlers are kept as
// members so that the question can call the same functor back.
cInGameMenu::cInGameMenu(std::string name, cGameObject* parent)
    : cModalForm(std::move(name), parent), m_onRestart(GetEventEntry("on_restart")), m_onMap(GetEventEntry("on_map")),
      m_onMainMenu(GetEventEntry("on_main_menu")), m_mapHandler(MakeFunctor(this, &cInGameMenu::OnMapClick)),
      m_mainMenuHandler(MakeFunctor(this, &cInGameMenu::OnMainMenuClick))
{
    SetAppearSound(kSound);
    SetDisappearSound(kSound);
    BuildFormFromScene(*this, kScene);
    // Binding needs the scene's children, so it runs only after the form is built.
    BindButtons();
}

void cInGameMenu::BindButtons()
{
    cGameObject* window = FindChild(kWindow);
    if (!window)
    {
        // Without the window no button is bound and both button pointers stay null.
        LOG_ERROR("The in-game menu's scene \"%s\" has no \"%s\": its buttons do nothing", kScene, kWindow);
        return;
    }
    // The buttons are kept to tell a click from a confirmation: a click's sender matches the
    // button, the question's null sender does not.
    m_pMapButton = window->FindChild("map");
    m_pMainMenuButton = window->FindChild("to_main_menu");
    const std::string prefix = std::string(kWindow) + "/";
    SetChildEventHandler(prefix + "restart", "on_click", MakeFunctor(this, &cInGameMenu::OnRestartClick));
    SetChildEventHandler(prefix + "map", "on_click", m_mapHandler);
    SetChildEventHandler(prefix + "to_main_menu", "on_click", m_mainMenuHandler);
    SetChildEventHandler(prefix + "options", "on_click", MakeFunctor(this, &cInGameMenu::OnOptionsClick));
    SetChildEventHandler(prefix + "close", "on_click", MakeFunctor(this, &cInGameMenu::OnCloseClick));
}

void cInGameMenu::Warn(const cFunctorRef& onYes)
{
    ShowQuestionBox(LocalizedText("warning_title"), LocalizedText("warning_message"), onYes, cFunctorRef());
}

void cInGameMenu::OnRestartClick(cGameObject*)
{
    Warn(MakeFunctor(this, &cInGameMenu::OnRestartConfirmed));
}

void cInGameMenu::OnRestartConfirmed(cGameObject*)
{
    FireEntry(m_onRestart);
    Hide();
}

void cInGameMenu::OnMapClick(cGameObject* sender)
{
    // A click on "map" has the map button as sender and opens the question; its "yes" calls
    // m_mapHandler with null, which skips this branch and leaves.
    if (sender && sender == m_pMapButton)
        return Warn(m_mapHandler);
    HideQuestForms();
    // The map's owner sees the menu still shown; it hides afterwards.
    FireEntry(m_onMap);
    Hide();
}

void cInGameMenu::OnMainMenuClick(cGameObject* sender)
{
    if (sender && sender == m_pMainMenuButton)
        return Warn(m_mainMenuHandler);
    HideQuestForms();
    // Unlike the map path, the menu hides before firing, so the owner sees it already hidden.
    Hide();
    FireEntry(m_onMainMenu);
}

void cInGameMenu::OnOptionsClick(cGameObject*)
{
    // Until SetOptionsWindow runs there is no options window; the click is logged and ignored.
    if (!m_pOptions)
    {
        LOG_ERROR("The in-game menu has no options window yet");
        return;
    }
    m_pOptions->Show();
}

void cInGameMenu::OnCloseClick(cGameObject*)
{
    Hide();
}
