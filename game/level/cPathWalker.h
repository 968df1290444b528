#pragma once

#include "engine/core/geometry/cPolyline.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuildingVisual.h"

#include <string>
#include <vector>

class cFieldGrid;

// A scene object that moves over the level's field along a path of points at a fixed depth: the base of the work
// cars, the suitcases and the strolling people. The path comes from the field grid (PlanTrip), one point at a
// time through AddPathPoint, so a kind can drop or add points. The frame step (Update) advances the walker by its
// speed while it moves; at the path's end OnPathEnd runs and the walker takes its visible-after-arrival flag (a
// walker that stays visible hears OnPathEnd again every frame; a hidden one is no longer updated).
//
// Facing (kinds that turn to their way, UpdateFacing): after each unit moved the model's y axis points along the
// move, and right after a bend the walker slows to 0.4 of its speed until it has moved one more unit straight on.
//
// Main thread only; a walker belongs to its parent in the scene.
class cPathWalker : public cGameObject
{
public:
    using cCellRect = cBuildingVisual::cCellRect;

    // Walkers play at this world depth over the field.
    static constexpr float kDepth = -220.0f;
    static constexpr float kDefaultSpeed = 100.0f;
    // The speed factor right after a bend.
    static constexpr float kTurnFactor = 0.4f;

    cPathWalker(std::string name, cGameObject* parent);

    // The base frame step: the object's own update, then the move along the path.
    void Update(float dt) override;

    virtual void OnPathEnd() {}
    virtual void Route() {}
    // Appends (x, y, 0) to the path.
    virtual void AddPathPoint(const cVector3& point);

    // Starts a new trip: the distance goes back to 0 and the path is the grid's way from the starts to the target,
    // empty when there is none.
    void PlanTrip(const cFieldGrid& grid, const std::vector<cCellRect>& starts, const cCellRect& target);

    const cPolyline& GetPath() const { return m_path; }
    float GetDistance() const { return m_distance; }
    float GetSpeed() const { return m_speed; }
    float GetSpeedFactor() const { return m_speedFactor; }
    bool IsMoving() const { return m_bMoving; }

protected:
    // Loads the scene into the walker; a missing scene is logged and the walker moves unseen. The walker holds the
    // scene while it lives, so the walkers sent one after another share one read of it.
    void LoadModel(const std::string& scene);
    void SetSpeed(float speed) { m_speed = speed; }
    void SetMoving(bool moving) { m_bMoving = moving; }
    void SetVisibleAfterArrival(bool visible) { m_bVisibleAfterArrival = visible; }
    // Forgets the trip so far (distance and points).
    void ClearPath();
    // Turns the walker to its way after it has moved more than one unit; the first call only notes where it is.
    void UpdateFacing();
    // The facing forgets where the walker was (after a jump, the next call only notes the place again).
    void ResetFacing();

private:
    cSceneTreeHandle m_scene;
    cPolyline m_path;
    float m_distance = 0.0f;
    float m_speed = kDefaultSpeed;
    float m_speedFactor = 1.0f;
    bool m_bMoving = true;
    bool m_bVisibleAfterArrival = false;
    // Facing state; an x below kUnsetPosition means the position is not known yet.
    cVector3 m_lastPosition;
    cVector3 m_lastDirection;
};
