#pragma once

#include "game/buildings/popups/cBuildingButtonPopup.h"

// The pop-up of a hotel construction button, with the info panel of its page.
class cHotelButtonPopup : public cInfoButtonPopup<cHotelButtonPopup>
{
public:
    cHotelButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel);

protected:
    void FillInfo(cGameObject& info) override;

private:
    // Computed at construction from the type: the income of a full hotel and its guests.
    std::string m_income;
    std::string m_tourists;
};
