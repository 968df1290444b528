#include "engine/core/geometry/cFrustum.h"

#include "engine/core/geometry/cBoundingBox.h"

namespace {

// The plane whose four coefficients are column a + sign * column b of the matrix, read down the rows.
cPlane CombineColumns(const cMatrix& m, int a, int b, float sign)
{
    return {m.m[0][a] + sign * m.m[0][b], m.m[1][a] + sign * m.m[1][b], m.m[2][a] + sign * m.m[2][b],
            m.m[3][a] + sign * m.m[3][b]};
}

} // namespace

void cFrustum::SetFromMatrix(const cMatrix& viewProjection)
{
    const cMatrix& m = viewProjection;
    m_planes[PLANE_LEFT] = CombineColumns(m, 3, 0, 1.0f);
    m_planes[PLANE_RIGHT] = CombineColumns(m, 3, 0, -1.0f);
    m_planes[PLANE_TOP] = CombineColumns(m, 3, 1, -1.0f);
    m_planes[PLANE_BOTTOM] = CombineColumns(m, 3, 1, 1.0f);
    m_planes[PLANE_FAR] = CombineColumns(m, 3, 2, -1.0f);
    // Depth starts at 0, not -w: the near plane is column 3 alone.
    m_planes[PLANE_NEAR] = {m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2]};
}

bool cFrustum::IsBoxVisible(const cBoundingBox& box) const
{
    for (const cPlane& plane : m_planes)
    {
        const cVector3 furthest(plane.a >= 0.0f ? box.m_max.x : box.m_min.x, plane.b >= 0.0f ? box.m_max.y : box.m_min.y,
                                plane.c >= 0.0f ? box.m_max.z : box.m_min.z);
        if (plane.DotCoord(furthest) < 0.0f)
            return false;
    }
    return true;
}
