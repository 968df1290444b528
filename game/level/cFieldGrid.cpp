#include "game/level/cFieldGrid.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/core/Random.h"
#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cGameObject.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/special/cSpecialBuilding.h"
#include "game/level/cRoadPiece.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

// Sections: set-up; cells and the world; placing; placement test and overlay; paths (cFieldPaths answers them).

namespace {

// The overlay lies on the field's own plane, behind everything placed on it (buildings stand kBuildingLift in
// front): far items draw first, so an overlay in front of the buildings hid them while a building was placed.
constexpr float kOverlayZ = 0.0f;
// Quads reach this far past their cell to the right and downwards, so neighbours leave no seams.
constexpr float kSeamX = 2.0f;
constexpr float kSeamY = 1.0f;
// Each quad shows this much of its tile, from the tile's corner.
constexpr float kTileSpan = 0.25f;
constexpr float kTileCorners[4][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}};
// Placed buildings lie in front of the field, each new one nearer than the last; road pieces in front of the
// level.
constexpr float kBuildingLift = 5.0f;
constexpr float kRoadLift = 3.0f;
// A placed building's reach lies this far in front of the field, behind every building; its picture stands 2 in
// front of its origin.
constexpr float kReachLift = 4.0f;
// Drowning tourists keep this many columns away from either side.
constexpr int32_t kShoreMargin = 2;
// The buildings the demolish cursor never offers.
constexpr const char* kHeadquarters = "hq";

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

// A point maps to a cell by a division by the cell's size, and the overlay's quads are laid out by it: an infinite,
// NaN, zero or negative size (a field placed past the float range, a flattened model) gives no cell at all. The
// fault ("cells of inf by inf (40 by 40 in its model)"), or nothing when the cells have a size in the model and in
// the world.
std::string CellSizeFault(const cBoundingBox& local, const cBoundingBox& world, int32_t width, int32_t height)
{
    const float sizes[4] = {(world.m_max.x - world.m_min.x) / float(width),
                            (world.m_max.y - world.m_min.y) / float(height),
                            (local.m_max.x - local.m_min.x) / float(width),
                            (local.m_max.y - local.m_min.y) / float(height)};
    const auto usable = [](float size) { return std::isfinite(size) && size > 0.0f; };
    if (std::all_of(std::begin(sizes), std::end(sizes), usable))
        return {};
    return "cells of " + FloatText(sizes[0]) + " by " + FloatText(sizes[1]) + " (" + FloatText(sizes[2]) + " by " +
           FloatText(sizes[3]) + " in its model)";
}

// Reads the field's cells along one side ("width" or "height") into `count`. A text that gives no count is logged
// with the level and the field, and its fault returned ("a width of "nan", no whole number from 1 to 16384").
std::string ReadFieldSide(const std::string& level, cGameObject& field, const char* side, const cIntRange& cells,
                          int32_t& count)
{
    const std::string text = field.GetPropertyString(side);
    if (AcceptIntText({level, FieldName(field.GetName(), side)}, text, cells, "the level has no field grid", count))
        return {};
    return std::string("a ") + side + " of \"" + text + "\", no whole number from " + std::to_string(cells.min) +
           " to " + std::to_string(cells.max);
}

bool FitsGround(int32_t padType, bool bottomRow, bool water)
{
    switch (padType)
    {
    case cBuildingType::PAD_LAND:
        return !water;
    case cBuildingType::PAD_WATER:
        return water;
    case cBuildingType::PAD_SHORE:
        return bottomRow == water;
    default:
        return false;
    }
}

} // namespace

cFieldGrid::cFieldGrid(cGameObject& level) : m_level(level), m_paths(*this)
{
}

// --- set-up

bool cFieldGrid::Init(cGameObject* field)
{
    if (!m_pField)
    {
        if (!field || !ReadField(*field))
            return false;
        BuildOverlay();
    }
    m_paths.ForgetCells();
    for (FieldCell& cell : m_cells)
    {
        cell.available = 1;
        cell.highlight = HIGHLIGHT_NONE;
        cell.kind = CELL_FREE;
        cell.water = 0;
        cell.index = -1;
    }
    DeletePlaced();
    m_pField->SetVisible(false);
    UpdateOverlay();
    return true;
}

