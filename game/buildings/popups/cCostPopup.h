#pragma once

#include "engine/forms/popups/cPopupForm.h"

#include <cstdint>
#include <string>

// The pop-up of a building action's cost: the purchase price, the sale price, the demolition refund, a repair's
// or an upgrade's workers and materials. Built from the variant's scene; its value lines are children of the
// scene's "hotel_button_popup". A value the player is short of shows in the shortage font ("31", else "29").
// While shown it follows the object it was opened over.
class cCostPopup : public cPopupForm
{
public:
    enum eVariant
    {
        BUY,
        SELL,
        DEMOLISH,
        REPAIR,
        UPGRADE,
    };

    static constexpr const char* kShortFont = "31";
    static constexpr const char* kNormalFont = "29";

    // A variant whose scene is missing is logged and shows nothing; its setters then do nothing.
    cCostPopup(eVariant variant, const std::string& name, cGameObject* parent);

    void UpdatePosition(cGameObject* target) override;
    void Update(float dt) override;
    void Hide() override;

    // The first value line shows n.
    void SetValue(int32_t value);
    // The first value line shows the price, in the shortage font while the current money is below it.
    void SetPrice(int32_t price);
    // The repair's materials line ("m"), short while the materials are below n.
    void SetRepairMaterials(int32_t materials);
    // The repair's workers line ("w"), short while the workers are below n.
    void SetRepairWorkers(int32_t workers);
    // The upgrade's materials ("m" with its sign "no_material") and workers ("w" with "no_worker").
    void SetUpgradeMaterials(int32_t materials);
    void SetUpgradeWorkers(int32_t workers);

    static const char* SceneOf(eVariant variant);

private:
    void SetLine(cGameObject* line, int32_t value, bool shortShown);
    void SetSigned(cGameObject* line, cGameObject* sign, int32_t value, int32_t have);

    eVariant m_variant;
    cGameObject* m_pTarget = nullptr;
    // The first and second value line, and the upgrade's two signs; null where the scene lacks them.
    cGameObject* m_pFirst = nullptr;
    cGameObject* m_pSecond = nullptr;
    cGameObject* m_pFirstSign = nullptr;
    cGameObject* m_pSecondSign = nullptr;
};
