#pragma once

#include "engine/core/cPeriodicTimer.h"

#include "game/buildings/cBuilding.h"

#include <cstdint>
#include <string>
#include <vector>

class cHotelBuilding;

// Where tourists arrive in the resort. Each frame it compares the tourists the resort draws (the resources panel's
// capacity) with the tourists in it: while more are drawn, it sends one suitcase walker every 0.2 s to the first
// owned, working hotel with room (counting the suitcases already on their way); when fewer are drawn, it calls back
// the suitcases on their way, newest first, and only then sends tourists out of the hotels, the last hotel first.
// At a level's start (the level's just-started flag, while the panel is frozen) the hotels are filled at once,
// without arrival animations. Nothing moves while the panel is frozen or the level is not running.
//
// The level makes one ("wait") and keeps it out of view; the suitcases are its children, made through the level
// (cBuildingHost::SendSuitcase), since the walkers live above the buildings. The player can neither sell nor
// demolish it.
//
// A hotel destroyed while suitcases head to it is never touched again (the suitcase's tourist leaves); a hotel no
// way leads to is skipped for the next one with room; a suitcase's events are acted on once; a suitcase whose
// hotel goes into demolition gives its place back, so a demolition the player cancels loses no places.
class cTouristWait : public cBuilding
{
public:
    static constexpr const char* kKindName = "tourist_wait";
    static constexpr float kSpawnInterval = 0.2f;
    // The balance seen at construction, so that the first frame evaluates it.
    static constexpr int32_t kUnsetBalance = -100;

    struct cWalker
    {
        cGameObject* walker = nullptr;
        cHotelBuilding* hotel = nullptr;
    };

    cTouristWait(const std::string& typeName, cGameObject* parent);

    void Update(float dt) override;
    void OnOwnerClick() override { RefreshContextMenu(); }
    bool IsBroken() const override { return false; }
    bool CanBePutOnSale() const override { return false; }
    bool CanBeDemolished() const override { return false; }
    virtual const char* GetKindName() const { return kKindName; }

    // A suitcase reached its hotel (its tourist is in): it leaves the list and is deleted.
    void OnWalkerArrived(cGameObject* walker);
    // A suitcase's hotel is going: its tourist leaves the resort.
    void OnWalkerHotelGone(cGameObject* walker);
    // The level's start: every suitcase still on its way is destroyed.
    void DeleteAllObjects();

    const std::vector<cWalker>& GetWalkers() const { return m_walkers; }
    int32_t GetLastBalance() const { return m_lastBalance; }

private:
    void FillAtStart();
    int32_t Rebalance(int32_t balance);
    int32_t SendOutOfHotels(int32_t deficit);
    void CancelNewestWalker();
    void SendWalker();
    // Removes the walker from the list, handing out its hotel; false when it was not there (its event is acted on
    // once).
    bool Forget(cGameObject* walker, cHotelBuilding** hotel);

    std::vector<cWalker> m_walkers;
    cFunctorRef m_arrivedHandler;
    cFunctorRef m_hotelGoneHandler;
    int32_t m_lastBalance = kUnsetBalance;
    // Due at once: the first walker leaves in the first frame with a balance.
    cPeriodicTimer m_spawnTimer = cPeriodicTimer::Due(kSpawnInterval);
};
