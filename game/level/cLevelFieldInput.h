#pragma once

#include <cstdint>

class cFieldGrid;
class cLevelRescue;
class cOpeningFall;
class cLevelSounds;
class cGameObject;
class cLevel;

// The pointer on the level's field: in building mode the chosen type's footprint follows it cell by cell and a
// press places the building where the last hover fitted; in demolish mode a press asks about the building under
// it; a press on a drowning tourist calls the helicopter. The placement cursor's mode and type are the game
// panel's; the grid overlay shows while the panel builds. Main thread only.
class cLevelFieldInput
{
public:
    // What the level's input step does after the field has seen the frame's input.
    enum eOutcome
    {
        INPUT_HELD,    // quests, a story window or a level still opening take the input from the field
        INPUT_TAKEN,   // the field used the press; nothing under the level sees it
        INPUT_PASSED,  // the level's children see the input
    };

    cLevelFieldInput(cLevel& level, cFieldGrid& grid, cLevelRescue& rescue, cOpeningFall& fall,
                     const cLevelSounds& sounds)
        : m_level(level), m_grid(grid), m_rescue(rescue), m_fall(fall), m_sounds(sounds)
    {
    }

    // Before input: the placement hover of this frame.
    void Prepare();
    eOutcome Handle();
    // The panel's "on_build" and "on_cancel_build": the grid overlay on and off.
    void OnGridOn(cGameObject* sender);
    void OnGridOff(cGameObject* sender);

    // The placement hover of this frame: the footprint's top-left cell and whether it may be placed there.
    int32_t GetHoverCell() const { return m_hoverCell; }
    bool IsPlacementValid() const { return m_placementValid; }

private:
    bool IsHeld() const;
    void UpdatePlacementHover();
    void ClickField();
    void PlaceChosenBuilding();

    cLevel& m_level;
    cFieldGrid& m_grid;
    cLevelRescue& m_rescue;
    cOpeningFall& m_fall;
    const cLevelSounds& m_sounds;
    int32_t m_hoverCell = 0;
    bool m_placementValid = false;
};