bool cFieldGrid::ReadField(cGameObject& field)
{
    field.PrepareTree();
    // Every refusal below is a fault: a level without cells could never be completed (cLevel::WhyItCannotEnd).
    const cIntRange cells{1, kMaxCells};
    int32_t width = 0;
    int32_t height = 0;
    m_cellFault = ReadFieldSide(m_level.GetName(), field, "width", cells, width);
    if (m_cellFault.empty())
        m_cellFault = ReadFieldSide(m_level.GetName(), field, "height", cells, height);
    if (!m_cellFault.empty())
        return false;
    const cBoundingBox box = field.GetNode().GetLocalBox();
    if (width > kMaxCells / height)
    {
        LOG_ERROR("The field \"%s\" is %d by %d cells; a field needs 1 to %d cells. The level has no field grid",
                  field.GetName().c_str(), width, height, kMaxCells);
        m_cellFault = std::to_string(width) + " by " + std::to_string(height) + " cells, more than the " +
                      std::to_string(kMaxCells) + " a field can have";
        return false;
    }
    if (box.IsEmpty() || box.m_max.x <= box.m_min.x || box.m_max.y <= box.m_min.y)
    {
        LOG_ERROR("The field \"%s\" has no extent (its model has no box). The level has no field grid",
                  field.GetName().c_str());
        m_cellFault = "no extent (its model has no box)";
        return false;
    }
    field.SetVisible(false);
    // The overlay is laid out in the field's own space; the grid's box is the field in the world.
    field.UpdateHierarchy(true, true);
    cBoundingBox world = box;
    world.Transform(field.GetNode().GetWorldMatrix());
    m_cellFault = CellSizeFault(box, world, width, height);
    if (!m_cellFault.empty())
    {
        LOG_ERROR("The field \"%s\" of \"%s\" is %d by %d %s; a cell must be finite and larger than 0 (the field's "
                  "placement or model is out of range). The level has no field grid",
                  field.GetName().c_str(), m_level.GetName().c_str(), width, height, m_cellFault.c_str());
        return false;
    }
    m_pField = &field;
    m_width = width;
    m_height = height;
    m_cells.assign(size_t(width) * size_t(height), FieldCell());
    m_fieldBox = world;
    const float cellWidth = (box.m_max.x - box.m_min.x) / float(width);
    const float cellHeight = (box.m_max.y - box.m_min.y) / float(height);
    m_cellBox.SetFromPoints(cVector3(-cellWidth / 2.0f, -cellHeight / 2.0f, 0.0f),
                            cVector3(cellWidth / 2.0f, cellHeight / 2.0f, 0.0f));
    LOG_INFO("The field \"%s\" is %d by %d cells of %.0f by %.0f, its top-left corner at (%.0f, %.0f)",
             field.GetName().c_str(), width, height, (m_fieldBox.m_max.x - m_fieldBox.m_min.x) / float(width),
             (m_fieldBox.m_max.y - m_fieldBox.m_min.y) / float(height), m_fieldBox.m_min.x, m_fieldBox.m_max.y);
    return true;
}

