#pragma once

#include "game/buildings/panel/cBuildingContextMenuPart.h"

class cGameObject;
class cGamePanelService;

// The building context menu of the game panel: its page 6 ("page_6") with the sub-pages "buy", "building" and
// "special", the cost pop-ups over "building/upgrade", "building/sell", "building/remove" and "buy/buy", and the
// information pages of the selected building. The buildings fill it (SetButtonHandler, SetButton, SetButtonHint)
// and open or close the page; the page shown before page 6 comes back when it closes.
//
// A building that goes away is forgotten (ForgetBuilding): every button bound to it is unbound, and when it was
// the menu's building its pop-ups and page close. A part of page 6 the scene lacks is logged once and skipped.
class cBuildingContextMenu : public cBuildingContextMenuPart
{
public:
    static constexpr int kPage = 6;

    // `panel` is the game panel's scene object, `service` the same panel's service.
    cBuildingContextMenu(cGameObject& panel, cGamePanelService& service);

    // The one-time set-up: the pop-ups under the panel's hint controller, the sub-pages and information pages.
    void Show();

    void DeselectBuilding() override;
    cBuilding* GetBuilding() const override { return m_pBuilding; }
    void SetBuilding(cBuilding* building) override { m_pBuilding = building; }
    void ForgetBuilding(const cBuilding* building) override;
    void SetButtonHandler(const std::string& name, const cFunctorRef& handler) override;
    void SetButton(const std::string& name, bool visible, bool enabled) override;
    void SetButtonHint(cPopupForm* popup, const std::string& name) override;
    void OpenPage() override;
    void ClosePage() override;
    void HideSubPages() override;
    void HideInfoPages() override;
    cGameObject* GetInfoPage(const std::string& name) const override;
    cCostPopup* GetPopup(ePopup popup) const override { return m_popups[popup]; }
    bool IsPagePicked() const override;


private:
    enum eSubPage
    {
        SUB_BUY,
        SUB_BUILDING,
        SUB_SPECIAL,
        SUB_COUNT,
    };

    void CreatePopups();
    // The sub-page that holds the button: "buy" for "buy", else "building" when it has it, else "special".
    eSubPage SubPageOf(const std::string& name) const;
    cGameObject* FindButton(const std::string& name) const;

    cGameObject& m_panel;
    cGamePanelService& m_service;
    cGameObject* m_pPage = nullptr;
    cCostPopup* m_popups[POPUP_COUNT] = {};
    cGameObject* m_infoPages[5] = {};
    cGameObject* m_subPages[SUB_COUNT] = {};
    int m_previousPage = 0;
    cBuilding* m_pBuilding = nullptr;
};
