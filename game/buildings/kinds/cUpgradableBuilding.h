#pragma once

#include "game/buildings/kinds/cUnstableBuilding.h"
#include "game/progress/GameLimits.h"

#include <cstdint>
#include <string>

// An unstable building the player raises from level 0 to the top research level (3), up to the research level of its
// type. Each upgrade to level k costs the type's "materials_k" (default k) and needs "worker_k" workers (default k)
// over the type's building time, scaled by the level's upgrade factor. The level shows as the signs "level_1" to
// "level_3" under the building's "info", and as the look of the level: of the children "look_0" to "look_3" of
// "parent", the one of the highest level not above the building's shows (a model without looks keeps its one look). The
// property "upgrade" sets the level directly (settings files, scripts); levels are kept within 0..3. The base of hotels
// and income buildings; never created on its own.
class cUpgradableBuilding : public cUnstableBuilding
{
public:
    cUpgradableBuilding(const std::string& typeName, cGameObject* parent);

    void OnLoaded() override;
    // Binds the menu's "upgrade" button; a broken building whose repair the player can pay is repaired.
    void OnOwnerClick() override;
    // After a repair, an upgrade that ended with the same process completes.
    void OnProcessComplete() override;
    void RefreshContextMenu() override;
    // The type's materials and those of every upgrade done (a demolition refunds part of them).
    int32_t GetMaterialsCost() const override;
    // The type's "upgrade_cost_" of the current level.
    int32_t GetSellPrice() const override;
    void HideUpgradeMarker() override;
    // False only for "upgrade" while the level is below the number.
    bool MeetsRequirement(const std::string& action, int32_t number) const override;

    // Shows the signs and the look of the level (n outside 0..3 is clamped); after an upgrade the new sign appears
    // animated.
    void SetLevel(int32_t level);
    // The "upgrade" button: pays the next level's materials and starts its process. Refused (logged) at level 3.
    void StartUpgrade(cGameObject* = nullptr);

    int32_t GetUpgradeLevel() const { return m_upgradeLevel; }
    // The look that shows now (of "parent/look_0".."look_3"), or null for a model without looks.
    cGameObject* GetShownLook() const { return m_shownLook; }
    bool IsUpgrading() const { return m_upgrading; }
    // Materials and workers of the upgrade to level k (1..3).
    int32_t GetUpgradeMaterials(int32_t k) const { return m_upgradeMaterials[Index(k)]; }
    int32_t GetUpgradeWorkers(int32_t k) const { return m_upgradeWorkers[Index(k)]; }

protected:
    bool IsUpgradeRunning() const override { return m_upgrading; }

private:
    static size_t Index(int32_t k);
    void ShowLevelSigns(int32_t level);
    void ShowLevelLook(int32_t level);

    cFunctorRef m_upgradeHandler;
    cGameObject* m_levelSigns[GameLimits::kTopResearchLevel] = {};
    cGameObject* m_levelLooks[GameLimits::kTopResearchLevel + 1] = {};
    cGameObject* m_shownLook = nullptr;
    int32_t m_upgradeMaterials[GameLimits::kTopResearchLevel] = {1, 2, 3};
    int32_t m_upgradeWorkers[GameLimits::kTopResearchLevel] = {1, 2, 3};
    int32_t m_upgradeLevel = 0;
    bool m_upgrading = false;
    bool m_animateLevel = false;
};
