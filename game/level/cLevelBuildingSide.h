#pragma once

#include "game/buildings/cBuildingHost.h"

#include <map>
#include <string>
#include <vector>

class cLevelSounds;
class cFieldGrid;
struct cWalkerGround;
class cOpeningFall;
class cLevelCompletion;
class cLevel;
class cTouristWait;

// The level as its buildings see it (cBuildingHost), a side object the level owns and installs while it is
// current: the level's sounds (cLevelSounds), the tourist wait (where the tourists arrive, itself a building), the
// queue of buildings waiting for workers, the research's time factors, the script's demolition lock and the start
// sequence's "just started" flag.
// Main thread only.
class cLevelBuildingSide : public cBuildingHost
{
public:
    // The research bonuses' factor for repairs, upgrades and construction.
    static constexpr float kResearchTimeFactor = 0.75f;

    cLevelBuildingSide(cLevel& level, const cLevelSounds& sounds, cFieldGrid& grid, cWalkerGround& ground,
                       cOpeningFall& fall, const cLevelCompletion& completion)
        : m_level(level), m_sounds(sounds), m_grid(grid), m_ground(ground), m_fall(fall), m_completion(completion)
    {
    }

    // Where the tourists arrive, out of view: a child of the level named "wait".
    void CreateTouristWait();
    cTouristWait* GetTouristWait() const { return m_pTouristWait; }
    // The research "str_1..3" as they stand in the current player's research.
    void ApplyResearchFactors();
    // The queued buildings are asked, in order, whether their workers have come.
    void UpdateWorkersQueue();
    // A restart, a hidden or a destroyed level: no building waits any more.
    void ClearWorkersQueue() { m_pendingBuildings.clear(); }
    const std::vector<cBuilding*>& GetPendingBuildings() const { return m_pendingBuildings; }
    // "allow_demolish": true locks sale and demolition.
    void SetDemolishLocked(bool locked) { m_demolishLocked = locked; }
    void SetJustStarted() { m_justStarted = true; }

    // --- cBuildingHost
    // The level's sound of the key once at volume 1; nothing for a key without a sound.
    void PlaySound(const std::string& key) override;
    // Every voice of the key's sound stops.
    void StopSound(const std::string& key) override;
    bool IsJustStarted() const override { return m_justStarted; }
    void ClearJustStarted() override { m_justStarted = false; }
    // A suitcase from the work cells to the hotel (cSuitcaseWalker::Send).
    cGameObject* SendSuitcase(cHotelBuilding& hotel, cGameObject& parent) override;
    void AddToWorkersQueue(cBuilding* building) override;
    void RemoveFromWorkersQueue(cBuilding* building) override;
    float GetBuildTimeFactor() const override { return m_buildTimeFactor; }
    float GetRepairTimeFactor() const override { return m_repairTimeFactor; }
    float GetUpgradeTimeFactor() const override { return m_upgradeTimeFactor; }
    // The building leaves the grid, the waiting list and the fall queue; called when its demolition ends.
    void RemoveBuilding(cBuilding* building) override;
    // The same for a building being destroyed.
    void ForgetBuilding(cBuilding* building) override;
    // A level the player has left stays on screen while it fades out; its buildings stand still meanwhile.
    bool IsLevelEnded() const override;
    bool IsLevelRunning() const override;
    bool IsDemolishLocked() const override { return m_demolishLocked; }
    // The script interface of the level script, or null when it did not load.
    cScriptInterface* GetScript() const override;
    cBoundingBox GetFieldCellBox() const override;
    // The field grid's answers: its hotels, whether it holds the building, its purchase order.
    const std::vector<cHotelBuilding*>& GetHotels() const override;
    bool IsOnField(const cBuilding* building) const override;
    void OnBought(const cBuilding* building) override;

private:
    cLevel& m_level;
    const cLevelSounds& m_sounds;
    cFieldGrid& m_grid;
    cWalkerGround& m_ground;
    cOpeningFall& m_fall;
    const cLevelCompletion& m_completion;
    cTouristWait* m_pTouristWait = nullptr;
    std::vector<cBuilding*> m_pendingBuildings;
    float m_repairTimeFactor = 1.0f;
    float m_buildTimeFactor = 1.0f;
    float m_upgradeTimeFactor = 1.0f;
    bool m_demolishLocked = false;
    bool m_justStarted = false;
};