void cFieldGrid::BuildOverlay()
{
    const float cellWidth = m_cellBox.m_max.x - m_cellBox.m_min.x;
    const float cellHeight = m_cellBox.m_max.y - m_cellBox.m_min.y;
    // m_fieldBox is in the world now; the quads are laid out in the field's space, from its local box.
    const cBoundingBox local = m_pField->GetNode().GetLocalBox();
    m_overlay.clear();
    m_overlay.reserve(m_cells.size() * 4);
    for (int32_t row = 0; row < m_height; ++row)
    {
        const float y = local.m_max.y - float(row) * cellHeight;
        for (int32_t column = 0; column < m_width; ++column)
        {
            const float x = local.m_min.x + float(column) * cellWidth;
            const float right = x + cellWidth + kSeamX;
            const float bottom = y - cellHeight - kSeamY;
            m_overlay.push_back({x, bottom, kOverlayZ, 0.0f, 0.0f});
            m_overlay.push_back({x, y, kOverlayZ, 0.0f, 0.0f});
            m_overlay.push_back({right, y, kOverlayZ, 0.0f, 0.0f});
            m_overlay.push_back({right, bottom, kOverlayZ, 0.0f, 0.0f});
        }
    }
    cDrawable* drawable = m_pField->GetDrawable();
    cMesh* mesh = drawable ? drawable->GetMesh() : nullptr;
    cDirectXVertexBuffer* vertices = mesh ? mesh->GetOwnVertexBuffer() : nullptr;
    cDirectXIndexBuffer* indices = mesh ? mesh->GetOwnIndexBuffer() : nullptr;
    if (!vertices || !indices)
    {
        LOG_ERROR("The field \"%s\" has no model to draw the placement overlay on; the overlay stays empty",
                  m_pField->GetName().c_str());
        return;
    }
    vertices->SetFormat(D3DFVF_XYZ | D3DFVF_TEX1, nullptr, 0);
    vertices->Assign(m_overlay.data(), uint32_t(m_overlay.size()));
    mesh->SetVertexCount(uint32_t(m_overlay.size()));
    std::vector<uint16_t> quadIndices;
    quadIndices.reserve(m_cells.size() * 6);
    for (uint32_t cell = 0; cell < m_cells.size(); ++cell)
        for (uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u})
            quadIndices.push_back(uint16_t(cell * 4 + corner));
    indices->SetData(quadIndices.data(), uint32_t(quadIndices.size()));
}

void cFieldGrid::DeletePlaced()
{
    // Out of the list first: a building that goes asks the level to forget it, which walks the list.
    for (cBuilding* building : m_buildings.TakeAll())
        delete building;
    for (cRoadPiece* road : m_roads)
        delete road;
    m_roads.clear();
}

FieldCell* cFieldGrid::GetCell(int32_t index)
{
    m_paths.ForgetCells();
    return index >= 0 && index < GetCellCount() ? &m_cells[size_t(index)] : nullptr;
}

const FieldCell* cFieldGrid::GetCell(int32_t index) const
{
    return index >= 0 && index < GetCellCount() ? &m_cells[size_t(index)] : nullptr;
}

const FieldCell* cFieldGrid::GetCell(int32_t x, int32_t y) const
{
    return IsOnGrid(x, y) ? &m_cells[size_t(x + m_width * y)] : nullptr;
}

// --- cells and the world

bool cFieldGrid::WorldToCell(const cVector3& point, int32_t& x, int32_t& y) const
{
    if (m_cells.empty())
        return false;
    const cBoundingBox& box = m_fieldBox;
    // Written so that a NaN coordinate fails every test: it lies on no cell.
    if (!(point.x >= box.m_min.x && point.x < box.m_max.x && point.y > box.m_min.y && point.y <= box.m_max.y))
        return false;
    const float cellWidth = (box.m_max.x - box.m_min.x) / float(m_width);
    const float cellHeight = (box.m_max.y - box.m_min.y) / float(m_height);
    // Rounding can carry a point just inside an edge to the next cell; it stays on the last one.
    x = std::min(int32_t((point.x - box.m_min.x) / cellWidth), m_width - 1);
    y = std::min(int32_t((box.m_max.y - point.y) / cellHeight), m_height - 1);
    return true;
}

cVector3 cFieldGrid::CellPosition(int32_t x, int32_t y) const
{
    const float cellWidth = m_cellBox.m_max.x - m_cellBox.m_min.x;
    const float cellHeight = m_cellBox.m_max.y - m_cellBox.m_min.y;
    return cVector3(m_fieldBox.m_min.x + (float(x) + 0.5f) * cellWidth,
                    m_fieldBox.m_max.y - (float(y) + 0.5f) * cellHeight, 0.0f);
}

