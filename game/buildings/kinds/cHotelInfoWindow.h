#pragma once

#include "game/buildings/kinds/cBuildingInfoWindow.h"

class cHotelBuilding;

// The hover window of a hotel (scene "hotel_popup_1"): its name, level signs, income (0/full house while it earns
// nothing) and tourists over places.
class cHotelInfoWindow : public cBuildingInfoWindow
{
public:
    static constexpr const char* kScene = "hotel_popup_1";

    cHotelInfoWindow(cHotelBuilding& hotel, cGameObject* parent);

    void Refresh() override;

private:
    cHotelBuilding& m_hotel;
    cGameObject* m_name = nullptr;
    cGameObject* m_income = nullptr;
    cGameObject* m_tourists = nullptr;
};
