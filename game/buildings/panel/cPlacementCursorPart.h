#pragma once

struct cBuildingType;

// The placement cursor, a part of the in-game control panel: the placement mode, the ghost of the building type
// that follows the mouse, the pushed construction button. The buildings build the real one; it fires the panel's
// "on_build" and "on_cancel_build" when a mode begins and ends.
class cPlacementCursorPart
{
public:
    static constexpr int kIdle = 0;
    static constexpr int kBuilding = 1;
    static constexpr int kDemolish = 3;

    virtual ~cPlacementCursorPart() = default;

    virtual int GetMode() const = 0;
    virtual const cBuildingType* GetType() const = 0;
    // Demolish mode from the panel's demolish button (a second press goes back to idle).
    virtual void BeginDemolish() = 0;
    // Back to idle; nothing in idle.
    virtual void End() = 0;
    // Nothing placed and no button pushed, without firing anything (a new level).
    virtual void Clear() = 0;
};
