/*
 * Fills a hotel's hover window from the hotel's own figures. The constructor looks up the name,
 * income and tourist lines once. Refresh rewrites each line it found, so a scene without one of
 * them just leaves that line out.
 */
#include "game/buildings/kinds/cHotelInfoWindow.h"

#include "game/buildings/kinds/cHotelBuilding.h"

#include <string>

cHotelInfoWindow::cHotelInfoWindow(cHotelBuilding& hotel, cGameObject* parent)
    : cBuildingInfoWindow(kScene, hotel, parent)
    , m_hotel(hotel)
    , m_name(FindLine("name"))
    , m_income(FindLine("cur_income"))
    , m_tourists(FindLine("tourist"))
{
}

void cHotelInfoWindow::Refresh()
{
    if (m_name)
        m_name->SetProperty("text_id", m_hotel.GetName());
    ShowUpgradeSigns(m_hotel.GetUpgradeLevel());
    if (m_income)
        m_income->SetProperty("text", IdleFigure(m_hotel.GetIncome(), m_hotel.GetFullHouseIncome()));
    if (m_tourists)
        m_tourists->SetProperty("text", std::to_string(m_hotel.GetTourists()) + " / " +
                                            std::to_string(m_hotel.GetMaxPeople()));
}