// --- placing

bool cFieldGrid::CheckIndex(int32_t index, const char* what) const
{
    if (index >= 0 && index < GetCellCount())
        return true;
    LOG_ERROR("%s at cell %d refused: the field has cells 0 to %d; nothing is placed", what, index,
              GetCellCount() - 1);
    return false;
}

cBuilding* cFieldGrid::PlaceBuilding(int32_t index, const std::string& typeName, bool loading)
{
    if (!CheckIndex(index, ("Building \"" + typeName + "\"").c_str()))
        return nullptr;
    cBuilding* building = cBuildingLibrary::GetInstance()->CreateBuilding(typeName, &m_level);
    if (!building || !PlaceOnCells(*building, index, typeName))
        return nullptr;
    PositionBuilding(*building, m_pField->GetNode().GetWorldPosition().z - kBuildingLift -
                                    float(GetBuildings().size()));
    MarkBuildingCells(*building, true);
    if (!loading)
    {
        building->StartBuild();
        if (m_pScript)
        {
            m_pScript->AddIntArg(cScriptObjectRegistry::GetInstance()->Register(building));
            m_pScript->CallFunction("OnBuild");
        }
    }
    m_buildings.Take(*building);
    building->CaptureMotionBase(false);
    UpdateRoadShapes();
    if (IsOverlayVisible())
        UpdateOverlay();
    if (!loading)
        CountForAwards(*building, typeName);
    return building;
}

// The award shows when the construction ends; the open hint of the panel closes as it does.
void cFieldGrid::CountForAwards(cBuilding& building, const std::string& typeName)
{
    if (cGameState* state = cGameState::GetCurrent())
        building.SetPendingAward(state->CountBuiltBuilding(typeName));
    if (cAwardWindow* window = GetAwardWindow())
        window->SetHintController(GetGamePanelService().GetHintManager());
}

cBuilding* cFieldGrid::PlaceSpecialBuilding(int32_t index, const std::string& typeName)
{
    if (!CheckIndex(index, ("Special building \"" + typeName + "\"").c_str()))
        return nullptr;
    cBuilding* building =
        cBuildingLibrary::GetInstance()->CreateBuilding(typeName, &m_level, &cSpecialBuilding::Create);
    if (!building || !PlaceOnCells(*building, index, typeName))
        return nullptr;
    PositionBuilding(*building, m_pField->GetNode().GetWorldPosition().z - kBuildingLift);
    MarkBuildingCells(*building, false);
    m_buildings.Take(*building);
    building->CaptureMotionBase(false);
    UpdateRoadShapes();
    if (IsOverlayVisible())
        UpdateOverlay();
    return building;
}

// Moves the footprint to the cell; a footprint that leaves the grid is refused and the building deleted.
bool cFieldGrid::PlaceOnCells(cBuilding& building, int32_t index, const std::string& typeName)
{
    building.MoveCellRect(index % m_width, index / m_width);
    const cCellRect& rect = building.GetCellRect();
    if (rect.right <= m_width && rect.bottom <= m_height)
        return true;
    LOG_ERROR("Building \"%s\" at cell %d refused: its %d by %d footprint leaves the %d by %d field; nothing is "
              "placed",
              typeName.c_str(), index, rect.Width(), rect.Height(), m_width, m_height);
    delete &building;
    return false;
}

void cFieldGrid::PositionBuilding(cBuilding& building, float z)
{
    const cCellRect& rect = building.GetCellRect();
    const cVector3 first = CellPosition(rect.left, rect.top);
    const cVector3 last = CellPosition(rect.right - 1, rect.bottom - 1);
    const cVector3 centre((first.x + last.x) / 2.0f, (first.y + last.y) / 2.0f, z);
    building.GetNode().SetWorldMatrix(MakeTranslationMatrix(centre));
    building.UpdateHierarchy(true, true);
    LOG_INFO("Building \"%s\" stands at (%.0f, %.0f)", building.GetName().c_str(), centre.x, centre.y);
}

