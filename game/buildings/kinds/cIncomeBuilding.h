#pragma once

#include "game/buildings/kinds/cUpgradableBuilding.h"
#include "game/progress/GameLimits.h"

#include <cstdint>
#include <string>
#include <vector>

class cIncomeInfoWindow;

// The upgradable building that earns for every tourist staying in the owned hotels within its range
// ("income_button_0" to "income_button_5"): the type's income times the tourists in range, 0 while broken or not
// owned; the cell bonus does not apply. The range of each level is the child "range_0" to "range_3"; while the
// building is selected the hotels it reaches show their area marker. "quantity" shows the count as a badge on the
// building: each look marks where with its child "badge" (the looks grow, so one place would float over the small
// ones or sink into the tall ones); a look without one leaves the badge where it stands. Its hover window
// ("income_popup_1") shows the income.
class cIncomeBuilding : public cUpgradableBuilding
{
public:
    static constexpr const char* kPrefix = "income_button_";
    static constexpr int32_t kKindBase = 10;

    cIncomeBuilding(const std::string& typeName, cGameObject* parent);

    void OnLoaded() override;
    void Update(float dt) override;
    void OnOwnerClick() override;
    void RefreshContextMenu() override;
    void OnDeselected() override;
    int32_t GetKindIndex() const override;
    void ShowRangeMarker() override;
    void HideRangeMarker() override;
    void OnSelected() override;
    int32_t GetIncome() const override;
    int32_t GetFullIncome() const override;

    // The tourists of the owned hotels the range of the current level reaches.
    int32_t CountTouristsInRange() const;
    // The tourists in range at the last frame.
    int32_t GetQuantity() const { return m_quantity; }
    cGameObject* GetRangeMarker() const { return m_rangeMarkers[GetUpgradeLevel()]; }
    cIncomeInfoWindow* GetInfoWindow() const { return m_infoWindow; }

private:
    void UpdateQuantity();
    void PlaceQuantity(cGameObject& quantity);
    void UpdateIncomeSign();

    cIncomeInfoWindow* m_infoWindow = nullptr;
    cGameObject* m_rangeMarkers[GameLimits::kTopResearchLevel + 1] = {};
    // The reach boxes of the count, kept between frames so that counting allocates nothing; only the count uses
    // them, so the const count may refill them.
    mutable std::vector<cBoundingBox> m_reach;
    // The look whose badge place the quantity took last.
    const cGameObject* m_quantityLook = nullptr;
    int32_t m_quantity = 0;
    bool m_indicatorShown = true;
};
