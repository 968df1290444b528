#pragma once

#include "engine/core/cFunctor.h"
#include "game/level/cPathWalker.h"

class cHotelBuilding;
struct cWalkerGround;

// A suitcase that carries one arriving tourist from the level's base to a hotel, sent by the tourist wait. Its
// construction promises the hotel one place (the hotel's tourists on the way); at the hotel the suitcase inserts
// its tourist, fires "on_reach_target" and hides, and the tourist wait deletes it. While its hotel is being
// demolished it fires "on_demolish_hotel" every frame until the tourist wait deletes it. Both events are looked up
// when the suitcase is made, so handlers bound afterwards are the ones fired.
//
// A hotel that is destroyed while its suitcase is on the way is never touched again; the suitcase fires
// "on_demolish_hotel" for it as for a demolished hotel (its tourist leaves the resort). A suitcase with no way to
// its hotel is never sent (Send).
class cSuitcaseWalker : public cPathWalker
{
public:
    static constexpr const char* kName = "tourist";
    static constexpr const char* kModel = "suitcase";
    static constexpr float kSpeed = 200.0f;

    // The suitcase's model is the scene "suitcase" (a missing scene is logged; the suitcase still travels).
    cSuitcaseWalker(cHotelBuilding& hotel, cGameObject* parent, const cWalkerGround& ground);

    // A suitcase under `parent` on its way to the hotel, or null, with the hotel's promised place given back, when
    // no way leads there.
    static cSuitcaseWalker* Send(cHotelBuilding& hotel, cGameObject* parent, const cWalkerGround& ground);

    // Plans the trip from all the level's work cells to the rectangle.
    void SetTarget(const cCellRect& target);

    void Update(float dt) override;
    void OnPathEnd() override;

    // The hotel, or null once it has left the ground's field (or when it never stood there).
    cHotelBuilding* GetHotel() const;

private:
    bool IsHotelLeaving() const;

    cHotelBuilding* m_hotel;
    const cWalkerGround& m_ground;
    cFunctorRef& m_onReachTarget;
    cFunctorRef& m_onDemolishHotel;
};
