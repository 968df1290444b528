#pragma once

#include "game/buildings/popups/cBuildingButtonPopup.h"

// The pop-up of a income construction button, with the info panel of its page.
class cIncomeButtonPopup : public cInfoButtonPopup<cIncomeButtonPopup>
{
public:
    cIncomeButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel);

protected:
    void FillInfo(cGameObject& info) override;
};
