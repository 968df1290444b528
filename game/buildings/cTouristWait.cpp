/*
 * Keeps the resort's tourist count in step with the tourists it draws. Each frame Update computes
 * the balance, which is the resources panel's capacity minus its tourists. A positive balance
 * sends suitcase walkers to hotels with room, one per timer period. A negative balance first
 * cancels walkers on their way and then sends tourists out of the hotels. While the level has just
 * started and the panel is frozen, FillAtStart places tourists directly. m_walkers pairs each
 * walker with its hotel, and the two walker events remove a walker from that list through Forget.
 */
#include "game/buildings/cTouristWait.h"

#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/panel/cResourcePanelPart.h"

#include <algorithm>

namespace {

bool HasRoom(const cHotelBuilding& hotel)
{
    // A hotel has room only when it is owned, working and reports at least one free place.
    return hotel.IsOwned() && hotel.GetState() == cBuilding::WORKING && hotel.GetFreePlaces() > 0;
}

} // namespace

cTouristWait::cTouristWait(const std::string& typeName, cGameObject* parent)
    : cBuilding(typeName, parent)
    , m_arrivedHandler(MakeFunctor(this, &cTouristWait::OnWalkerArrived))
    , m_hotelGoneHandler(MakeFunctor(this, &cTouristWait::OnWalkerHotelGone))
{
}

void cTouristWait::Update(float dt)
{
    cBuilding::Update(dt);
    cBuildingHost& level = GetBuildingHost();
    const bool frozen = GetGamePanelService().IsFrozen();
    // Runs on every frozen frame while the just-started flag is set; the flag is cleared only on
    // the first running, unfrozen frame.
    if (level.IsJustStarted() && frozen)
        FillAtStart();
    if (!level.IsLevelRunning() || frozen)
        return;
    level.ClearJustStarted();
    // Positive means more tourists are drawn than are present: a capacity of 10 with 7 tourists
    // gives 3.
    int32_t balance = PanelResources().GetCapacity() - PanelResources().GetTourists();
    // Rebalancing runs only when the balance has changed since the last one; the balance unset at
    // construction makes the first frame count as a change.
    if (balance != m_lastBalance)
        balance = Rebalance(balance);
    m_spawnTimer.Add(dt);
    if (m_spawnTimer.IsDue() && balance != 0)
        SendWalker();
}

void cTouristWait::FillAtStart()
{
    const cBuildingHost& level = GetBuildingHost();
    cResourcePanelPart& resources = PanelResources();
    int32_t balance = resources.GetCapacity() - resources.GetTourists();
    // The hotels as they stand now: inserting tourists runs the hotels' script callbacks, which may add or remove
    // hotels.
    const std::vector<cHotelBuilding*> hotels = level.GetHotels();
    // Walks the hotels from the last one to the first.
    for (auto it = hotels.rbegin(); it != hotels.rend(); ++it)
    {
        cHotelBuilding* hotel = *it;
        if (!level.IsOnField(hotel) || !HasRoom(*hotel))
            continue;
        // Places no more tourists than the balance or the hotel's free places allow: a balance of
        // 5 with 3 free places places 3 and leaves 2.
        const int32_t placed = std::max(0, std::min(balance, hotel->GetFreePlaces()));
        balance -= placed;
        resources.AddArrivals(placed);
        // Each insert can run script callbacks, so the hotel is checked again before every
        // tourist.
        for (int32_t tourist = 0; tourist < placed && level.IsOnField(hotel); ++tourist)
            hotel->InsertTourist();
    }
    resources.SetPairText(balance);
    // Tourists placed at the start arrive without animation.
    resources.ClearQueuedArrivals();
}

