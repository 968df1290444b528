/*
 * Builds and runs page 6 of the game panel, the building context menu. Show finds the page, its
 * sub-pages and its information pages, and creates one cost pop-up per ePopup, anchored above its
 * button. Buildings then bind click handlers and set button visibility by name, and each name
 * resolves to one sub-page. Showing a button shows only its sub-page. OpenPage and ClosePage
 * switch the panel to page 6 and back, and remember the page to return to. ForgetBuilding unbinds
 * a building that goes away.
 */
#include "game/buildings/panel/cBuildingContextMenu.h"

#include "engine/core/cLogger.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cGameObject.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/popups/cCostPopup.h"

#include <iterator>

namespace {

const char* const kSubPages[] = {"buy", "building", "special"};
const char* const kInfoPages[] = {"hotel_info", "rating_info", "income_info", "support_info", "spec_info"};

struct cPopupInfo
{
    cCostPopup::eVariant variant;
    const char* name;
    const char* button;
};

// In the order of ePopup. The buy and the sell pop-up share their object name, as the content expects.
const cPopupInfo kPopups[] = {
    {cCostPopup::UPGRADE, "upgrade", "page_6/building/upgrade"},
    {cCostPopup::DEMOLISH, "demolish", "page_6/building/remove"},
    {cCostPopup::BUY, "repair", "page_6/buy/buy"},
    {cCostPopup::SELL, "repair", "page_6/building/sell"},
};

// The pop-up's anchor becomes the button's own box, so that it stands above the button instead of over its label.
void AnchorOnButton(cPopupForm* popup, cGameObject& button)
{
    // The button's hierarchy is brought up to date first, so that its local box is current when
    // the pop-up anchors to it.
    button.PrepareTree();
    button.UpdateHierarchy(true, false);
    if (popup)
        popup->SetAnchorBox(button.GetNode().GetLocalBox());
}

} // namespace

cBuildingContextMenu::cBuildingContextMenu(cGameObject& panel, cGamePanelService& service)
    : m_panel(panel), m_service(service)
{
}

void cBuildingContextMenu::Show()
{
    m_pPage = m_panel.FindByPath("page_6");
    if (!m_pPage)
        LOG_ERROR("The game panel has no \"page_6\": the building context menu shows nothing");
    // The pop-ups are created even without page 6, so GetPopup still returns a pop-up for every
    // kind.
    CreatePopups();
    for (size_t i = 0; i < SUB_COUNT; ++i)
    {
        m_subPages[i] = m_pPage ? m_pPage->FindChild(kSubPages[i]) : nullptr;
        if (m_pPage && !m_subPages[i])
            LOG_ERROR("The game panel has no \"page_6/%s\": its buttons are left out", kSubPages[i]);
    }
    for (size_t i = 0; i < std::size(kInfoPages); ++i)
        m_infoPages[i] = m_pPage ? m_pPage->FindChild(kInfoPages[i]) : nullptr;
    ::DeselectBuilding();
}

// The pop-ups sit above their buttons; they do not flip at the screen edge.
void cBuildingContextMenu::CreatePopups()
{
    cHintController* hints = m_service.GetHintManager();
    for (size_t i = 0; i < POPUP_COUNT; ++i)
    {
        const cPopupInfo& info = kPopups[i];
        // Pop-ups go under the hint controller when there is one, otherwise under the panel
        // itself.
        auto* popup = new cCostPopup(info.variant, info.name, hints ? static_cast<cGameObject*>(hints) : &m_panel);
        popup->SetAnchorKind(cPopupForm::ANCHOR_MAX_Y);
        popup->SetFlip(false);
        m_popups[i] = popup;
        cGameObject* button = m_panel.FindByPath(info.button);
        // A pop-up whose button is missing stays unanchored and gets no hint target.
        if (!button)
            continue;
        AnchorOnButton(popup, *button);
        if (!hints)
            continue;
        cHintEntry entry;
        entry.target = button;
        entry.fixedPopup = popup;
        // The hint controller shows this fixed pop-up while the pointer rests on the button.
        hints->AddTarget(entry);
    }
}

void cBuildingContextMenu::DeselectBuilding()
{
    ::DeselectBuilding();
}

