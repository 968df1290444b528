#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "game/services/cServiceSlot.h"

#include <string>
#include <vector>

class cBuilding;
class cGameObject;
class cHotelBuilding;
class cScriptInterface;

// What a building asks of the running level. The level lives above the buildings (game/level), so they reach it
// through this interface: the level installs itself in `BuildingHostSlot` while it runs and takes itself back when
// it goes; until then a silent level answers (no sounds, no workers queue, build times unscaled, no script). Main
// thread only.
class cBuildingHost
{
public:
    virtual ~cBuildingHost() = default;

    // The level's sounds by name ("money", "process_done", the process sounds).
    virtual void PlaySound(const std::string& name) = 0;
    virtual void StopSound(const std::string& name) = 0;
    // Set at the end of the level's start sequence; the tourist wait fills the hotels then and clears it once the
    // level runs.
    virtual bool IsJustStarted() const { return false; }
    virtual void ClearJustStarted() {}
    // A suitcase walker under `parent` on its way to the hotel (it promises the hotel a place), or null when no way
    // leads there. The walkers live above the buildings, so the level makes them; the silent level sends none.
    virtual cGameObject* SendSuitcase(cHotelBuilding& /*hotel*/, cGameObject& /*parent*/) { return nullptr; }

    // The queue of buildings whose process waits for workers: the level asks each queued building
    // (cBuilding::TryStartProcess) every frame and drops it once it answers true.
    virtual void AddToWorkersQueue(cBuilding* building) = 0;
    virtual void RemoveFromWorkersQueue(cBuilding* building) = 0;
    // 0.75 once the research "str_3" is unlocked, else 1.0.
    virtual float GetBuildTimeFactor() const = 0;
    // The same for repairs ("str_1") and upgrades ("str_2").
    virtual float GetRepairTimeFactor() const { return 1.0f; }
    virtual float GetUpgradeTimeFactor() const { return 1.0f; }
    // Frees the building's cells and drops it from the level's lists (the demolition has ended).
    virtual void RemoveBuilding(cBuilding* building) = 0;
    // The building is being destroyed: the level keeps no pointer to it.
    virtual void ForgetBuilding(cBuilding* building) = 0;
    // The level has ended: its buildings stand still.
    virtual bool IsLevelEnded() const = 0;
    // The level is neither complete nor left for the map: buildings earn and show their repair costs.
    virtual bool IsLevelRunning() const { return !IsLevelEnded(); }
    // The level script locked sale and demolition ("allow_demolish").
    virtual bool IsDemolishLocked() const { return false; }
    // The level's script, which hears the buildings' callbacks; null calls nothing.
    virtual cScriptInterface* GetScript() const = 0;
    // The hotels on the level's field in purchase order (cFieldGrid::BuildingsOf, the field's own list: a caller
    // that may place, buy or remove buildings while it walks the list walks a copy); none from the silent level.
    virtual const std::vector<cHotelBuilding*>& GetHotels() const;
    // Whether the building stands on the level's field; never on the silent level's.
    virtual bool IsOnField(const cBuilding* /*building*/) const { return false; }
    // The player bought the building on offer: the field numbers it after every building placed or bought before
    // it (the hotels come in that order).
    virtual void OnBought(const cBuilding* /*building*/) {}
    // The box of one cell of the level's field, centred on the origin (z 0 to 0): buildings measure their
    // footprints with it. Empty without a field, and from the silent level.
    virtual cBoundingBox GetFieldCellBox() const { return cBoundingBox(); }
};

// Where the level installs itself (game/services/README.md).
cServiceSlot<cBuildingHost>& BuildingHostSlot();
// The installed level, or the silent one.
cBuildingHost& GetBuildingHost();
