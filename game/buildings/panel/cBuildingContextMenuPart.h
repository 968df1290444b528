#pragma once

// The building context menu, a part of the in-game control panel that drives its page 6 for the selected
// building. The buildings build the real one; the panel only lets go of the selection through it.
class cBuildingContextMenuPart
{
public:
    virtual ~cBuildingContextMenuPart() = default;

    // No building is selected any more (its context page closes).
    virtual void DeselectBuilding() = 0;
};
