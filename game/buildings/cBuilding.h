#pragma once

#include "game/buildings/cBuildingVisual.h"

#include <cstdint>
#include <string>

class cSceneTreeResource;

// A building on a level's field: a scene object built from its type's model, joined to its type record, with a
// footprint and progress bar (cBuildingVisual). What every building shares lives here: the owner flag, the state
// of its timed processes with the workers they wait for, construction and demolition. The sale to the level, the
// sale offer, selection and the context menu grow here next.
//
// Processes: StartProcess makes the bar and records the workers the process needs; the level calls
// TryStartProcess every frame while the building waits, which starts the bar once the workers have arrived
// (AddArrivedWorker, one per work car); the bar's end completes the process (OnProcessComplete).
class cBuilding : public cBuildingVisual
{
public:
    // BUILDING while under construction; WORKING standing (repairs and upgrades run in it too); SELLING and
    // DEMOLISHING while those processes run. 2 is never used.
    enum eBuildingState : int32_t
    {
        BUILDING = 0,
        WORKING = 1,
        SELLING = 3,
        DEMOLISHING = 4,
    };

    cBuilding(const std::string& typeName, cGameObject* parent);
    // Releases the work cars still serving the building: their workers are free again.
    ~cBuilding() override;

    // Hides the parts a standing building does not show, snaps the footprint and makes the building owned.
    void OnLoaded() override;
    void OnProcessComplete() override;

    // The object the building was created under (the running level).
    cGameObject* GetLevel() const { return m_level; }
    eBuildingState GetState() const { return m_buildingState; }
    bool IsOwned() const { return m_owned; }
    // Stores the flag ("player_own"); the child "not_owned" shows exactly while the building is not owned.
    virtual void SetOwned(bool owned);

    // --- construction and processes
    // Starts the construction of a building the player placed: materials are taken, the site shows, and the
    // process waits for the type's workers over the type's building time. Nothing without a type record.
    void StartBuild();
    // A new bar from the scene, lasting `duration`, waiting for `workers` workers.
    void StartProcess(const cSceneTreeResource* bars, int32_t workers, float duration);
    // True once the process has started (the building then leaves the level's workers queue).
    bool TryStartProcess();
    void AddArrivedWorker() { ++m_workersArrived; }
    // A work car found no way here: the workers counted so far go back with it.
    void ClearArrivedWorkers() { m_workersArrived = 0; }
    int32_t GetWorkersNeeded() const { return m_workersNeeded; }
    int32_t GetWorkersArrived() const { return m_workersArrived; }

    // --- demolition
    // For an owned building that may be demolished, asks the player; "yes" starts the demolition. False when
    // nothing was asked.
    virtual bool AskDemolish();
    // The demolition process, with the type's demolish workers and time. Nothing without a type record.
    void StartDemolish();
    // The demolition animation runs (the workers are done).
    bool IsDemolished() const { return m_demolished; }

    // --- what the derived buildings answer
    // The type's materials, 0 without a type.
    virtual int32_t GetMaterialsCost() const;
    // The type's upgrade cost 0, 0 without a type.
    virtual int32_t GetSellPrice() const;
    virtual bool CanBeDemolished() const { return true; }
    // The order of the level's opening fall (ascending); 0 stays out of it. Hotels, income and rating buildings
    // answer their button number plus 0, 10 and 20.
    virtual int32_t GetKindIndex() const { return -1; }
    // The field grid hands over the cell type of every covered cell that has one.
    virtual void AddCellBonus(const std::string& /*cellType*/) {}
    virtual void ShowRangeMarker() {}
    virtual void HideRangeMarker() {}

    // The award its placement earned, shown when its construction ends; 0 for none.
    void SetPendingAward(int32_t award) { m_pendingAward = award; }
    int32_t GetPendingAward() const { return m_pendingAward; }

private:
    void ShowChild(const char* path, bool show);

    cGameObject* m_level;
    cGameObject* m_workersIndicator = nullptr;
    int32_t m_workersNeeded = -1;
    int32_t m_workersArrived = -1;
    int32_t m_pendingAward = 0;
    eBuildingState m_buildingState = WORKING;
    bool m_owned = false;
    bool m_demolished = false;
};
