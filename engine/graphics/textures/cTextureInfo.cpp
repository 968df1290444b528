/*
 * Applies a texture's u, v and w scale factors to a material texture matrix in place, and for
 * render targets also applies the device's adjustment.
 */
#include "engine/graphics/textures/cTextureInfo.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/cGraphics.h"

cMatrix& cTextureInfo::AdjustTextureMatrix(cMatrix& matrix) const
{
    const float scales[3] = {uScale, vScale, wScale};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] *= scales[row];
    matrix.m[3][0] *= uScale;
    matrix.m[3][1] *= vScale;
    // Without a created device the render-target adjustment is skipped and only the scaling
    // applies.
    if (renderTarget && cGraphics::IsCreated())
        matrix = cGraphics::GetInstance()->GetRenderTargetTextureAdjustment() * matrix;
    return matrix;
}
