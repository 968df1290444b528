#include "game/level/cLevel.h"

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
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "platform/window/KeyCodes.h"

// The pointer on the level's field: in building mode the chosen type's footprint follows it cell by cell and a
// press places the building where the last hover fitted; in demolish mode a press asks about the building under
// it; a press on a drowning tourist calls the helicopter. The placement cursor's mode and type are the game
// panel's.

namespace {

// Where a ghost waits while the pointer is off the field.
constexpr float kOffScreen = -1000.0f;

} // namespace

void cLevel::PrepareInput()
{
    m_placementValid = false;
    m_hoverCell = 0;
    if (GetGamePanelService().GetPlacementCursor().GetMode() == cPlacementCursorPart::kBuilding)
        UpdatePlacementHover();
}

void cLevel::UpdatePlacementHover()
{
    cPlacementCursorPart& cursor = GetGamePanelService().GetPlacementCursor();
    int32_t x = 0;
    int32_t y = 0;
    if (!m_grid.WorldToCell(GetSceneManager()->GetPickRay().m_origin, x, y))
    {
        cursor.MoveTo(kOffScreen, kOffScreen);
        return;
    }
    m_grid.ShowOverlay(true);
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
        cBoundingBox box = cursor.GetBox();
        cBuildingVisual::ClipToScreen(box, width, height);
    }
    const cFieldGrid::cCellRect rect = {x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
    m_placementValid = type && m_grid.CheckPlacement(rect, *type);
    m_hoverCell = rect.left + m_grid.GetWidth() * rect.top;
    // The centre of the box spanned by the centres of the footprint's first and last cells.
    const cVector3 first = m_grid.CellPosition(rect.left, rect.top);
    const cVector3 last = m_grid.CellPosition(rect.right - 1, rect.bottom - 1);
    cursor.MoveTo((first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f);
}

bool cLevel::OnInput()
{
    if (IsInputHeld())
        return true;
    if (IsCheatModeEnabled() && InputEdges::WasKeyPressed(KeyCode::F8))
    {
        if (cGoalsWindow* goals = GetGoalsWindow())
            goals->SetForceComplete(true);
        return false;
    }
    if (m_rescueState == RESCUE_FLYING_OFF)
        CountSavedTourist();
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
    {
        if (TryStartRescue())
            return false;
        ClickField();
    }
    return cGameForm::OnInput();
}

// Quests that withhold control or wait for a click elsewhere, a story window, or a level still opening take the
// input from the field.
bool cLevel::IsInputHeld() const
{
    const cQuestService& quests = GetSceneManager()->GetQuests();
    return !quests.IsControlAllowed() || quests.GetClickTarget() || GetGamePanelService().IsStoryWindowOpen() ||
           !m_gameStarted;
}

void cLevel::CountSavedTourist()
{
    if (m_rescueCounted)
        return;
    m_rescueCounted = true;
    cGameState* state = cGameState::GetCurrent();
    const int award = state ? state->CountSavedTourist() : 0;
    cAwardWindow* window = GetAwardWindow();
    if (award != 0 && window)
        window->ShowAward(cFunctorRef(), award);
}

// A press on the drowning tourist's click area calls the helicopter.
bool cLevel::TryStartRescue()
{
    cGameObject* tourist = CurrentTourist();
    cGameObject* area = tourist && tourist->IsVisible() ? tourist->FindByPath("tourist/click_area") : nullptr;
    return area && area->GetNode().GetCollisionModel().IntersectRay(area->GetLocalPickRay()) && StartRescue();
}

bool cLevel::StartRescue()
{
    cGameObject* current = CurrentTourist();
    if (!current || !current->IsVisible() || m_rescueState != RESCUE_IDLE || !m_pHelicopter)
        return false;
    cGameObject& tourist = *current;
    tourist.StopAnimationByName("build");
    tourist.StopMotionByName("build");
    cGameObject* swimmer = tourist.FindChild("tourist");
    if (swimmer)
        swimmer->SetVisible(false);
    if (cGameObject* rope = tourist.FindChild("rescue"))
        rope->SetVisible(true);
    const cGameObject* focus = swimmer ? swimmer->FindChild("focus") : nullptr;
    cMatrix world = focus ? focus->GetNode().GetWorldMatrix() : m_pHelicopter->GetNode().GetWorldMatrix();
    world.SetTranslation({kHelicopterStartX, kHelicopterStartY, 0.0f});
    m_pHelicopter->GetNode().SetWorldMatrix(world);
    m_pHelicopter->SetVisible(true);
    // The helicopter flies in showing the first frame of its "safe".
    m_pHelicopter->PlayMotion("safe");
    m_pHelicopter->StopMotionByName("safe");
    m_pHelicopter->PlayAnimation("safe");
    m_pHelicopter->StopAnimationByName("safe");
    m_rescueState = RESCUE_FLYING_IN;
    m_rescueCounted = false;
    PlaySound("helicopter");
    PlaySound("save_tourist");
    LOG_INFO("The level \"%s\": the helicopter flies to the drowning tourist", m_locationName.c_str());
    return true;
}

void cLevel::ClickField()
{
    cGamePanelService& panel = GetGamePanelService();
    if (panel.GetContextMenu().IsPagePicked())
        return;
    cPlacementCursorPart& cursor = panel.GetPlacementCursor();
    if (cursor.GetMode() == cPlacementCursorPart::kDemolish)
    {
        int32_t x = 0;
        int32_t y = 0;
        if (m_grid.WorldToCell(GetSceneManager()->GetPickRay().m_origin, x, y))
            m_grid.DemolishAt(x + m_grid.GetWidth() * y);
        return;
    }
    DeselectBuilding();
    if (m_placementValid)
        PlaceChosenBuilding();
}

void cLevel::PlaceChosenBuilding()
{
    cGamePanelService& panel = GetGamePanelService();
    cPlacementCursorPart& cursor = panel.GetPlacementCursor();
    const cBuildingType* type = cursor.GetType();
    if (!type)
        return;
    PlaySound("place_building");
    const std::string typeName = type->m_name;
    const cBuilding* building = m_grid.PlaceBuilding(m_hoverCell, typeName, false);
    cursor.End();
    panel.SetFrozen(false);
    if (building)
        LOG_INFO("The level \"%s\": the player placed \"%s\" at cell %d", m_locationName.c_str(), typeName.c_str(),
                 m_hoverCell);
}
