/*
 * Moves a suitcase along a planned path from the level's work cells to a hotel and keeps the
 * hotel's count of tourists on the way in step with the suitcase. Send builds the walker, plans
 * the path and gives the place back when no path exists. Each frame, Update checks whether the
 * hotel is gone or being demolished, and OnPathEnd inserts the tourist.
 */
#include "game/level/cSuitcaseWalker.h"

#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cWalkerGround.h"

cSuitcaseWalker::cSuitcaseWalker(cHotelBuilding& hotel, cGameObject* parent, const cWalkerGround& ground)
    : cPathWalker(kName, parent)
    , m_hotel(&hotel)
    , m_ground(ground)
    , m_onReachTarget(GetEventEntry("on_reach_target"))
    , m_onDemolishHotel(GetEventEntry("on_demolish_hotel"))
{
    LoadModel(kModel);
    SetSpeed(kSpeed);
    hotel.ChangeTouristsOnTheWay(1);
}

cSuitcaseWalker* cSuitcaseWalker::Send(cHotelBuilding& hotel, cGameObject* parent, const cWalkerGround& ground)
{
    auto* walker = new cSuitcaseWalker(hotel, parent, ground);
    walker->SetTarget(hotel.GetCellRect());
    if (walker->GetPath().GetPointCount() != 0)
        return walker;
    hotel.ChangeTouristsOnTheWay(-1);
    delete walker;
    return nullptr;
}

void cSuitcaseWalker::SetTarget(const cCellRect& target)
{
    if (m_ground.grid)
        PlanTrip(*m_ground.grid, m_ground.workCells, target);
    else
        ClearPath();
}

cHotelBuilding* cSuitcaseWalker::GetHotel() const
{
    // The grid must confirm that it still holds this building before the pointer is handed out, so
    // a destroyed hotel reads as null.
    return m_ground.grid && m_ground.grid->Holds(m_hotel) ? m_hotel : nullptr;
}

bool cSuitcaseWalker::IsHotelLeaving() const
{
    const cHotelBuilding* hotel = GetHotel();
    return !hotel || hotel->GetState() == cBuilding::DEMOLISHING;
}

void cSuitcaseWalker::Update(float dt)
{
    cPathWalker::Update(dt);
    if (IsHotelLeaving())
        FireEntry(m_onDemolishHotel);
    UpdateFacing();
}

void cSuitcaseWalker::OnPathEnd()
{
    cHotelBuilding* hotel = GetHotel();
    if (!hotel)
    {
        FireEntry(m_onDemolishHotel);
        return;
    }
    hotel->InsertTourist();
    FireEntry(m_onReachTarget);
}