void cFieldGrid::MarkBuildingCells(cBuilding& building, bool handCellTypes)
{
    m_paths.ForgetCells();
    const cCellRect& rect = building.GetCellRect();
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x)
        {
            FieldCell& cell = m_cells[size_t(x + m_width * y)];
            cell.kind = CELL_BUILDING;
            cell.index = int32_t(GetBuildings().size());
            if (handCellTypes && !cell.cellType.empty())
                building.AddCellBonus(cell.cellType);
        }
}

void cFieldGrid::PlaceRoad(int32_t index)
{
    if (!CheckIndex(index, "Road"))
        return;
    FieldCell& cell = m_cells[size_t(index)];
    if (!cell.available || !cell.IsFree() || cell.water)
        return;
    m_paths.ForgetCells();
    cell.kind = CELL_ROAD;
    cell.index = int32_t(m_roads.size());
    cRoadPiece* road = new cRoadPiece(&m_level, *this, index);
    m_roads.push_back(road);
    const cVector3 centre = CellPosition(index % m_width, index / m_width);
    m_level.UpdateHierarchy(false, false);
    // The piece's model covers one unit square; it is stretched over the cell.
    cMatrix world = MakeTranslationMatrix(
        cVector3(centre.x, centre.y, m_level.GetNode().GetWorldPosition().z - kRoadLift));
    world.m[0][0] = m_cellBox.m_max.x - m_cellBox.m_min.x;
    world.m[1][1] = m_cellBox.m_max.y - m_cellBox.m_min.y;
    road->GetNode().SetWorldMatrix(world);
    road->UpdateHierarchy(true, true);
}

void cFieldGrid::DemolishAt(int32_t index)
{
    if (!CheckIndex(index, "Demolition"))
        return;
    const FieldCell& cell = m_cells[size_t(index)];
    if (cell.kind == CELL_BUILDING && cell.index >= 0 && cell.index < int32_t(GetBuildings().size()))
    {
        cBuilding* building = GetBuildings()[size_t(cell.index)];
        if (building->GetName() != kHeadquarters)
            building->AskDemolish();
    }
    ShowOverlay(IsOverlayVisible());
}

void cFieldGrid::RemoveBuilding(cBuilding* building)
{
    const int32_t position = m_buildings.Forget(building);
    if (position < 0)
        return;
    m_paths.ForgetCells();
    for (FieldCell& cell : m_cells)
    {
        if (cell.kind != CELL_BUILDING)
            continue;
        if (cell.index == position)
        {
            cell.kind = CELL_FREE;
            cell.index = -1;
        }
        else if (cell.index > position)
            --cell.index;
    }
    ShowOverlay(IsOverlayVisible());
}

cBuilding* cFieldGrid::FindBuildingAt(int32_t index) const
{
    if (index < 0 || index >= GetCellCount())
        return nullptr;
    const int32_t x = index % m_width;
    const int32_t y = index / m_width;
    for (cBuilding* building : GetBuildings())
        if (building->GetCellRect().Contains(x, y))
            return building;
    return nullptr;
}

cBuilding* cFieldGrid::FindByHandle(int32_t handle) const
{
    cBuilding* building = cScriptObjectRegistry::GetInstance()->Find<cBuilding>(handle);
    return Holds(building) ? building : nullptr;
}

void cFieldGrid::UpdateRoadShapes()
{
    for (cRoadPiece* road : m_roads)
        road->UpdateShape();
}

// --- placement test and overlay

bool cFieldGrid::CheckPlacement(const cCellRect& rect, const cBuildingType& type)
{
    const bool outside = rect.left < 0 || rect.right > m_width || rect.top < 0 || rect.bottom > m_height;
    bool valid = !outside;
    for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, m_height); ++y)
        for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, m_width); ++x)
        {
            FieldCell& cell = m_cells[size_t(x + m_width * y)];
            const bool fits = !outside && cell.available && cell.IsFree() &&
                              FitsGround(type.m_padType, y == rect.bottom - 1, cell.water != 0);
            cell.highlight = fits ? HIGHLIGHT_FITS : HIGHLIGHT_BLOCKED;
            valid = valid && fits;
        }
    UpdateOverlay();
    return valid;
}

