#pragma once

#include "engine/forms/popups/cPopupForm.h"

class cHotelBuilding;

// The hover window of a hotel (scene "hotel_popup_1"): its name, level signs, income (0/full while it earns
// nothing) and tourists over places. Follows the hotel while shown and refreshes every frame.
class cHotelInfoWindow : public cPopupForm
{
public:
    static constexpr const char* kScene = "hotel_popup_1";

    // A missing scene is logged; the window then shows nothing.
    cHotelInfoWindow(cHotelBuilding& hotel, cGameObject* parent);

    void Update(float dt) override;
    void Refresh();

private:
    cHotelBuilding& m_hotel;
    cGameObject* m_name = nullptr;
    cGameObject* m_upgrades[3] = {};
    cGameObject* m_income = nullptr;
    cGameObject* m_tourists = nullptr;
};
