#pragma once

#include "engine/scene/drawables/cGameGeometry.h"

#include <cstdint>

class cFieldGrid;

// The scene object of one road cell ("road", a child of the level). Its shape tells which of its four neighbours
// are roads too, as bits: 8 above, 4 left, 2 below, 1 right; 0 for a lone piece, 15 for a crossing. The piece shows
// the model part of its shape, "road_piece.shape_<shape>", so roads join up on screen.
class cRoadPiece : public cGameGeometry
{
public:
    static constexpr int32_t kAbove = 8;
    static constexpr int32_t kLeft = 4;
    static constexpr int32_t kBelow = 2;
    static constexpr int32_t kRight = 1;

    // The neighbours of the cell that lie on the grid are remembered; the shape is computed once.
    cRoadPiece(cGameObject* level, const cFieldGrid& grid, int32_t cellIndex);

    // Looks at the neighbours again and shows the model part of the new shape when it changed.
    void UpdateShape();
    int32_t GetShape() const { return m_shape; }
    // The cell index of the neighbour above, left, below or right (in that order), -1 off the grid.
    int32_t GetNeighbour(int32_t side) const { return m_neighbours[side]; }

private:
    const cFieldGrid& m_grid;
    int32_t m_cellIndex;
    int32_t m_neighbours[4];
    // -1 until the first UpdateShape, so the first one always sets a model.
    int32_t m_shape = -1;
};
