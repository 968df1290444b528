/*
 * Shows the credits as a modal form built from its scene, closes it on a press of mouse button 0,
 * and hands the main menu's logo away as the window appears and back as it starts to disappear.
 */
#include "game/flow/cCreditsWindow.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/input/InputEdges.h"
#include "game/flow/cMainMenu.h"

cCreditsWindow::cCreditsWindow(cGameObject* mainMenu, cGameObject* parent)
    : cModalForm(kName, parent), m_pMainMenu(mainMenu)
{
    if (!BuildFormFromScene(*this, kName))
        LOG_ERROR("The credits' scene \"%s\" is missing: the credits window stays empty", kName);
}

bool cCreditsWindow::OnInput()
{
    // The state check keeps a click during the fade-out from starting Hide again.
    if (InputEdges::WasMousePressed(0) && GetState() != STATE_DISAPPEAR)
        Hide();
    return cModalForm::OnInput();
}

void cCreditsWindow::OnStateChanged(uint32_t state)
{
    if (state == STATE_APPEAR)
        LOG_INFO("The credits show");
    else if (state == STATE_HIDDEN || state == STATE_CLOSED)
        LOG_INFO("The credits close");
    // The log lines come first, so they are written even without a menu.
    if (!m_pMainMenu)
        return;
    if (state == STATE_APPEAR)
        SwitchMenuLogo(false, *m_pMainMenu);
    else if (state == STATE_DISAPPEAR)
        SwitchMenuLogo(true, *m_pMainMenu);
}
