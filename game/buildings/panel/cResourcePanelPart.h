#pragma once

#include <cstdint>

class cBuilding;

// The money, worker and material indicators of the running level, a part of the in-game control panel; the level
// builds the real one. The panel drives it through these calls; the buildings pay, take supplies and ask for work
// cars through them (GetGamePanelService().GetResources()).
class cResourcePanelPart
{
public:
    virtual ~cResourcePanelPart() = default;

    // Once per panel update of dt seconds (0 while the level is frozen), after the panel's own scene update.
    virtual void Update(float dt) = 0;
    // The per-level reset.
    virtual void Reset() = 0;
    // Restarts the income cycle when the panel is shown for a level.
    virtual void PlayIncome() = 0;
    // Money or supplies changed since the flag was cleared: the panel refreshes its open page once.
    virtual bool IsResourcesChanged() const = 0;
    virtual void ClearResourcesChanged() = 0;

    // Changes the money of the current game state's ledger (cLedger, which shows it on the panel); unless silent or
    // 0 the signed amount rises over the panel.
    virtual void AddMoney(int32_t amount, bool silent) = 0;
    // Pays a price whole out of the ledger, the amount rising over the panel; false, with nothing paid, when the
    // money does not cover it.
    virtual bool SpendMoney(int32_t price) = 0;
    // One work car per worker; shows the free workers over the total. The ledger's changes show by themselves:
    // this is for a panel that shows other numbers than the ledger's (none while no level runs).
    virtual void SetWorkers(int32_t total, int32_t busy) = 0;
    // Sends `count` idle work cars to the building; false, with nothing changed, while a car already serves it or
    // fewer cars are free.
    virtual bool SendCars(int32_t count, cBuilding* building) = 0;
    // Releases every car serving the building and frees its workers (always true). The building calls it when a
    // process starts or ends and when it is destroyed, so no car keeps a building that has gone.
    virtual bool OnCarDone(cBuilding* building) = 0;
    // The tourist wait's side (empty here until the real panel overrides them): the tourists in the resort and the
    // tourists it draws; the balance (capacity minus tourists) shown as the waiting tourists; the arrival
    // animations still to play forgotten.
    virtual int32_t GetTourists() const { return 0; }
    virtual int32_t GetCapacity() const { return 0; }
    virtual void SetPairText(int32_t /*balance*/) {}
    virtual void ClearQueuedArrivals() {}

    // Added for the buildings after the resources panel was built: empty here until it overrides them.
    // Money or supplies changed (the open page refreshes once).
    virtual void MarkResourcesChanged() {}
    // Re-reads which supplies are short for the shortage signs.
    virtual void UpdateShortage() {}
    // A working building's income of this frame (the level zeroes the sum when its frame starts).
    virtual void AddIncome(int32_t /*amount*/) {}
    // Tourists in the resort, never below 0; a positive count also queues that many arrival animations.
    virtual void AddArrivals(int32_t /*count*/) {}
    // The tourists the resort draws, never below 0.
    virtual void AddCapacity(int32_t /*count*/) {}
};
