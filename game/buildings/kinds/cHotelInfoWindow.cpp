#include "game/buildings/kinds/cHotelInfoWindow.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "game/buildings/kinds/InfoWindowParts.h"
#include "game/buildings/kinds/cHotelBuilding.h"

#include <string>

cHotelInfoWindow::cHotelInfoWindow(cHotelBuilding& hotel, cGameObject* parent)
    : cPopupForm(kScene, parent), m_hotel(hotel)
{
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kInfoWindowDepth)));
    if (!BuildFormFromScene(*this, kScene))
    {
        LOG_ERROR("The hotel window needs the scene \"%s\", which is missing: it shows nothing", kScene);
        return;
    }
    const cGameObject* back = FindChild("back");
    m_name = FindIn(back, "name");
    FindUpgradeSigns(back, m_upgrades);
    m_income = FindIn(back, "cur_income");
    m_tourists = FindIn(back, "tourist");
}

void cHotelInfoWindow::Update(float dt)
{
    cPopupForm::Update(dt);
    if (GetState() == STATE_HIDDEN || GetState() == STATE_CLOSED)
        return;
    FollowTarget(&m_hotel);
    Refresh();
}

void cHotelInfoWindow::Refresh()
{
    if (m_name)
        m_name->SetProperty("text_id", m_hotel.GetName());
    ShowUpgradeSigns(m_upgrades, m_hotel.GetUpgradeLevel());
    if (m_income)
        m_income->SetProperty("text", IdleFigure(m_hotel.GetIncome(), m_hotel.GetFullHouseIncome()));
    if (m_tourists)
        m_tourists->SetProperty("text", std::to_string(m_hotel.GetTourists()) + " / " +
                                            std::to_string(m_hotel.GetMaxPeople()));
}
