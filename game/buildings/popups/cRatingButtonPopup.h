#pragma once

#include "game/buildings/popups/cBuildingButtonPopup.h"

// The pop-up of a rating construction button, with the info panel of its page.
class cRatingButtonPopup : public cInfoButtonPopup<cRatingButtonPopup>
{
public:
    cRatingButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel);

protected:
    void FillInfo(cGameObject& info) override;
};
