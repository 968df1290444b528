#pragma once

#include "game/buildings/kinds/cBuildingInfoWindow.h"

class cIncomeBuilding;

// The hover window of an income building (scene "income_popup_1"): its name, level signs and income ("0/full"
// without its sign "plus" while it earns nothing).
class cIncomeInfoWindow : public cBuildingInfoWindow
{
public:
    static constexpr const char* kScene = "income_popup_1";

    cIncomeInfoWindow(cIncomeBuilding& building, cGameObject* parent);

    void Refresh() override;

private:
    cIncomeBuilding& m_building;
    cGameObject* m_name = nullptr;
    cGameObject* m_income = nullptr;
};
