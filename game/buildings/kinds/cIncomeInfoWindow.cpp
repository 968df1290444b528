#include "game/buildings/kinds/cIncomeInfoWindow.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "game/buildings/kinds/InfoWindowParts.h"
#include "game/buildings/kinds/cIncomeBuilding.h"

cIncomeInfoWindow::cIncomeInfoWindow(cIncomeBuilding& building, cGameObject* parent)
    : cPopupForm(kScene, parent), m_building(building)
{
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kInfoWindowDepth)));
    if (!BuildFormFromScene(*this, kScene))
    {
        LOG_ERROR("The income window needs the scene \"%s\", which is missing: it shows nothing", kScene);
        return;
    }
    const cGameObject* back = FindChild("back");
    m_name = FindIn(back, "name");
    m_income = FindIn(back, "m");
    FindUpgradeSigns(back, m_upgrades);
}

void cIncomeInfoWindow::Update(float dt)
{
    cPopupForm::Update(dt);
    if (GetState() == STATE_HIDDEN || GetState() == STATE_CLOSED)
        return;
    FollowTarget(&m_building);
    Refresh();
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
    ShowUpgradeSigns(m_upgrades, m_building.GetUpgradeLevel());
}