void cFieldGrid::ClearHighlights()
{
    for (FieldCell& cell : m_cells)
        cell.highlight = HIGHLIGHT_NONE;
}

bool cFieldGrid::IsOverlayVisible() const
{
    return m_pField && m_pField->IsVisible();
}

void cFieldGrid::ShowOverlay(bool on)
{
    for (cBuilding* building : GetBuildings())
        building->HideRangeMarker();
    ClearHighlights();
    if (m_pField)
        m_pField->SetVisible(on);
    UpdateOverlay();
}

void cFieldGrid::LayReachUnderBuildings(cGameObject& ghost) const
{
    cGameObject* reach = ghost.FindChild("range_0");
    if (!reach || !m_pField)
        return;
    const cVector3 at = ghost.GetNode().GetWorldPosition();
    reach->GetNode().SetWorldMatrix(
        MakeTranslationMatrix(cVector3(at.x, at.y, m_pField->GetNode().GetWorldPosition().z - kReachLift)));
    reach->SetVisible(true);
}

int32_t cFieldGrid::ChooseTile(const FieldCell& cell, const cBuildingType* selected) const
{
    if (selected && selected->m_padType == cBuildingType::PAD_LAND && cell.water)
        return 0;
    if (!cell.available || !cell.IsFree())
        return cell.highlight != HIGHLIGHT_NONE ? 3 : 0;
    switch (cell.highlight)
    {
    case HIGHLIGHT_NONE:
        return 1;
    case HIGHLIGHT_FITS:
        return 2;
    default:
        return 3;
    }
}

void cFieldGrid::UpdateOverlay()
{
    if (m_overlay.size() != m_cells.size() * 4)
        return;
    const cBuildingType* selected = GetGamePanelService().GetSelectedBuildingType();
    for (size_t i = 0; i < m_cells.size(); ++i)
    {
        const float* corner = kTileCorners[ChooseTile(m_cells[i], selected)];
        const float u = corner[0];
        const float v = corner[1];
        cOverlayVertex* quad = &m_overlay[i * 4];
        quad[0].u = u;
        quad[0].v = v;
        quad[1].u = u;
        quad[1].v = v + kTileSpan;
        quad[2].u = u + kTileSpan;
        quad[2].v = v + kTileSpan;
        quad[3].u = u + kTileSpan;
        quad[3].v = v;
    }
    cDrawable* drawable = m_pField ? m_pField->GetDrawable() : nullptr;
    cMesh* mesh = drawable ? drawable->GetMesh() : nullptr;
    cDirectXVertexBuffer* vertices = mesh ? mesh->GetOwnVertexBuffer() : nullptr;
    if (vertices && vertices->GetCount() == m_overlay.size())
        vertices->SetData(m_overlay.data(), uint32_t(m_overlay.size()));
}

int32_t cFieldGrid::RandomCell() const
{
    std::vector<int32_t> candidates;
    for (int32_t index = 0; index < GetCellCount(); ++index)
    {
        const FieldCell& cell = m_cells[size_t(index)];
        const int32_t x = index % m_width;
        if (x >= kShoreMargin && x + kShoreMargin < m_width && cell.water && cell.available && cell.IsFree())
            candidates.push_back(index);
    }
    if (candidates.empty())
        return -1;
    return candidates[size_t(Random()) % candidates.size()];
}

// --- paths

bool cFieldGrid::IsReachable(const cCellRect& from, const cCellRect& to) const
{
    return m_paths.IsReachable(from, to);
}

std::vector<cVector3> cFieldGrid::FindPath(const std::vector<cCellRect>& starts, const cCellRect& target) const
{
    return m_paths.FindPath(starts, target);
}
