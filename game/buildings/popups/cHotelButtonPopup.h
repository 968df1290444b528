#pragma once

#include "game/buildings/popups/cBuildingButtonPopup.h"

// The pop-up of a hotel construction button, with the info panel of its page.
class cHotelButtonPopup : public cBuildingButtonPopup
{
public:
    cHotelButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel);
    // The class's current pop-up never outlives it.
    ~cHotelButtonPopup() override
    {
        if (s_pCurrent == this)
            s_pCurrent = nullptr;
    }

protected:
    void FillInfo(cGameObject& info) override;
    cBuildingButtonPopup** CurrentOfClass() override { return &s_pCurrent; }

private:
    static inline cBuildingButtonPopup* s_pCurrent = nullptr;
    // Computed at construction from the type: the income of a full hotel and its guests.
    std::string m_income;
    std::string m_tourists;
};
