#pragma once

#include "engine/forms/popups/cPopupForm.h"

class cIncomeBuilding;

// The hover window of an income building (scene "income_popup_1"): its name, level signs and income ("0/full"
// without its sign "plus" while it earns nothing). Follows the building while shown and refreshes every frame.
class cIncomeInfoWindow : public cPopupForm
{
public:
    static constexpr const char* kScene = "income_popup_1";

    // A missing scene is logged; the window then shows nothing.
    cIncomeInfoWindow(cIncomeBuilding& building, cGameObject* parent);

    void Update(float dt) override;
    void Refresh();

private:
    cIncomeBuilding& m_building;
    cGameObject* m_name = nullptr;
    cGameObject* m_income = nullptr;
    cGameObject* m_upgrades[3] = {};
};
