/*
 * Drives a wandering pedestrian on the level. It takes a random work cell as its start and a
 * random distant cell as its target, plans a path that keeps only road points, and walks it,
 * switching between four directional model parts and a standing part. Each frame, Update ends a
 * finished step, which may pause or resume the walk, turns the shown part toward the way ahead and
 * then advances along the path. At the path's end the person fades out and requests its own
 * deletion. Spawn limits how many such people live under one level.
 */
#include "game/level/cWalkingHuman.h"

#include "engine/core/Random.h"
#include "engine/core/geometry/MatrixMath.h"
#include "game/level/FieldCell.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cWalkerGround.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

namespace {

constexpr const char* kMove = "move";
// Indexed by ePart: up, left, right, down, stand. kPartOffsets covers only the four walking parts,
// and Turn reads it only for a walking part.
constexpr const char* kPartPaths[cWalkingHuman::PART_COUNT] = {"parent/up", "parent/left", "parent/right",
                                                                "parent/down", "parent/stand"};
// Where the part holder stands for each walking pose; standing keeps the offset where it is.
const cVector3 kPartOffsets[cWalkingHuman::PART_STAND] = {
    {-4.0f, 0.0f, 0.0f}, {0.0f, 6.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
// How far ahead the way of travel is judged.
constexpr float kLookAhead = 0.3f;
// The part holder glides at this share of the walking speed.
constexpr float kGlideShare = 0.25f;
// Degrees per radian, for Classify's angle thresholds.
constexpr float kRadToDeg = 57.2957795f;

bool PlaysMove(const cGameObject& object)
{
    // A part counts as moving while either its motion or any animation plays, so ShowPart does not
    // restart a running move.
    return object.IsMotionPlaying() || object.IsAnyAnimationPlaying();
}

} // namespace

cWalkingHuman::cWalkingHuman(cGameObject* parent, const cWalkerGround& ground)
    : cPathWalker(kName, parent), m_pGrid(ground.grid)
{
    // Picks one of kModels human models, numbered from 1.
    LoadModel("human_" + std::to_string(1 + CosmeticRandom() % kModels));
    FindParts();
    PlanWalk(ground);
    ShowPart(PART_LEFT);
    SetSpeed(kWalkSpeed);
    SetVisibleAfterArrival(true);
    // A person with no path is hidden and left to the scene to delete, so Spawn still returns it.
    if (GetPath().GetPointCount() != 0)
        return;
    SetVisible(false);
    RequestDelete();
}

cWalkingHuman* cWalkingHuman::Spawn(cGameObject* level, const cWalkerGround& ground)
{
    // Nothing is made without a level, once kMaxLive people live under it, or without a grid and
    // work cells to start from.
    if (!level || CountLive(*level) >= kMaxLive || !ground.grid || ground.workCells.empty())
        return nullptr;
    return new cWalkingHuman(level, ground);
}

// A person who found no way, or faded out, counts until the scene deletes it after the frame's walk.
// The class is final, so comparing each child's type answers what a dynamic_cast would, without walking up the
// bases of every building, road piece and suitcase under the level.
int32_t cWalkingHuman::CountLive(const cGameObject& level)
{
    const auto& children = level.GetChildren();
    return int32_t(std::count_if(children.begin(), children.end(),
                                 [](const cGameObject* child) { return typeid(*child) == typeid(cWalkingHuman); }));
}

void cWalkingHuman::FindParts()
{
    m_pPartHolder = FindChild("parent");
    for (int32_t part = 0; part < PART_COUNT; ++part)
        m_parts[size_t(part)] = FindByPath(kPartPaths[part]);
}

void cWalkingHuman::PlanWalk(const cWalkerGround& ground)
{
    if (!m_pGrid || ground.workCells.empty())
        return;
    // A copy: the level's list may change while the person walks.
    const std::vector<cCellRect> starts = ground.workCells;
    const cCellRect start = starts[size_t(CosmeticRandom()) % starts.size()];
    FindTarget(start);
}

bool cWalkingHuman::FindTarget(const cCellRect& start)
{
    const int32_t width = m_pGrid->GetWidth();
    const int32_t height = m_pGrid->GetHeight();
    int32_t tries = 0;
    // Drawing stops after kMaxDraws random cells or after kTargetTries planned paths, whichever
    // comes first; only cells at least kMinTargetCells away count as tries.
    for (int32_t draw = 0; draw < kMaxDraws && tries < kTargetTries; ++draw)
    {
        const int32_t column = width > 0 ? CosmeticRandom() % width : 0;
        const int32_t row = height > 0 ? CosmeticRandom() % height : 0;
        const float dx = float(column - start.left);
        const float dy = float(row - start.top);
        // Distance is measured in cells from the start's left and top: a start at (2,3) and a
        // drawn cell at (5,7) give 5.
        if (std::sqrt(dx * dx + dy * dy) < kMinTargetCells)
            continue;
        ++tries;
        // Each try plans from this one start to a one-cell rectangle, and a plan that yields
        // points ends the search.
        PlanTrip(*m_pGrid, {start}, cCellRect{column, row, column + 1, row + 1});
        if (GetPath().GetPointCount() != 0)
            return true;
    }
    return false;
}

void cWalkingHuman::AddPathPoint(const cVector3& point)
{
    int32_t x = 0;
    int32_t y = 0;
    // A point off the grid or on a cell that is not a road is dropped, so the kept path holds road
    // points only.
    if (!m_pGrid || !m_pGrid->WorldToCell(point, x, y))
        return;
    const FieldCell* cell = m_pGrid->GetCell(x, y);
    if (cell && cell->kind == CELL_ROAD)
        cPathWalker::AddPathPoint(point);
}

void cWalkingHuman::OnPathEnd()
{
    // Only marks the person as fading; Update then fades instead of turning, and deletion follows
    // once alpha reaches 0.
    m_bFading = true;
}

cWalkingHuman::ePart cWalkingHuman::Classify(const cVector3& back)
{
    // The angle between back and +y, with the clamp keeping acos in its domain after rounding:
    // back (0.6, 0.8) gives about 37 degrees, so up; back (-1, 0) gives 90 degrees and negative x,
    // so right.
    const float angle = std::fabs(std::acos(std::clamp(back.y, -1.0f, 1.0f))) * kRadToDeg;
    if (angle < 45.0f)
        return PART_UP;
    if (angle > 135.0f)
        return PART_DOWN;
    return back.x < 0.0f ? PART_RIGHT : PART_LEFT;
}

void cWalkingHuman::ShowPart(ePart part)
{
    m_part = part;
    for (int32_t index = 0; index < PART_COUNT; ++index)
    {
        // Every present part except the chosen one is hidden; missing parts are skipped.
        if (m_parts[size_t(index)])
            m_parts[size_t(index)]->SetVisible(index == part);
    }
    cGameObject* shown = m_parts[size_t(part)];
    // The move starts only when the chosen part is not already playing it, so showing a part again
    // does not restart it.
    if (!shown || PlaysMove(*shown))
        return;
    shown->PlayMotion(kMove);
    shown->PlayAnimation(kMove);
}

void cWalkingHuman::Update(float dt)
{
    // When the person's own move has ended, a step is over, and EndStep may pause or resume the
    // walk.
    if (!IsMotionPlayingByName(kMove) && !IsAnimationPlaying(kMove))
        EndStep();
    // A standing person neither turns nor fades.
    if (m_part != PART_STAND)
    {
        if (m_bFading)
            Fade(dt);
        else
            Turn(dt);
    }
    cPathWalker::Update(dt);
}

void cWalkingHuman::EndStep()
{
    // Only side-facing or standing people roll for a pause; the up and down parts keep walking.
    if (m_part == PART_LEFT || m_part == PART_RIGHT || m_part == PART_STAND)
    {
        const int32_t draw = CosmeticRandom() % 100;
        // A draw from 0 to 99 that is at most kWalkOnAtMost resumes the saved walking part at
        // walking speed; a higher draw stops a side-facing person and saves its part.
        if (draw <= kWalkOnAtMost)
        {
            m_part = m_savedPart;
            SetSpeed(kWalkSpeed);
        }
        else if (m_part != PART_STAND)
        {
            m_savedPart = m_part;
            m_part = PART_STAND;
            SetSpeed(0.0f);
        }
    }
    ShowPart(m_part);
}

void cWalkingHuman::Turn(float dt)
{
    float here = GetDistance();
    // The direction is the chord from here to kLookAhead further along the path, flattened onto
    // the ground plane.
    float ahead = GetDistance() + kLookAhead;
    cVector3 from;
    cVector3 to;
    GetPath().GetPointAtDistance(from, here);
    GetPath().GetPointAtDistance(to, ahead);
    cVector3 back = from - to;
    back.z = 0.0f;
    back.Normalize();
    const ePart part = Classify(back);
    if (part != m_part)
        ShowPart(part);
    // The part holder glides toward the pose's offset by at most a quarter of the frame's walking
    // distance: at speed 100 and dt 0.1 it moves up to 2.5 units, so the 7.2 units from left (0,6)
    // to down (4,0) take three frames.
    const cVector3 error = kPartOffsets[m_part] - m_partOffset;
    const float distance = error.Length();
    if (distance > 0.0f)
        m_partOffset = m_partOffset + error * (std::min(distance, dt * GetSpeed() * kGlideShare) / distance);
    if (m_pPartHolder)
        m_pPartHolder->GetNode().SetLocalMatrix(MakeTranslationMatrix(m_partOffset));
}

void cWalkingHuman::Fade(float dt)
{
    cColor color = GetNode().GetWorldColor();
    // Alpha starts from the current world colour and drops by dt each frame, and the result is
    // written back as the local colour.
    color.a -= dt;
    GetNode().SetLocalColor(color);
    // IsDeleteRequested ensures the deletion is requested only once.
    if (color.a <= 0.0f && !IsDeleteRequested())
        RequestDelete();
}
