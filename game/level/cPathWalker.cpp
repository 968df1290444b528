/*
 * Moves a scene object along a flat path at a set speed. PlanTrip or AddPathPoint build the path,
 * and Update advances the walked distance each frame and places the node at that point on the
 * path. UpdateFacing turns the node toward its travel and slows it on bends through m_speedFactor.
 * Reaching the end calls OnPathEnd and applies the after-arrival visibility.
 */
#include "game/level/cPathWalker.h"

#include "engine/core/cLogger.h"
#include "engine/scene/cCompiledScene.h"
#include "game/level/cFieldGrid.h"

#include <cmath>

namespace {

// An x of -1000 marks that no position has been recorded yet, and UpdateFacing tests it against
// the -500 threshold below.
constexpr float kUnsetX = -1000.0f;
constexpr float kUnsetBelow = -500.0f;
// The walker turns and the bend is judged only after it has moved farther than this.
constexpr float kFacingStep = 1.0f;

} // namespace

cPathWalker::cPathWalker(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
{
    ResetFacing();
}

void cPathWalker::ResetFacing()
{
    m_lastPosition = {kUnsetX, 0.0f, 0.0f};
    m_lastDirection = {0.0f, 1.0f, 0.0f};
}

void cPathWalker::LoadModel(const std::string& scene)
{
    m_scene.Assign(scene);
    if (!m_scene || !m_scene->GetScene())
    {
        LOG_ERROR("The scene \"%s\" of the walker \"%s\" is missing: it moves unseen", scene.c_str(),
                  GetName().c_str());
        return;
    }
    LoadFromNode(m_scene->GetScene()->GetRoot());
}

void cPathWalker::AddPathPoint(const cVector3& point)
{
    // Points are flattened to z 0; Update places the walker at kDepth instead.
    m_path.AddPoint({point.x, point.y, 0.0f});
}

void cPathWalker::ClearPath()
{
    m_distance = 0.0f;
    m_path.Clear();
}

void cPathWalker::PlanTrip(const cFieldGrid& grid, const std::vector<cCellRect>& starts, const cCellRect& target)
{
    ClearPath();
    for (const cVector3& point : grid.FindPath(starts, target))
        AddPathPoint(point);
}

void cPathWalker::Update(float dt)
{
    cGameObject::Update(dt);
    if (!m_bMoving)
        return;
    // The speed factor drops below 1 on bends, once UpdateFacing has judged one.
    m_distance += m_speed * dt * m_speedFactor;
    cVector3 point;
    float distance = m_distance;
    m_path.GetPointAtDistance(point, distance);
    cMatrix world = GetNode().GetWorldMatrix();
    world.SetTranslation({point.x, point.y, kDepth});
    GetNode().SetWorldMatrix(world);
    // With an empty path the end is never reached. Otherwise the walker arrives once the walked
    // distance reaches the path length.
    if (m_path.GetPointCount() == 0 || m_path.GetLength() > m_distance)
        return;
    OnPathEnd();
    SetVisible(m_bVisibleAfterArrival);
}

void cPathWalker::UpdateFacing()
{
    const cVector3 position = GetNode().GetWorldPosition();
    if (m_lastPosition.x < kUnsetBelow)
    {
        m_lastPosition = position;
        return;
    }
    const cVector3 moved = position - m_lastPosition;
    // A move of 1 unit or less changes nothing, and m_lastPosition stays where it was, so small
    // steps add up until they pass the threshold.
    if (moved.Length() <= kFacingStep)
        return;
    cVector3 direction{moved.x, moved.y, 0.0f};
    direction.Normalize();
    // Exact equality: any change of direction, however small, counts as a bend.
    m_speedFactor = DotProduct(direction, m_lastDirection) == 1.0f ? 1.0f : kTurnFactor;
    m_lastDirection = direction;
    m_lastPosition = position;
    cMatrix world;
    // Direction (0,1), the initial m_lastDirection, gives the identity. Direction (1,0) gives rows
    // (0,-1) and (1,0).
    world.m[0][0] = direction.y;
    world.m[0][1] = -direction.x;
    world.m[1][0] = direction.x;
    world.m[1][1] = direction.y;
    world.SetTranslation(position);
    GetNode().SetWorldMatrix(world);
}