int32_t cTouristWait::Rebalance(int32_t balance)
{
    // Each cancelled walker raises the balance by one. For example, a balance of -3 with one
    // walker cancels that walker, and then SendOutOfHotels(2) asks two tourists to leave.
    while (balance < 0)
    {
        if (m_walkers.empty())
        {
            // Any deficit the hotels could not cover is turned back into a negative balance.
            balance = -SendOutOfHotels(-balance);
            break;
        }
        CancelNewestWalker();
        ++balance;
    }
    PanelResources().SetPairText(balance);
    m_lastBalance = balance;
    return balance;
}

int32_t cTouristWait::SendOutOfHotels(int32_t deficit)
{
    const cBuildingHost& level = GetBuildingHost();
    const std::vector<cHotelBuilding*> hotels = level.GetHotels();
    for (auto it = hotels.rbegin(); it != hotels.rend() && deficit > 0; ++it)
    {
        cHotelBuilding* hotel = *it;
        if (!level.IsOnField(hotel))
            continue;
        // A hotel gives up at most the tourists it holds, so taking them out never makes its count
        // negative.
        const int32_t leaving = std::max(0, std::min(deficit, hotel->GetTourists()));
        hotel->SetTourists(hotel->GetTourists() - leaving);
        PanelResources().AddArrivals(-leaving);
        deficit -= leaving;
    }
    return deficit;
}

void cTouristWait::CancelNewestWalker()
{
    // The entry is copied before pop_back, because its walker and hotel are used after removal.
    const cWalker newest = m_walkers.back();
    m_walkers.pop_back();
    // The hotel may have left the field; its count of tourists on the way is changed only while it
    // is still there.
    if (GetBuildingHost().IsOnField(newest.hotel))
        newest.hotel->ChangeTouristsOnTheWay(-1);
    delete newest.walker;
    PanelResources().AddArrivals(-1);
}

void cTouristWait::SendWalker()
{
    cBuildingHost& level = GetBuildingHost();
    for (cHotelBuilding* hotel : level.GetHotels())
    {
        if (!level.IsOnField(hotel) || !HasRoom(*hotel))
            continue;
        cGameObject* walker = level.SendSuitcase(*hotel, *this);
        // SendSuitcase gives null when no walker could be made for this hotel, so the next hotel
        // with room is tried.
        if (!walker)
            continue;
        PanelResources().AddArrivals(1);
        m_walkers.push_back({walker, hotel});
        walker->SetEventHandler("on_reach_target", m_arrivedHandler);
        walker->SetEventHandler("on_demolish_hotel", m_hotelGoneHandler);
        // The timer restarts only after a walker has left; otherwise it stays due and another try
        // is made next frame.
        m_spawnTimer.Fire();
        return;
    }
}

bool cTouristWait::Forget(cGameObject* walker, cHotelBuilding** hotel)
{
    const auto found =
        std::find_if(m_walkers.begin(), m_walkers.end(), [&](const cWalker& entry) { return entry.walker == walker; });
    if (found == m_walkers.end())
        return false;
    if (hotel)
        *hotel = found->hotel;
    m_walkers.erase(found);
    return true;
}

void cTouristWait::OnWalkerArrived(cGameObject* walker)
{
    // An event for a walker that is no longer listed is ignored, so each walker is handled once.
    if (Forget(walker, nullptr))
        walker->RequestDelete();
}

void cTouristWait::OnWalkerHotelGone(cGameObject* walker)
{
    cHotelBuilding* hotel = nullptr;
    if (!Forget(walker, &hotel))
        return;
    walker->RequestDelete();
    PanelResources().AddArrivals(-1);
    // A demolition the player cancels keeps the hotel: the place this walker held is free again.
    if (GetBuildingHost().IsOnField(hotel))
        hotel->ChangeTouristsOnTheWay(-1);
}

void cTouristWait::DeleteAllObjects()
{
    // The list is emptied before any walker is deleted, so Forget finds nothing for a walker being
    // torn down; clear makes the moved-from vector definitely empty.
    const std::vector<cWalker> walkers = std::move(m_walkers);
    m_walkers.clear();
    for (const cWalker& entry : walkers)
        delete entry.walker;
}
