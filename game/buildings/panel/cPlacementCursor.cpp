/*
 * Runs the placement cursor's modes over the panel. Begin pushes the button and parks any shown
 * ghost, then either shows the chosen type's ghost or toggles demolish, firing the panel's begin
 * or end entry. End and Clear return to idle. The type and box are set only together with a shown
 * ghost and are cleared whenever it is parked; MoveTo places the ghost each frame.
 */
#include "game/buildings/panel/cPlacementCursor.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "game/buildings/cBuildingLibrary.h"

namespace {

const cVector3 kParked(-1000.0f, -1000.0f, 1000.0f);

// A pushed button shows its "push" child and disables its parent page; releasing reverses both.
void ShowPush(cGameObject* button, bool pushed)
{
    if (cGameObject* push = button->FindChild("push"))
        push->SetVisible(pushed);
    if (cGameObject* page = button->GetParent())
        page->SetEnabled(!pushed);
}

} // namespace

// The cursor keeps references to the panel and its two entries, so the panel has to outlive it.
cPlacementCursor::cPlacementCursor(cGameObject& panel, std::vector<cGameObject*> ghosts)
    : m_panel(panel), m_beginHandler(panel.GetEventEntry("on_build")),
      m_endHandler(panel.GetEventEntry("on_cancel_build")), m_ghosts(std::move(ghosts))
{
}

void cPlacementCursor::RequestCursor(const char* name)
{
    // Without a cursor manager the request is dropped.
    if (cCursorManager::IsCreated())
        cCursorManager::GetInstance()->SetCursor(name);
}

void cPlacementCursor::SetPushed(cGameObject* button)
{
    // Pushing the already pushed button changes nothing.
    if (button == m_pushed)
        return;
    if (m_pushed)
        ShowPush(m_pushed, false);
    if (button)
        ShowPush(button, true);
    m_pushed = button;
}

cGameObject* cPlacementCursor::FindGhost(const std::string& typeName) const
{
    for (cGameObject* ghost : m_ghosts)
        if (ghost->GetName() == typeName)
            return ghost;
    return nullptr;
}

void cPlacementCursor::ParkGhost()
{
    // Type and box are cleared even when no ghost is shown.
    m_type = nullptr;
    m_box = cBoundingBox();
    if (!m_ghost)
        return;
    m_ghost->SetVisible(false);
    m_ghost->GetNode().SetLocalMatrix(MakeTranslationMatrix(kParked));
    m_ghost = nullptr;
}

void cPlacementCursor::Begin(cGameObject* button, int mode)
{
    SetPushed(button);
    ParkGhost();
    if (mode == kBuilding)
        BeginBuilding(button ? button->GetName() : std::string());
    else if (m_mode == kDemolish)
    {
        // A demolish Begin while already demolishing toggles back to idle and fires the end entry;
        // the early return keeps the mode at idle.
        RequestCursor("cursor");
        m_mode = kIdle;
        m_panel.FireEntry(m_endHandler);
        return;
    }
    else
    {
        RequestCursor("demolish");
        m_panel.FireEntry(m_beginHandler);
    }
    m_mode = mode;
}

void cPlacementCursor::BeginBuilding(const std::string& typeName)
{
    RequestCursor("cursor");
    cGameObject* ghost = FindGhost(typeName);
    // Without a ghost the mode still becomes building, but the type stays null, the box stays
    // empty and no begin entry fires.
    if (!ghost)
    {
        LOG_WARNING("The building type \"%s\" has no ghost to place: nothing is chosen", typeName.c_str());
        return;
    }
    ghost->PrepareTree();
    m_ghost = ghost;
    ghost->SetVisible(true);
    ghost->GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, kGhostAlpha));
    // The local box is kept so that MoveTo can offset the ghost by the box's centre.
    m_box = ghost->GetNode().GetLocalBox();
    m_type = cBuildingLibrary::GetInstance()->FindBuildingType(typeName);
    if (cGameObject* quantity = ghost->FindChild("quantity"))
        quantity->SetVisible(false);
    m_panel.FireEntry(m_beginHandler);
    LOG_INFO("The player chose \"%s\" to place", typeName.c_str());
}

void cPlacementCursor::End()
{
    // Ending while idle fires nothing and leaves the pushed button as it is.
    if (m_mode == kIdle)
        return;
    RequestCursor("cursor");
    m_mode = kIdle;
    ParkGhost();
    m_panel.FireEntry(m_endHandler);
    SetPushed(nullptr);
}

void cPlacementCursor::Clear()
{
    m_mode = kIdle;
    ParkGhost();
    SetPushed(nullptr);
}

void cPlacementCursor::MoveTo(float x, float y)
{
    if (!m_ghost)
        return;
    // Example: a box from (-10, -4) to (30, 8) gives cx 10 and cy 2, so MoveTo(100, 50) puts the
    // ghost at (110, 52, -1200).
    const float cx = (m_box.m_min.x + m_box.m_max.x) * 0.5f;
    const float cy = (m_box.m_min.y + m_box.m_max.y) * 0.5f;
    m_ghost->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(x + cx, y + cy, kGhostDepth)));
}
