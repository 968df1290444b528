/*
 * Fills an income construction button's info panel with the building type's income, looked up
 * again each time the panel is filled.
 */
#include "game/buildings/popups/cIncomeButtonPopup.h"

#include "game/buildings/cBuildingLibrary.h"

cIncomeButtonPopup::cIncomeButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel)
    : cInfoButtonPopup(typeName, kScene, parent, infoPanel)
{
}

void cIncomeButtonPopup::FillInfo(cGameObject& info)
{
    const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(GetBuildingType());
    if (cGameObject* income = info.FindChild("income"))
        income->SetProperty("text", std::to_string(type ? type->m_income : 0));
}
