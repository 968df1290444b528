#pragma once

#include "engine/forms/popups/cPopupForm.h"

#include <cstdint>
#include <string>

// The hover window of a building kind, built from its scene: it sits in front of the building, follows it while
// shown and refreshes its figures every frame. The figures live in the scene's child "back".
class cBuildingInfoWindow : public cPopupForm
{
public:
    static constexpr float kDepth = -1200.0f;

    // A missing scene is logged; the window then shows nothing.
    cBuildingInfoWindow(const char* scene, cGameObject& building, cGameObject* parent);

    void Update(float dt) override;
    virtual void Refresh() = 0;

    // The income that is earned; while nothing is earned, "0/full", or "0" when the full income is 0 too.
    static std::string IdleFigure(int32_t income, int32_t full);

protected:
    // The child of "back" of that name, or null.
    cGameObject* FindLine(const char* name) const;
    // "upgrade_3" shows from level 1, "upgrade_2" from 2, "upgrade_1" at 3.
    void ShowUpgradeSigns(int32_t level);

private:
    cGameObject& m_building;
    cGameObject* m_back = nullptr;
    cGameObject* m_upgrades[3] = {};
};