void cBuildingContextMenu::ForgetBuilding(const cBuilding* building)
{
    for (cGameObject* subPage : m_subPages)
    {
        if (!subPage)
            continue;
        for (cGameObject* button : subPage->GetChildren())
        {
            cFunctorRef& handler = button->GetEventEntry("on_click");
            // A handler is unbound when its functor targets this building's address. This happens
            // on every sub-page, even when the building is not the menu's current one.
            if (handler && handler->GetTarget() == reinterpret_cast<uintptr_t>(building))
                handler = cFunctorRef();
        }
    }
    // Only the menu's own building also closes its pop-ups, hint and page.
    if (building != m_pBuilding)
        return;
    m_pBuilding = nullptr;
    if (cHintController* hints = m_service.GetHintManager())
        hints->HideHint();
    for (cCostPopup* popup : m_popups)
        if (popup)
            popup->Hide();
    HideSubPages();
    ClosePage();
}

cBuildingContextMenu::eSubPage cBuildingContextMenu::SubPageOf(const std::string& name) const
{
    if (name == "buy")
        return SUB_BUY;
    if (m_subPages[SUB_BUILDING] && m_subPages[SUB_BUILDING]->FindChild(name))
        return SUB_BUILDING;
    // Any other name is looked for on "special", even when no sub-page has it; FindButton then
    // returns null.
    return SUB_SPECIAL;
}

cGameObject* cBuildingContextMenu::FindButton(const std::string& name) const
{
    const cGameObject* subPage = m_subPages[SubPageOf(name)];
    return subPage ? subPage->FindChild(name) : nullptr;
}

void cBuildingContextMenu::SetButtonHandler(const std::string& name, const cFunctorRef& handler)
{
    if (cGameObject* button = FindButton(name))
        button->SetEventHandler("on_click", handler);
}

void cBuildingContextMenu::SetButton(const std::string& name, bool visible, bool enabled)
{
    const eSubPage holder = SubPageOf(name);
    cGameObject* button = FindButton(name);
    if (!button)
    {
        LOG_ERROR("The context menu has no button \"%s\" on any of its pages: it is not shown", name.c_str());
        return;
    }
    button->SetEnabled(enabled);
    button->SetVisible(visible);
    // Only the button's sub-page stays visible: setting "upgrade" shows "building" and hides "buy"
    // and "special".
    for (size_t i = 0; i < SUB_COUNT; ++i)
        if (m_subPages[i])
            m_subPages[i]->SetVisible(i == size_t(holder));
}

void cBuildingContextMenu::SetButtonHint(cPopupForm* popup, const std::string& name)
{
    cHintController* hints = m_service.GetHintManager();
    // The first sub-page holding the name, in the order buy, building and special, gets the hint.
    for (cGameObject* subPage : m_subPages)
    {
        cGameObject* button = subPage ? subPage->FindChild(name) : nullptr;
        if (!button)
            continue;
        AnchorOnButton(popup, *button);
        if (hints)
            hints->SetTargetPopup(button, popup, cFunctorRef());
        return;
    }
}

void cBuildingContextMenu::OpenPage()
{
    const int current = m_service.GetCurrentPage();
    bool anyShown = false;
    for (const cGameObject* subPage : m_subPages)
        anyShown = anyShown || (subPage && subPage->IsVisible());
    // With no sub-page shown there is nothing to open, and page 6 gives way to the page before it.
    if (!anyShown)
    {
        if (current == kPage)
            m_service.SelectPage(m_previousPage, true);
        return;
    }
    // When page 6 is already showing, the page to return to is kept, not overwritten with page 6.
    if (current != kPage)
        m_previousPage = current;
    m_service.SelectPage(kPage, true);
}

void cBuildingContextMenu::ClosePage()
{
    if (m_service.GetCurrentPage() == kPage)
        m_service.SelectPage(m_previousPage, true);
}

void cBuildingContextMenu::HideSubPages()
{
    for (cGameObject* subPage : m_subPages)
        if (subPage)
            subPage->SetVisible(false);
    // Each special button is hidden as well, so that a later SetButton shows only the buttons the
    // building sets again.
    if (cGameObject* special = m_subPages[SUB_SPECIAL])
        for (cGameObject* button : special->GetChildren())
            button->SetVisible(false);
}

cGameObject* cBuildingContextMenu::GetInfoPage(const std::string& name) const
{
    // Looks the name up among the known information pages; an unknown name, or a page the scene
    // lacks, gives null.
    for (size_t i = 0; i < std::size(kInfoPages); ++i)
        if (name == kInfoPages[i])
            return m_infoPages[i];
    return nullptr;
}

void cBuildingContextMenu::HideInfoPages()
{
    for (cGameObject* page : m_infoPages)
        if (page)
            page->SetVisible(false);
}

bool cBuildingContextMenu::IsPagePicked() const
{
    // True only while page 6 exists, shows and is picked by the pointer.
    return m_pPage && m_pPage->IsVisible() && m_pPage->IsPicked();
}
