#include "game/buildings/cBuildingVisual.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"

namespace {

// The bar sits this much nearer than its anchor, in front of the building.
constexpr float kBarLift = 20.0f;
// Boxes are taken this far in from every side before the overlap test.
constexpr float kOverlapInset = 2.0f;

// Whole cells that cover the extent: truncated, one more for a remainder. A box without extent still stands on
// one cell, and so does any box while no grid has published its cell size.
int32_t CellsCovering(float extent, float cell)
{
    if (cell <= 0.0f || extent <= 0.0f)
        return 1;
    const float cells = extent / cell;
    const int32_t whole = int32_t(cells);
    return cells > float(whole) ? whole + 1 : whole;
}

// The share of the extent that lies below the origin; a box without extent counts as centred on it.
float ShareBelowOrigin(float min, float extent)
{
    return extent > 0.0f ? -min / extent : 0.5f;
}

// Resizes the box to cellsX by cellsY cells in its proportions around the origin; the z range stays. Without a
// published cell size the box is left as it is.
void SnapToCells(cBoundingBox& box, int32_t cellsX, int32_t cellsY)
{
    const cBoundingBox cell = GetBuildingHost().GetFieldCellBox();
    if (cell.IsEmpty())
        return;
    if (box.IsEmpty())
        box.SetFromPoints(cVector3(0.0f, 0.0f, 0.0f), cVector3(0.0f, 0.0f, 0.0f));
    const float width = float(cellsX) * (cell.m_max.x - cell.m_min.x);
    const float height = float(cellsY) * (cell.m_max.y - cell.m_min.y);
    const float fx = ShareBelowOrigin(box.m_min.x, box.m_max.x - box.m_min.x);
    const float fy = ShareBelowOrigin(box.m_min.y, box.m_max.y - box.m_min.y);
    box.m_min.x = -width * fx;
    box.m_max.x = width * (1.0f - fx);
    box.m_min.y = -height * fy;
    box.m_max.y = height * (1.0f - fy);
}

void CountCells(const cBoundingBox& box, int32_t& cellsX, int32_t& cellsY)
{
    const cBoundingBox cell = GetBuildingHost().GetFieldCellBox();
    const bool known = !box.IsEmpty() && !cell.IsEmpty();
    cellsX = known ? CellsCovering(box.m_max.x - box.m_min.x, cell.m_max.x - cell.m_min.x) : 1;
    cellsY = known ? CellsCovering(box.m_max.y - box.m_min.y, cell.m_max.y - cell.m_min.y) : 1;
}

// The box moved by the position and taken in by the inset in x and y.
cBoundingBox InsetAt(const cBoundingBox& box, const cVector3& position)
{
    cBoundingBox moved = box;
    moved.m_min.x += position.x + kOverlapInset;
    moved.m_max.x += position.x - kOverlapInset;
    moved.m_min.y += position.y + kOverlapInset;
    moved.m_max.y += position.y - kOverlapInset;
    return moved;
}

} // namespace

cBuildingVisual::cBuildingVisual(const std::string& typeName, cGameObject* parent)
    : cGameGeometry(typeName, parent)
    , m_type(cBuildingLibrary::GetInstance()->FindBuildingType(typeName))
{
}

void cBuildingVisual::OnLoaded()
{
    PrepareTree();
    cBoundingBox box = GetNode().GetLocalBox();
    int32_t cellsX = 0;
    int32_t cellsY = 0;
    if (!GetOwnFootprint(cellsX, cellsY))
        GetTypeFootprint(box, cellsX, cellsY);
    SnapToCells(box, cellsX, cellsY);
    m_snappedBox = box;
    GetNode().SetLocalBox(box);
    m_cellRect = {0, 0, cellsX, cellsY};
}

void cBuildingVisual::GetTypeFootprint(const cBoundingBox& box, int32_t& cellsX, int32_t& cellsY) const
{
    if (!m_type)
    {
        CountCells(box, cellsX, cellsY);
        return;
    }
    cellsX = m_type->m_sizeX;
    cellsY = m_type->m_sizeY;
}

void cBuildingVisual::ClipToScreen(cBoundingBox& box, int32_t& cellsX, int32_t& cellsY)
{
    CountCells(box, cellsX, cellsY);
    SnapToCells(box, cellsX, cellsY);
}

void cBuildingVisual::MoveCellRect(int32_t x, int32_t y)
{
    m_cellRect = {x, y, x + m_cellRect.Width(), y + m_cellRect.Height()};
}

// --- progress bar

void cBuildingVisual::StartProgress(const cSceneTreeResource* bars, float duration)
{
    DeleteProgress();
    if (!bars || !bars->GetScene())
        return;
    m_progress = new cGameObject("progress", this);
    m_progress->LoadFromNode(bars->GetScene()->GetRoot());
    cVector3 position(0.0f, 0.0f, 0.0f);
    if (const cGameObject* anchor = FindChild("pb"))
        position = anchor->GetNode().GetLocalMatrix().GetTranslation();
    position.z -= kBarLift;
    m_progress->GetNode().SetLocalMatrix(MakeTranslationMatrix(position));
    m_progress->SetAnimationSpeed("build", duration);
    m_progress->SetMotionDuration("build", duration);
}

void cBuildingVisual::PlayProgress()
{
    if (!m_progress)
        return;
    m_progress->PlayAnimation("build");
    m_progress->PlayMotion("build");
    m_progressStarted = true;
}

void cBuildingVisual::ClearProcess()
{
    DeleteProgress();
}

void cBuildingVisual::DeleteProgress()
{
    delete m_progress;
    m_progress = nullptr;
    m_progressStarted = false;
}

void cBuildingVisual::Update(float dt)
{
    cGameGeometry::Update(dt);
    const bool blocking = GetGamePanelService().IsBlocking();
    UpdateBlocking(blocking);
    if (!m_progress || !m_progressStarted || blocking)
        return;
    if (m_progress->IsAnyAnimationPlaying() || m_progress->IsMotionPlaying())
        return;
    // The finished bar goes with the scene's deferred deletion: this may run inside its parent's walk.
    m_progress->RequestDelete();
    m_progress = nullptr;
    m_progressStarted = false;
    OnProcessComplete();
}

void cBuildingVisual::UpdateBlocking(bool blocking)
{
    if (blocking == m_wasBlocking || !m_progress)
        return;
    m_wasBlocking = blocking;
    if (blocking)
    {
        StopAnimation();
        StopMotion();
    }
    else
    {
        ResumeAnimation();
        ResumeMotion();
    }
}

// --- overlap

bool cBuildingVisual::OverlapsChildren(const cGameObject& object)
{
    cBoundingBox own = InsetAt(m_snappedBox, GetNode().GetWorldPosition());
    own.m_min.z = 0.0f;
    own.m_max.z = 0.0f;
    for (cGameObject* child : object.GetChildren())
    {
        if (BoxesOverlapXY(InsetAt(child->GetNode().GetLocalBox(), child->GetNode().GetWorldPosition()), own))
            return true;
    }
    return false;
}
