/*
 * Moves one work car between parking, a trip to a building and release. SendTo plans the route
 * through the panel's ground; Update holds the car until its start delay runs out, then moves it
 * and tracks the cell under it, or fades it after Release. A trip with no route gives the
 * building's workers back through the panel at once.
 */
#include "game/level/cWorkCar.h"

#include "game/buildings/cBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cWalkerGround.h"

#include <algorithm>

cWorkCar::cWorkCar(cGameObject* parent, cResourcePanel& panel) : cPathWalker(kName, parent), m_panel(panel)
{
    LoadModel(kModel);
    SetSpeed(panel.GetWorkCarSpeed());
    Park();
}

cWorkCar::~cWorkCar()
{
    m_panel.ForgetCar(this);
}

void cWorkCar::SendTo(cBuilding* building, float delay)
{
    if (!IsVisible())
        SetVisible(true);
    m_startDelay = delay;
    m_target = building;
    m_bIdle = false;
    m_bFading = false;
    Route();
    // Full opacity again, as an earlier fade may have left the car see-through.
    GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void cWorkCar::Route()
{
    const cWalkerGround* ground = m_panel.GetGround();
    if (ground && ground->grid && m_target)
        PlanTrip(*ground->grid, ground->workCells, m_target->GetCellRect());
    else
        ClearPath();
    // An empty path: no ground, grid or target, or a trip planned with no points.
    if (GetPath().GetPointCount() == 0)
    {
        cBuilding* target = m_target;
        if (target)
            target->ClearArrivedWorkers();
        // Releases every car of the building, this one among them, and gives their workers back.
        m_panel.OnCarDone(target);
        Release();
        return;
    }
    // The last leg leads from the cell next to the building up to the nearest point of its outline.
    const cVector3 last = GetPath().GetPoint(GetPath().GetPointCount() - 1).m_position;
    cVector3 edge;
    m_target->GetNode().GetWorldBox().ClosestEdgePoint(edge, last);
    // The outline point is put at height 0, on the ground.
    AddPathPoint({edge.x, edge.y, 0.0f});
}

void cWorkCar::Release()
{
    m_target = nullptr;
    m_startDelay = 0.0f;
    m_bIdle = true;
    m_bFading = false;
    if (IsVisible())
    {
        m_bFading = true;
        m_fadeTimer = kFadeTime;
        return;
    }
    Park();
}

void cWorkCar::Park()
{
    cMatrix parked;
    parked.SetTranslation({kParkedAt, kParkedAt, 0.0f});
    GetNode().SetWorldMatrix(parked);
    ResetFacing();
    m_bHasCell = false;
}

void cWorkCar::Update(float dt)
{
    // A delay of 0.5 s at dt 0.2 lets the car move on the third frame, at -0.1.
    m_startDelay -= dt;
    SetMoving(m_startDelay < 0.0f && !m_bFading);
    cPathWalker::Update(dt);
    UpdateFacing();
    if (m_bFading)
        UpdateFade(dt);
    else
        UpdateCell();
}

void cWorkCar::UpdateFade(float dt)
{
    m_fadeTimer -= dt;
    // With 0.75 of 1.5 s left alpha is 0.5; the car hides once the timer drops below zero but is
    // not parked.
    const float alpha = std::clamp(m_fadeTimer / kFadeTime, 0.0f, 1.0f);
    GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, alpha});
    if (m_fadeTimer < 0.0f)
        SetVisible(false);
}

void cWorkCar::UpdateCell()
{
    const cWalkerGround* ground = m_panel.GetGround();
    if (!ground || !ground->grid || GetPath().GetPointCount() == 0)
        return;
    int32_t x = 0;
    int32_t y = 0;
    // Off the grid, the last known cell stays.
    if (!ground->grid->WorldToCell(GetNode().GetWorldPosition(), x, y))
        return;
    m_cell = {x, y, x + 1, y + 1};
    m_bHasCell = true;
}

void cWorkCar::OnPathEnd()
{
    if (m_target)
        m_target->AddArrivedWorker();
}

bool cWorkCar::GetCellRect(cCellRect& rect) const
{
    if (!m_bHasCell)
        return false;
    rect = m_cell;
    return true;
}
