#pragma once

#include "engine/core/cFunctor.h"

#include <string>

class cBuilding;
class cGameObject;
class cCostPopup;
class cPopupForm;

// The building context menu, a part of the in-game control panel that drives its page 6 ("page_6") for the
// selected building: the sub-pages "buy", "building" and "special" with their buttons, the cost pop-ups over the
// "upgrade", "sell", "remove" and "buy" buttons, and the information pages. The buildings build the real one
// (cBuildingContextMenu); a silent one stands in while the panel or its page is missing.
class cBuildingContextMenuPart
{
public:
    enum ePopup
    {
        POPUP_UPGRADE,
        POPUP_DEMOLISH,
        POPUP_BUY,
        POPUP_SELL,
        POPUP_COUNT,
    };

    virtual ~cBuildingContextMenuPart() = default;

    // No building is selected any more (its context page closes).
    virtual void DeselectBuilding() = 0;

    // The building the menu was opened for, or null.
    virtual cBuilding* GetBuilding() const = 0;
    virtual void SetBuilding(cBuilding* building) = 0;
    // The building goes away: when it is the menu's building, every button handler is dropped, the pop-ups close
    // and the page closes, so nothing the player clicks later reaches it.
    virtual void ForgetBuilding(const cBuilding* building) = 0;

    // Binds the button's "on_click" ("buy" on the sub-page "buy"; else the sub-page "building", then "special").
    virtual void SetButtonHandler(const std::string& name, const cFunctorRef& handler) = 0;
    // Sets the button's visibility and enabled flag and shows only the sub-page that holds it.
    virtual void SetButton(const std::string& name, bool visible, bool enabled) = 0;
    // Makes the pop-up the hover pop-up of the button, anchored to it.
    virtual void SetButtonHint(cPopupForm* popup, const std::string& name) = 0;
    // Shows page 6 when a sub-page is visible; else returns to the page shown before it.
    virtual void OpenPage() = 0;
    // Back to the page shown before page 6, when page 6 is current.
    virtual void ClosePage() = 0;
    // Hides the three sub-pages and the children of the sub-page "special".
    virtual void HideSubPages() = 0;
    // Hides "hotel_info", "rating_info", "income_info", "support_info" and "spec_info".
    virtual void HideInfoPages() = 0;
    // One of those pages, or null while the menu has none of that name.
    virtual cGameObject* GetInfoPage(const std::string& /*name*/) const { return nullptr; }
    // The menu's cost pop-up, or null while the menu has none.
    virtual cCostPopup* GetPopup(ePopup popup) const = 0;
    // Page 6 is shown and the pointer is over it (a click there is the menu's, not the field's).
    virtual bool IsPagePicked() const = 0;
};
