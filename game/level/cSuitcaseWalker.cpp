#include "game/level/cSuitcaseWalker.h"

#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cWalkerGround.h"

#include <algorithm>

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
    // Asked every frame by every suitcase: the hotel's last place in the list is looked at first.
    const std::vector<cHotelBuilding*>& hotels = cHotelBuilding::Instances();
    if (m_hotelPlace < hotels.size() && hotels[m_hotelPlace] == m_hotel)
        return m_hotel;
    const auto found = std::find(hotels.begin(), hotels.end(), m_hotel);
    if (found == hotels.end())
        return nullptr;
    m_hotelPlace = size_t(found - hotels.begin());
    return m_hotel;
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
