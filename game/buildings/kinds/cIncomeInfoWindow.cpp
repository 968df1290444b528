/*
 * Fills an income building's hover window with its name, its income figure and its level signs.
 * The lines are looked up once in the constructor, and Refresh skips any line that was missing.
 */
#include "game/buildings/kinds/cIncomeInfoWindow.h"

#include "game/buildings/kinds/cIncomeBuilding.h"

cIncomeInfoWindow::cIncomeInfoWindow(cIncomeBuilding& building, cGameObject* parent)
    : cBuildingInfoWindow(kScene, building, parent)
    , m_building(building)
    , m_name(FindLine("name"))
    , m_income(FindLine("m"))
{
}

void cIncomeInfoWindow::Refresh()
{
    if (m_name)
        m_name->SetProperty("text_id", m_building.GetName());
    if (m_income)
    {
        const int32_t income = m_building.GetIncome();
        const int32_t full = m_building.GetFullIncome();
        if (cGameObject* plus = m_income->FindChild("plus"))
            plus->SetVisible(income != 0 || full == 0);
        m_income->SetProperty("text", IdleFigure(income, full));
    }
    ShowUpgradeSigns(m_building.GetUpgradeLevel());
}
