/*
 * Drives a construction page. After loading, each child named after a building type gets the click
 * handler and has its "push" sign hidden. A negative-step update or RefreshPage runs Refresh,
 * which sets each button's visibility, enabled flag, hint and lock from CanAffordBuilding and
 * records whether any button showed. A click hands the button to the panel's placement cursor. The
 * offered names are kept as a string, so button positions are logged only when the offer changes.
 */
#include "game/buildings/panel/cBuildingPage.h"

#include "engine/core/cLogger.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/buildings/panel/cConstructionPage.h"
#include "game/buildings/panel/cPlacementCursorPart.h"

cBuildingPage::cBuildingPage(std::string name, cGameObject* parent) : cGameGeometry(std::move(name), parent)
{
}

void cBuildingPage::RegisterKinds()
{
    cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
    kinds.Register(kKind, cObjectKindRegistry::CreatorOf<cBuildingPage>);
    kinds.Register(cConstructionPage::kKind, cObjectKindRegistry::CreatorOf<cConstructionPage>);
}

void cBuildingPage::OnLoaded()
{
    const cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    for (cGameObject* button : GetChildren())
    {
        // Only buttons whose name is a known type get the handler; other children are not
        // clickable through this page but still lose their push sign.
        if (library->FindBuildingType(button->GetName()))
            button->SetEventHandler("on_click", MakeFunctor(this, &cBuildingPage::OnBuildingButtonClick));
        if (cGameObject* push = button->FindChild("push"))
            push->SetVisible(false);
    }
}

void cBuildingPage::Update(float dt)
{
    if (dt < 0.0f)
        Refresh();
    else
        cGameGeometry::Update(dt);
}

void cBuildingPage::Refresh()
{
    // Reset before the loop so that IsPageAvailable reflects only this refresh: RefreshButton ORs
    // each button's shown flag into it.
    m_bShown = false;
    std::string offered;
    for (cGameObject* button : GetChildren())
    {
        if (button->GetPropertyString("ignore") == "true")
            continue;
        RefreshButton(*button);
        if (button->IsVisible())
            offered += button->GetName() + " ";
    }
    // The offer is a space-joined list (for example "a b " for two shown buttons); an unchanged
    // offer skips the log.
    if (offered == m_offered)
        return;
    m_offered = offered;
    LogOfferedButtons(offered);
}

// Where the offered buttons and the panel's button of this page ("button_N" beside "page_N") are in the logical
// screen: a player's eyes for the whole-program tests.
void cBuildingPage::LogOfferedButtons(const std::string& offered) const
{
    // The page number is the text after the last underscore: "page_6" gives "6" and the tab
    // "button_6". A name without an underscore gives npos + 1 = 0, which is the whole name.
    const std::string number = GetName().substr(GetName().find_last_of('_') + 1);
    const cGameObject* tab = GetParent() ? GetParent()->FindChild("button_" + number) : nullptr;
    const cVector3 tabAt = tab ? tab->GetNode().GetWorldPosition() : cVector3();
    for (const cGameObject* button : GetChildren())
    {
        if (offered.find(button->GetName() + " ") == std::string::npos)
            continue;
        const cVector3 at = button->GetNode().GetWorldPosition();
        LOG_INFO("The construction page \"%s\" (its button at (%.0f, %.0f)) offers \"%s\" at (%.0f, %.0f)",
                 GetName().c_str(), tabAt.x, tabAt.y, button->GetName().c_str(), at.x, at.y);
    }
}

void cBuildingPage::RefreshButton(cGameObject& button)
{
    // The placement cursor disables a page while one of its buttons is pushed, so the push sign is
    // cleared here only while no button on this page is pushed.
    if (IsEnabled())
        if (cGameObject* push = button.FindChild("push"))
            push->SetVisible(false);
    button.PrepareTree();
    const eAffordable affordable = CanAffordBuilding(button.GetName());
    // NotOpened hides the button; any other result shows it, enabled only for Yes.
    const bool shown = affordable != eAffordable::NotOpened;
    button.SetVisible(shown);
    button.SetEnabled(affordable == eAffordable::Yes);
    m_bShown = m_bShown || shown;
    if (cHintController* hints = GetGamePanelService().GetHintManager())
        hints->SetHintEnabled(&button, shown);
    if (cGameObject* lock = button.FindChild("lock"))
        lock->SetVisible(!shown);
}

void cBuildingPage::OnBuildingButtonClick(cGameObject* button)
{
    cPlacementCursorPart& cursor = GetGamePanelService().GetPlacementCursor();
    // Clicking the pushed button again ends placement instead of choosing the type a second time.
    if (button == cursor.GetPushed())
    {
        cursor.End();
        return;
    }
    // Checked again at click time, since supplies may have changed since the last refresh; the
    // refresh then shows the button's current state.
    if (CanAffordBuilding(button->GetName()) != eAffordable::Yes)
    {
        Refresh();
        return;
    }
    DeselectBuilding();
    cursor.Begin(button, cPlacementCursorPart::kBuilding);
    // Begin pushed the button, which disabled its parent (this page); this turns the page back on.
    SetEnabled(true);
}
