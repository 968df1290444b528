/*
 * Turns the frame's pointer and key input into actions on the level's field. Prepare must run
 * before Handle each frame: it clears the hover and, in building mode, works out the footprint's
 * top-left cell and whether the chosen type fits there. Handle then acts on that stored result
 * when a left press lands on the field. A press the rescue takes, or F8 in cheat mode, ends the
 * handling as taken. OnGridOn and OnGridOff switch the grid overlay.
 */
#include "game/level/cLevelFieldInput.h"

#include "engine/core/cLogger.h"
#include "engine/forms/cheats/cCheatManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "game/level/cLevel.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "platform/window/KeyCodes.h"

namespace {

// Where a ghost waits while the pointer is off the field.
constexpr float kOffScreen = -1000.0f;

} // namespace

void cLevelFieldInput::Prepare()
{
    // Cleared each frame so that a press outside building mode finds no valid hover and places
    // nothing.
    m_placementValid = false;
    m_hoverCell = 0;
    if (GetGamePanelService().GetPlacementCursor().GetMode() == cPlacementCursorPart::kBuilding)
        UpdatePlacementHover();
}

void cLevelFieldInput::UpdatePlacementHover()
{
    cPlacementCursorPart& cursor = GetGamePanelService().GetPlacementCursor();
    cFieldGrid& grid = m_grid;
    int32_t x = 0;
    int32_t y = 0;
    // With the pointer off the field, the ghost is parked off-screen and the placement stays
    // invalid.
    if (!grid.WorldToCell(GetSceneManager()->GetPickRay().m_origin, x, y))
    {
        cursor.MoveTo(kOffScreen, kOffScreen);
        return;
    }
    grid.ShowOverlay(true);
    const cBuildingType* type = cursor.GetType();
    int32_t width = 0;
    int32_t height = 0;
    if (type)
    {
        width = type->m_sizeX;
        height = type->m_sizeY;
    }
    else
    {
        // Without a type, the size comes from the cursor's box clipped to the screen, and the
        // placement stays invalid because the check below needs a type.
        cBoundingBox box = cursor.GetBox();
        cBuildingVisual::ClipToScreen(box, width, height);
    }
    // The footprint is centred on the pointer's cell, with exclusive right and bottom. For
    // example, a 3×2 type at (10, 5) gives left 9, top 4, right 12 and bottom 6.
    const cFieldGrid::cCellRect rect = {x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
    m_placementValid = type && grid.CheckPlacement(rect, *type);
    // The row-major index of the top-left cell is stored even when the placement is invalid. On a
    // grid 20 wide, (9, 4) gives 89.
    m_hoverCell = rect.left + grid.GetWidth() * rect.top;
    // The centre of the box spanned by the centres of the footprint's first and last cells.
    const cVector3 first = grid.CellPosition(rect.left, rect.top);
    const cVector3 last = grid.CellPosition(rect.right - 1, rect.bottom - 1);
    cursor.MoveTo((first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f);
    if (cGameObject* ghost = cursor.GetGhost())
        grid.LayReachUnderBuildings(*ghost);
}

cLevelFieldInput::eOutcome cLevelFieldInput::Handle()
{
    // While the input is held, not even the cheat key is read.
    if (IsHeld())
        return INPUT_HELD;
    if (IsCheatModeEnabled() && InputEdges::WasKeyPressed(KeyCode::F8))
    {
        if (cGoalsWindow* goals = GetGoalsWindow())
            goals->SetForceComplete(true);
        return INPUT_TAKEN;
    }
    cLevelRescue& rescue = m_rescue;
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
    {
        // The rescue is asked first, so a press on a drowning tourist neither deselects nor
        // places.
        if (rescue.TryStartAtPointer())
            return INPUT_TAKEN;
        // The click does not take the input, so the level's children still see the press.
        ClickField();
    }
    return INPUT_PASSED;
}

// Quests that withhold control or wait for a click elsewhere, a story window, or a level still opening take the
// input from the field.
bool cLevelFieldInput::IsHeld() const
{
    const bool storyWindowOpen = GetGamePanelService().IsStoryWindowOpen();
    return GetSceneManager()->GetQuests().HoldsInput(eQuestScreen::LevelField, storyWindowOpen) ||
           !m_fall.IsGameStarted();
}

void cLevelFieldInput::ClickField()
{
    cGamePanelService& panel = GetGamePanelService();
    // A page picked in the context menu owns the press.
    if (panel.GetContextMenu().IsPagePicked())
        return;
    cPlacementCursorPart& cursor = panel.GetPlacementCursor();
    if (cursor.GetMode() == cPlacementCursorPart::kDemolish)
    {
        cFieldGrid& grid = m_grid;
        int32_t x = 0;
        int32_t y = 0;
        if (grid.WorldToCell(GetSceneManager()->GetPickRay().m_origin, x, y))
            grid.DemolishAt(x + grid.GetWidth() * y);
        return;
    }
    // The building is deselected on every such press, even when the hover did not fit.
    DeselectBuilding();
    if (m_placementValid)
        PlaceChosenBuilding();
}

void cLevelFieldInput::PlaceChosenBuilding()
{
    cGamePanelService& panel = GetGamePanelService();
    cPlacementCursorPart& cursor = panel.GetPlacementCursor();
    const cBuildingType* type = cursor.GetType();
    if (!type)
        return;
    m_sounds.Play("place_building");
    const std::string typeName = type->m_name;
    // Uses the cell from this frame's Prepare. The cursor ends and the panel unfreezes whether or
    // not a building came back.
    const cBuilding* building = m_grid.PlaceBuilding(m_hoverCell, typeName, false);
    cursor.End();
    panel.SetFrozen(false);
    if (building)
        LOG_INFO("The level \"%s\": the player placed \"%s\" at cell %d", m_level.GetName().c_str(), typeName.c_str(),
                 m_hoverCell);
}

void cLevelFieldInput::OnGridOn(cGameObject*)
{
    m_grid.ShowOverlay(true);
}

void cLevelFieldInput::OnGridOff(cGameObject*)
{
    cFieldGrid& grid = m_grid;
    // Range markers and highlights go first, then the overlay is hidden and refreshed.
    for (cBuilding* building : grid.GetBuildings())
        building->HideRangeMarker();
    grid.ClearHighlights();
    grid.ShowOverlay(false);
    grid.UpdateOverlay();
}
