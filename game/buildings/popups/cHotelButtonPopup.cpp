/*
 * Fills a hotel construction button's info panel with two texts computed once, at construction,
 * from the building type: the income of a full hotel and its guest count.
 */
#include "game/buildings/popups/cHotelButtonPopup.h"

#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/KindFigures.h"

#include <cstdint>

cHotelButtonPopup::cHotelButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel)
    : cInfoButtonPopup(typeName, kScene, parent, infoPanel)
{
    const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(typeName);
    const int64_t perGuest = AttributeInt(type, "income_0", 0);
    const int64_t guests = AttributeInt(type, "max_people", 0);
    // The level-0 income per guest times the guest count, in 64 bits: an income_0 of 15 and a
    // max_people of 4 give "60" and "4".
    m_income = std::to_string(perGuest * guests);
    m_tourists = std::to_string(guests);
}

void cHotelButtonPopup::FillInfo(cGameObject& info)
{
    if (cGameObject* income = info.FindChild("income"))
        income->SetProperty("text", m_income);
    if (cGameObject* tourists = info.FindChild("tourist"))
        tourists->SetProperty("text", m_tourists);
}
