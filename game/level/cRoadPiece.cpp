#include "game/level/cRoadPiece.h"

#include "game/level/cFieldGrid.h"

#include <string>

namespace {

// Above, left, below, right: the order of the shape's bits from the highest.
constexpr int32_t kSideX[4] = {0, -1, 0, 1};
constexpr int32_t kSideY[4] = {-1, 0, 1, 0};
constexpr int32_t kSideBit[4] = {cRoadPiece::kAbove, cRoadPiece::kLeft, cRoadPiece::kBelow, cRoadPiece::kRight};
// Trodden snow: the road models are white and take the piece's colour.
const cColor kRoadColor(0.66f, 0.6f, 0.52f, 1.0f);

} // namespace

cRoadPiece::cRoadPiece(cGameObject* level, const cFieldGrid& grid, int32_t cellIndex)
    : cGameGeometry("road", level)
    , m_grid(grid)
    , m_cellIndex(cellIndex)
{
    GetNode().SetLocalColor(kRoadColor);
    const int32_t width = grid.GetWidth();
    for (int32_t side = 0; side < 4; ++side)
    {
        const int32_t x = cellIndex % width + kSideX[side];
        const int32_t y = cellIndex / width + kSideY[side];
        m_neighbours[side] = grid.IsOnGrid(x, y) ? x + width * y : -1;
    }
    UpdateShape();
}

void cRoadPiece::UpdateShape()
{
    int32_t shape = 0;
    for (int32_t side = 0; side < 4; ++side)
    {
        const FieldCell* cell = m_grid.GetCell(m_neighbours[side]);
        if (cell && cell->kind == CELL_ROAD)
            shape |= kSideBit[side];
    }
    if (shape == m_shape)
        return;
    m_shape = shape;
    SetModel("road_piece.shape_" + std::to_string(shape));
}
