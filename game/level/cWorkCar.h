#pragma once

#include "game/level/cPathWalker.h"

class cBuilding;
class cResourcePanel;

// A work car: one worker of the level, owned by the resources panel and sent by it to a building. States: parked
// (hidden, idle) -> waiting (visible, sent, its start delay not yet over; it stays where it was) -> driving ->
// at the building (hidden, still sent; counted once in the building's arrived workers) -> released by the building:
// parked again if hidden, or fading out where it is over 1.5 s, then hidden.
//
// A car whose trip finds no way gives its building's workers back at once through the panel. A car knows the cell
// it stands on once it has driven onto the field; a parked car knows none.
class cWorkCar : public cPathWalker
{
public:
    static constexpr const char* kName = "worker";
    static constexpr const char* kModel = "car_work";
    static constexpr float kFadeTime = 1.5f;
    // Where a parked car waits, off the field.
    static constexpr float kParkedAt = -1000.0f;

    // The car's model is the scene "car_work" (a missing scene is logged once per car; the car still drives); it
    // drives at the panel's work-car speed.
    cWorkCar(cGameObject* parent, cResourcePanel& panel);
    ~cWorkCar() override;

    // Makes the car visible, sends it to the building after `delay` seconds and plans its trip.
    void SendTo(cBuilding* building, float delay);
    // No building any more: a visible car fades out, a hidden one is parked.
    void Release();

    void Update(float dt) override;
    void Route() override;
    void OnPathEnd() override;

    cBuilding* GetTarget() const { return m_target; }
    bool IsIdle() const { return m_bIdle; }
    bool IsFading() const { return m_bFading; }
    float GetStartDelay() const { return m_startDelay; }
    // The one-cell rectangle under the car; false while the car knows none.
    bool GetCellRect(cCellRect& rect) const;

private:
    // Off the field, standing on no cell; new cars start here too, so a car that waits out its first start delay
    // is never taken for one on the field.
    void Park();
    void UpdateFade(float dt);
    void UpdateCell();

    cResourcePanel& m_panel;
    cBuilding* m_target = nullptr;
    float m_startDelay = 0.0f;
    float m_fadeTimer = 0.0f;
    cCellRect m_cell;
    bool m_bHasCell = false;
    bool m_bIdle = true;
    bool m_bFading = false;
};
