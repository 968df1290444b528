#pragma once

#include "engine/forms/popups/cPopupForm.h"

#include <string>

// The price bubble of a route's buy button (scene "route_bubble"): the route's immediate price, and the no-money
// mark while the player cannot pay it. Shows only for a route not yet bought whose prerequisites are.
class cRoutePricePopup : public cPopupForm
{
public:
    cRoutePricePopup(const std::string& name, std::string route, cGameObject* map);

    void UpdatePosition(cGameObject* target) override;


private:
    std::string m_route;
    cGameObject* m_pPrice = nullptr;
    cGameObject* m_pNoMoney = nullptr;
};
