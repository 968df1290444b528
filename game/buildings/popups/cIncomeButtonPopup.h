#pragma once

#include "game/buildings/popups/cBuildingButtonPopup.h"

// The pop-up of a income construction button, with the info panel of its page.
class cIncomeButtonPopup : public cBuildingButtonPopup
{
public:
    cIncomeButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel);
    // The class's current pop-up never outlives it.
    ~cIncomeButtonPopup() override
    {
        if (s_pCurrent == this)
            s_pCurrent = nullptr;
    }

protected:
    void FillInfo(cGameObject& info) override;
    cBuildingButtonPopup** CurrentOfClass() override { return &s_pCurrent; }

private:
    static inline cBuildingButtonPopup* s_pCurrent = nullptr;
};
