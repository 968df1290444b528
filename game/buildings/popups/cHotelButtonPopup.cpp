#include "game/buildings/popups/cHotelButtonPopup.h"

#include "engine/core/properties/PropertyText.h"
#include "game/buildings/cBuildingLibrary.h"

#include <cstdint>

cHotelButtonPopup::cHotelButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel)
    : cInfoButtonPopup(typeName, kScene, parent, infoPanel)
{
    const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(typeName);
    const int64_t perGuest = type ? TextToInt(type->GetAttribute("income_0", "0")) : 0;
    const int64_t guests = type ? TextToInt(type->GetAttribute("max_people", "0")) : 0;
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
