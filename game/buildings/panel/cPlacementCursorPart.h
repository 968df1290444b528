#pragma once

#include "engine/core/geometry/cBoundingBox.h"

class cGameObject;
struct cBuildingType;

// The placement cursor, a part of the in-game control panel: the placement mode, the ghost of the building type
// that follows the mouse, the pushed construction button. The buildings build the real one (cPlacementCursor); it
// fires the panel's "on_build" and "on_cancel_build" when a mode begins and ends. The level reads the mode, the
// type, the box and the ghost every frame and moves the ghost.
class cPlacementCursorPart
{
public:
    static constexpr int kIdle = 0;
    static constexpr int kBuilding = 1;
    static constexpr int kDemolish = 3;

    virtual ~cPlacementCursorPart() = default;

    virtual int GetMode() const = 0;
    // The type being placed; null when idle, demolishing or when the chosen button's type has no ghost.
    virtual const cBuildingType* GetType() const = 0;
    // The local box of the current ghost (empty without one).
    virtual const cBoundingBox& GetBox() const = 0;
    virtual cGameObject* GetGhost() const = 0;
    // The construction button shown as pushed, or null.
    virtual cGameObject* GetPushed() const = 0;
    // Building mode for the button's type (mode 1), or demolish mode (mode 3, a second call goes back to idle).
    virtual void Begin(cGameObject* button, int mode) = 0;
    // Demolish mode from the panel's demolish button (a second press goes back to idle).
    virtual void BeginDemolish() = 0;
    // Back to idle; nothing in idle.
    virtual void End() = 0;
    // Nothing placed and no button pushed, without firing anything (a new level).
    virtual void Clear() = 0;
    // The ghost's centre goes to the point (x, y), in front of the field.
    virtual void MoveTo(float x, float y) = 0;
};
