#pragma once

#include "game/buildings/cBuilding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cCostPopup;
class cPopupForm;
class cRepairMarker;

// A building that earns money while it works, can break down and must then be repaired with materials and
// workers. The base of the upgradable buildings (hotels and income buildings); never created on its own.
//
// Income: the type's income plus the share of the cell bonus (the values of the distinct cell types under the
// footprint), added to the resources panel's income every frame while the level runs and the building is owned
// and working. Breakdown: the level's breakdown check or the script breaks it (Break); it then earns nothing and
// shows the repair sign and costs until the owner's click pays for the repair (StartRepair), whose process ends
// the breakdown. The repair attributes ("repair_mat", "repair_wor", "repair_time") come from the type.
//
// The level's breakdown check and the resources panel's shortage warning walk the unstable buildings of the level's
// field (cFieldGrid::BuildingsOf, game/level). Main thread only.
class cUnstableBuilding : public cBuilding
{
public:
    static constexpr int32_t kDefaultRepairMaterials = 2;
    static constexpr int32_t kDefaultRepairWorkers = 1;
    static constexpr float kDefaultRepairTime = 5.0f;

    cUnstableBuilding(const std::string& typeName, cGameObject* parent);
    ~cUnstableBuilding() override;

    void OnLoaded() override;
    void Update(float dt) override;
    void OnProcessComplete() override;
    // A broken building whose repair the player can pay is repaired.
    void OnOwnerClick() override;
    void OnProcessStarted() override;
    bool IsBroken() const override { return m_broken; }
    // Each cell type counts once: its child shows and its value joins the bonus.
    void AddCellBonus(const std::string& cellType) override;

    // The money the building adds to the level's income in one frame.
    virtual int32_t GetIncome() const;
    // The income if nothing held the building back (the figure after the slash in the info windows).
    virtual int32_t GetFullIncome() const { return GetIncome(); }
    // Counts as in use for the breakdown check without an income or a process (hotels).
    virtual bool CountsAsWorking() const { return false; }
    bool IsAwaitingRepair() const { return IsBroken(); }
    // The break timer has run below 0 (one frame after construction or a repair).
    bool IsBreakDue() const { return m_breakTimer < 0.0f; }
    bool IsWorking() const { return GetState() == WORKING; }

    // Breaks the building down: deselected, no income sign, the sound "break", the repair sign and costs.
    // Breaking a broken building shows its sign again.
    void Break();
    // Pays the repair's materials and starts its process (the workers are asked for as for every process).
    void StartRepair();

    float GetBreakTimer() const { return m_breakTimer; }
    float GetCellBonus() const { return m_cellBonus; }
    const std::vector<std::string>& GetCellBonusNames() const { return m_cellBonusNames; }
    int32_t GetRepairMaterials() const { return m_repairMaterials; }
    int32_t GetRepairWorkers() const { return m_repairWorkers; }
    cCostPopup* GetRepairPopup() const { return m_repairPopup; }
    const cRepairMarker& GetRepairMarker() const { return *m_repairMarker; }

protected:
    // An upgrade process runs: its end also ends a breakdown that came during it.
    virtual bool IsUpgradeRunning() const { return false; }
    // The player holds the repair's materials and workers.
    bool CanPayRepair() const;
    // The level runs, the building is owned and working.
    bool IsEarning() const;

private:
    void ShowCellBonusChildren(bool show);
    void ShowRepairSign(bool show);
    // Both lines of the repair pop-up, each in the shortage font while the player holds less.
    void RefreshRepairCosts();
    // While the building waits for its repair, the pointer resting on it shows what the repair takes in place of
    // its info window: a click that starts no repair has told the player why. Off again, the info window returns.
    void ShowRepairOnHover(bool show);
    void FinishRepair();

    std::vector<std::string> m_cellBonusNames;
    float m_cellBonus = 0.0f;
    cCostPopup* m_repairPopup = nullptr;
    std::unique_ptr<cRepairMarker> m_repairMarker;
    int32_t m_repairMaterials = kDefaultRepairMaterials;
    int32_t m_repairWorkers = kDefaultRepairWorkers;
    float m_repairTime = kDefaultRepairTime;
    float m_breakTimer = -1.0f;
    bool m_broken = false;
    bool m_repairing = false;
    // The building's own hover hint, kept while the repair costs take its place.
    bool m_hoverShowsRepair = false;
    bool m_hadHoverHint = false;
    cPopupForm* m_hoverPopup = nullptr;
    cFunctorRef m_hoverFactory;
};
